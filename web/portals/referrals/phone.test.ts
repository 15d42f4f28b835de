import { describe, expect, it } from "vitest";
import { displayPhone, kenyanPhone } from "./phone";

describe("kenyanPhone", () => {
  it.each([
    ["0712 345 678", "254712345678"],
    ["0112345678", "254112345678"],
    ["712345678", "254712345678"],
    ["+254 712-345-678", "254712345678"],
    ["254112345678", "254112345678"],
    ["25471234567", ""],
    ["2547123456789", ""],
    ["0812345678", ""],
    ["", ""],
    [null, ""],
  ])("%s → %s", (input, out) => {
    expect(kenyanPhone(input)).toBe(out);
  });
});

describe("displayPhone", () => {
  it("groups a valid number 4-3-3 in national form and leaves anything else alone", () => {
    expect(displayPhone("254712345678")).toBe("0712 345 678");
    expect(displayPhone("0712345678")).toBe("0712345678");
    expect(displayPhone("")).toBe("");
  });
});
