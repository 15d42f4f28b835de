import { describe, expect, it } from "vitest";
import { orderLines, reorderGroups } from "./reorder-message";

const s = (name: string, supplierId: string | null, supplierName = "") => ({ product: { name } as never, onHand: 0, suggested: 1, supplierId, supplierName, unit: "pc", factor: 1 });

describe("reorder groups and message", () => {
  it("groups by supplier in order of appearance, no supplier last, current names first", () => {
    const groups = reorderGroups([s("a", null), s("b", "s2", "Old"), s("c", "s1", "Stored"), s("d", "s2")], new Map([["s2", "Jumla"]]));
    expect(groups.map((g) => [g.supplierId, g.supplierName, g.lines.length])).toEqual([["s2", "Jumla", 2], ["s1", "Stored", 1], [null, "", 1]]);
  });

  it("leaves out cleared and unreadable quantities", () => {
    const lines = [{ text: "1,000", unit: "pc", name: "Soap" }, { text: "", unit: "pc", name: "Salt" }, { text: "abc", unit: "kg", name: "Rice" }, { text: "2", unit: "carton", name: "Soda" }];
    expect(orderLines(lines)).toEqual(["• 1,000 pc Soap", "• 2 carton Soda"]);
  });
});
