import { createHash, randomBytes, randomUUID } from "node:crypto";
import { describe, expect, it } from "vitest";
import { receiptToken, sha256 } from "./receipt-token";

const hex = (b: Uint8Array) => Buffer.from(b).toString("hex");

describe("receipt tokens", () => {
  it("hash like SHA-256 at every length around the block edges", () => {
    expect(hex(sha256(new TextEncoder().encode("abc")))).toBe("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    for (const n of [0, 1, 55, 56, 63, 64, 65, 119, 120, 200, 1000]) {
      const bytes = randomBytes(n);
      expect(hex(sha256(new Uint8Array(bytes)))).toBe(createHash("sha256").update(bytes).digest("hex"));
    }
  });

  it("are 20 letters and digits of the link alphabet, the same for one sale and different for another business or id", () => {
    const [shop, other, sale] = [randomUUID(), randomUUID(), randomUUID()];
    const token = receiptToken(shop, sale);
    expect(token).toMatch(/^[a-km-zA-HJ-NP-Z2-9]{20}$/);
    expect(receiptToken(shop, sale)).toBe(token);
    expect(receiptToken(other, sale)).not.toBe(token);
    expect(receiptToken(shop, randomUUID())).not.toBe(token);
  });
});
