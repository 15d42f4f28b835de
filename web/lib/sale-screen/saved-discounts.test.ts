import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentBusiness } from "../../data/business";
import { resetDataForTests } from "../../data/testing/reset";
import { openShop } from "../selling/testing/fixture";
import type { SavedDiscount } from "./offers";
import { checkSavedDiscount, saveDiscounts, saveHelperDiscountCap, upsertSavedDiscount } from "./saved-discounts";

const d = (over: Partial<SavedDiscount>): SavedDiscount => ({
  id: "d1", name: "Easter", kind: "percent", value: 10, applies_to: "sale", product_ids: [], categories: [], on: true, starts: "", ends: "", ...over,
});

describe("saved discounts", () => {
  it.each<[string, Partial<SavedDiscount>, string[]]>([
    ["a good one", {}, []],
    ["a blank name", { name: "  " }, ["name"]],
    ["a value of 0", { value: 0 }, ["value"]],
    ["over 100 percent", { value: 100.5 }, ["value"]],
    ["an amount over 100", { kind: "amount", value: 500 }, []],
    ["items without products or categories", { applies_to: "items" }, ["products"]],
    ["a last day before the first", { starts: "2026-05-10", ends: "2026-05-09" }, ["dates"]],
    ["one day only", { starts: "2026-05-10", ends: "2026-05-10" }, []],
  ])("%s: %j", (_what, over, errors) => expect([...checkSavedDiscount(d(over))]).toEqual(errors));

  it("cleans a discount up and keeps its place in the list", () => {
    const list = [d({ id: "a" }), d({ id: "b" })];
    const changed = upsertSavedDiscount(list, d({ id: "a", name: " Eid ", value: 12.345, applies_to: "items", product_ids: ["p", "p"], categories: [" Food ", "Food"] }));
    expect(changed.map((x) => [x.id, x.name, x.value, x.product_ids, x.categories])).toEqual([
      ["a", "Eid", 12.35, ["p"], ["Food"]],
      ["b", "Easter", 10, [], []],
    ]);
    const whole = upsertSavedDiscount(changed, { ...changed[0], applies_to: "sale" });
    expect([whole[0].product_ids, whole[0].categories]).toEqual([[], []]);
    expect(upsertSavedDiscount(list, d({ id: "c" })).map((x) => x.id)).toEqual(["a", "b", "c"]);
  });

  it("writes the list and the helpers' cap (clamped) into the settings, and needs a business", async () => {
    await openShop();
    await saveDiscounts([d({})]);
    await saveHelperDiscountCap(150);
    const settings = (await currentBusiness())?.settings;
    expect([settings?.discounts?.length, settings?.helper_max_discount_pct, settings?.country]).toEqual([1, 100, "KE"]);
    await resetDataForTests();
    await expect(saveHelperDiscountCap(5)).rejects.toThrow("No business has been set up on this phone");
  });
});
