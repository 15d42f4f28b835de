import { describe, expect, it } from "vitest";
import { normalizeSerial, serialAlreadySold, serialSearch, serialsComingBack, soldSerials, warrantyState, type SerialReturn, type SerialSale } from "./serials";

const phone = (serials: string[], warranty_until?: number) => ({ name: "Phone", qty: serials.length, factor: 1, serials, warranty_until });
const sale = (id: string, sold_at: number, serials: string[], over: Partial<SerialSale> = {}): SerialSale => ({ id, kind: "sale", status: "open", sold_at, items: [phone(serials)], ...over });
const ret = (sale_id: string, qty: number, serials: string[], over: Partial<SerialReturn> = {}): SerialReturn => ({ sale_id, items: [{ name: "Phone", qty, factor: 1, serials }], ...over });

describe("serial numbers", () => {
  it("compares without blanks and case", () => {
    expect(normalizeSerial("  ab 12\t34 5 ")).toBe("AB12345");
  });

  it.each([
    ["a live sale holds its numbers", [sale("s1", 1, ["AB1"])], [], "ab 1", "ab 1"],
    ["a cancelled sale frees them", [sale("s1", 1, ["AB1"], { status: "void" })], [], "AB1", undefined],
    ["a quote holds none", [sale("q1", 1, ["AB1"], { kind: "quote" })], [], "AB1", undefined],
    ["a returned unit can be sold again", [sale("s1", 1, ["AB1", "AB2"])], [ret("s1", 1, ["AB1"])], "AB1", undefined],
    ["the unit not returned is still out", [sale("s1", 1, ["AB1", "AB2"])], [ret("s1", 1, ["AB1"])], "AB2", "AB2"],
    ["an undone return gives nothing back", [sale("s1", 1, ["AB1"])], [ret("s1", 1, ["AB1"], { deleted_at: 5 })], "AB1", "AB1"],
    // Returns written before serials were chosen carry the whole line's list.
    ["an old partial return frees only its units", [sale("s1", 1, ["AB1", "AB2"])], [ret("s1", 1, ["AB1", "AB2"])], "AB2", "AB2"],
  ] as const)("%s", (_why, sales, returns, asked, expected) => {
    expect(serialAlreadySold(sales, [asked], returns)).toBe(expected);
  });

  it("the same number sold again after a return is out once more", () => {
    const sales = [sale("s1", 1, ["AB1"]), sale("s2", 2, ["AB1"])];
    expect(soldSerials(sales, [ret("s1", 1, ["AB1"])]).has("AB1")).toBe(true);
  });

  it("takes the picked serials back first, then the line's others in order", () => {
    expect(serialsComingBack(["a1", "A2", "A3"], new Set(["A1"]), ["a3", "zz", "A1"], 2)).toEqual(["A3", "A2"]);
    expect(serialsComingBack(["A1", "A2"], new Set(), undefined, 1)).toEqual(["A1"]);
  });

  it("finds part of a number, newest first, and nothing below three characters", () => {
    const sales = [sale("old", 1, ["AB12345"], { status: "void" }), sale("new", 9, ["AB12345"]), sale("other", 5, ["ZZ999"])];
    expect(serialSearch(sales, "ab 12").map((h) => h.sale.id)).toEqual(["new", "old"]);
    expect(serialSearch(sales, "ab")).toEqual([]);
  });

  it.each([
    ["void", { status: "void" }, 100, "void"],
    ["no warranty date", {}, undefined, "none"],
    ["under warranty on its last moment", {}, 1000, "under"],
    ["ended", {}, 999, "ended"],
  ] as const)("warranty badge: %s", (_why, over, until, kind) => {
    const s = sale("s", 1, ["XX1"], over);
    s.items[0].warranty_until = until;
    const [hit] = serialSearch([s], "XX1");
    expect(warrantyState(hit, 1000).kind).toBe(kind);
  });
});
