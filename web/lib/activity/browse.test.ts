import { describe, expect, it } from "vitest";
import type { ActivityEntry } from "./index";
import { actionLabel, activityFacets, detailValue, entryDetails, fieldLabel, filterActivity, groupByDay } from "./browse";

const t = (key: string) => `[${key}]`;
let n = 0;
function entry(at: number, fields: Partial<ActivityEntry> = {}): ActivityEntry {
  n += 1;
  return {
    id: `e${n}`, business_id: "b", created_at: at, updated_at: at, deleted_at: null,
    action: "refund", target_type: "sale", target_id: "s", summary: `entry ${n}`, details: {}, at, created_by: "Juma",
    ...fields,
  };
}
const day = (d: number, h: number) => new Date(2026, 2, d, h, 0).getTime();

describe("filterActivity and activityFacets", () => {
  const entries = [
    entry(day(3, 9), { created_by: "Juma" }),
    entry(day(3, 10), { created_by: " juma ", action: "sale_void", summary: "Sale INV-1 cancelled" }),
    entry(day(3, 11), { created_by: "Achieng" }),
    entry(day(3, 12), { created_by: "", deleted_at: day(3, 13) }),
    entry(day(4, 8), { created_by: "Zawadi", action: "price_change" }),
  ];

  it.each([
    [{ person: "JUMA" }, ["Sale INV-1 cancelled", "entry 1"]],
    [{ action: "sale_void" }, ["Sale INV-1 cancelled"]],
    [{ query: "  inv-1 " }, ["Sale INV-1 cancelled"]],
    [{ query: "achi" }, ["entry 3"]],
    [{}, ["entry 5", "entry 3", "Sale INV-1 cancelled", "entry 1"]],
  ])("%o keeps the live matches, newest first", (filter, summaries) => {
    expect(filterActivity(entries, filter).map((e) => e.summary)).toEqual(summaries);
  });

  it("lists each person once in the first spelling met, and the kinds present", () => {
    expect(activityFacets(entries, "en")).toEqual({ people: ["Achieng", "Juma", "Zawadi"], actions: ["price_change", "refund", "sale_void"] });
  });

  it("groups the entries of one day together even when filtering left them apart in the input", () => {
    const mixed = [entry(day(3, 9)), entry(day(4, 9)), entry(day(3, 18))];
    const groups = groupByDay(filterActivity(mixed, {}));
    expect(groups.map((g) => [g.day, g.entries.length])).toEqual([
      [new Date(2026, 2, 4).getTime(), 1],
      [new Date(2026, 2, 3).getTime(), 2],
    ]);
  });
});

describe("entry details", () => {
  const fmt = { t, dateTime: (time: number) => `at ${time}` };

  it.each([
    ["paid_at", 1_760_000_000_000, "at 1760000000000"],
    ["amount", 1_760_000_000_000, "1,760,000,000,000"],
    ["day", 1_760_000_000_000, "at 1760000000000"],
    ["qty", 2.5, "2.50"],
    ["undone", true, "[otYes]"],
    ["note", "", "–"],
    ["lines", [], "–"],
    ["items", ["Sugar", "Salt"], "Sugar, Salt"],
    ["change", { sell_price: 120, cost_price: null }, "[otFieldSellPrice]: 120 · [otFieldCostPrice]: –"],
  ])("%s = %o reads %s", (field, value, text) => {
    expect(detailValue(field, value, fmt)).toBe(text);
  });

  it("puts before and after side by side and leaves out ids and the replaced marker", () => {
    expect(
      entryDetails({ details: { before: { sell_price: 100 }, after: { sell_price: 120, cost_price: 80 }, product_id: "p1", replaced: true, reason: "new supplier" } }),
    ).toEqual({
      changes: [
        { field: "sell_price", before: 100, after: 120 },
        { field: "cost_price", before: undefined, after: 80 },
      ],
      others: [{ field: "reason", value: "new supplier" }],
    });
  });

  it("labels known kinds and fields, and spells out the others", () => {
    expect([actionLabel(t, "cash_up_difference"), actionLabel(t, "shelf_moved"), fieldLabel(t, "expected_mpesa"), fieldLabel(t, "shelf_row")]).toEqual([
      "[otKindCashUp]", "shelf moved", "[otFieldExpectedMpesa]", "shelf row",
    ]);
  });
});
