import "fake-indexeddb/auto";
import { beforeEach, describe, expect, it } from "vitest";
import { currentDb, documentNumber, getMeta, setMeta, type SyncTable } from "../db";
import type { Remote, RemoteRow } from "../remote/adapter";
import { installMemoryStorage } from "../testing/memory-storage";
import { resetDataForTests } from "../testing/reset";
import { claimDeviceCode, keepPulledNumbers, PulledNumbers } from "./numbers";

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "shop-1");
});

let n = 0;
const row = (fields: Record<string, unknown>): RemoteRow => ({ id: `r-${++n}`, server_updated_at: "2026-01-01T00:00:00.000000Z", ...fields });

/** What the pull keeps of the numbers of these pulled rows. */
async function pulled(rows: [SyncTable, Record<string, unknown>][]): Promise<void> {
  const numbers = new PulledNumbers();
  for (const [table, fields] of rows) numbers.add(table, [row(fields)]);
  const db = currentDb();
  await db.transaction("rw", db.meta, async () => {
    await keepPulledNumbers(db, numbers);
  });
}

describe("numbers a device pulls", () => {
  it("are never given out again: a phone restored from a backup counts past its own later numbers, of every kind", async () => {
    // The backup: code T3, one sale and nothing else numbered yet.
    await setMeta("device_code", "T3");
    await setMeta("counter:sale", 1);
    await pulled([
      ["sales", { number: "INV-T30002" }],
      ["sales", { number: "INV-T30005" }],
      ["sales", { number: "QUO-T30003" }],
      ["sales", { number: "OB-T30001" }],
      ["layaways", { number: "L-T30007" }],
      ["purchases", { reference: "PUR-T30002" }],
      // Another till's numbers, a typed reference and a number of a kind it never gives out.
      ["sales", { number: "INV-T20009" }],
      ["purchases", { reference: "Invoice 554" }],
      ["payments", { reference: "INV-T30099" }],
      ["sales", { number: "INV-T3123456789012" }],
    ]);
    const next = [];
    for (const kind of ["sale", "quote", "opening", "layaway", "purchase"] as const) next.push(await documentNumber(kind));
    expect(next).toEqual(["INV-T30006", "QUO-T30004", "OB-T30002", "L-T30008", "PUR-T30003"]);
    // Numbers below its counters leave them where they are.
    await pulled([["sales", { number: "INV-T30003" }]]);
    expect(await documentNumber("sale")).toBe("INV-T30007");
    expect(await getMeta("device_codes_seen")).toEqual(expect.arrayContaining(["T3", "T2"]));
  });

  it("make a device that has numbered nothing yet take another code when the shop's numbers carry its own", async () => {
    await setMeta("device_code", "AB");
    await pulled([["sales", { number: "INV-AB0042" }], ["sales", { number: "INV-CD0007" }]]);
    const code = await getMeta<string>("device_code");
    expect(code).not.toMatch(/^(AB|CD)$/);
    expect(await documentNumber("sale")).toBe(`INV-${code}0001`);
  });

  it("are checked against a code drawn only when the first number is given out", async () => {
    await pulled([["sales", { number: "INV-AB0042" }]]);
    expect(await getMeta("device_code")).toBeUndefined();
    // Every code but one in use by what was pulled: the code drawn at the first number is that one.
    const all = [..."ABCDEFGHJKLMNPQRSTUVWXYZ23456789"].flatMap((a) => [..."ABCDEFGHJKLMNPQRSTUVWXYZ23456789"].map((b) => a + b));
    await setMeta("device_codes_seen", all.filter((c) => c !== "Z9"));
    expect(await documentNumber("sale")).toBe("INV-Z90001");
    expect(await getMeta("device_code")).toBe("Z9");
  });

  it("keep a code the device numbers with, or that the backend answered is its own", async () => {
    await setMeta("device_code", "AB");
    await setMeta("counter:sale", 3);
    await pulled([["sales", { number: "INV-AB0004" }]]);
    expect(await documentNumber("sale")).toBe("INV-AB0005");

    await setMeta("counter:sale", 0);
    await setMeta("device_code", "EF");
    await setMeta("device_code_claim", { business: "shop-1", device: "device-one", code: "EF" });
    await pulled([["sales", { number: "INV-EF0002" }]]);
    expect(await documentNumber("sale")).toBe("INV-EF0003");
  });
});

/** A backend that answers the claims as scripted, and remembers who asked for what. */
function answering(...answers: (boolean | Error)[]): Remote & { asked: [string, string][] } {
  const asked: [string, string][] = [];
  return {
    asked,
    pushActs: async () => [],
    fetchPage: async () => [],
    async claimDeviceCode(_business, code, device) {
      asked.push([code, device]);
      const a = answers.shift();
      if (a instanceof Error) throw a;
      return a ?? true;
    },
  };
}

describe("the device code claimed with the backend", () => {
  it("is claimed once by the same claimer, also after a lost answer", async () => {
    await setMeta("device_code", "AB");
    const remote = answering(new Error("network"), true);
    await claimDeviceCode(remote, "shop-1", currentDb());
    await claimDeviceCode(remote, "shop-1", currentDb());
    await claimDeviceCode(remote, "shop-1", currentDb());
    expect(remote.asked.map(([code]) => code)).toEqual(["AB", "AB"]);
    expect(remote.asked[0][1]).toBe(remote.asked[1][1]);
    expect(await getMeta("device_code")).toBe("AB");
    expect(await getMeta("device_code_claim")).toEqual({ business: "shop-1", device: remote.asked[0][1], code: "AB" });
  });

  it("answered as another device's, is drawn again for the numbers to come; those given out stay", async () => {
    await setMeta("device_code", "AB");
    await setMeta("device_codes_seen", ["CD"]);
    // Offline at its first sale, the device numbered with the code it had.
    expect(await documentNumber("sale")).toBe("INV-AB0001");
    const remote = answering(false, true);
    await claimDeviceCode(remote, "shop-1", currentDb());
    const [[first], [second]] = remote.asked;
    expect(first).toBe("AB");
    expect(second).not.toMatch(/^(AB|CD)$/);
    expect(await getMeta("device_code_claim")).toMatchObject({ code: second, refused: ["AB"] });
    expect(await documentNumber("sale")).toBe(`INV-${second}0002`);
  });

  it("is claimed again in a business the database was re-homed to", async () => {
    await setMeta("device_code", "AB");
    await setMeta("device_code_claim", { business: "shop-0", device: "device-one", code: "AB" });
    await setMeta("device_codes_seen", ["AB"]);
    // Not this business's answer: before the first number here, the code its numbers carry is left.
    expect(await documentNumber("sale")).not.toMatch(/^INV-AB/);
    const remote = answering(true);
    await claimDeviceCode(remote, "shop-1", currentDb());
    expect(remote.asked).toHaveLength(1);
    expect(await getMeta("device_code_claim")).toMatchObject({ business: "shop-1", code: await getMeta("device_code") });
  });

  it("is drawn when the device has none yet, away from the codes it pulled", async () => {
    await setMeta("device_codes_seen", ["AB"]);
    const remote = answering(true);
    await claimDeviceCode(remote, "shop-1", currentDb());
    const code = await getMeta<string>("device_code");
    expect(remote.asked.map(([c]) => c)).toEqual([code]);
    expect(code).not.toBe("AB");
  });
});
