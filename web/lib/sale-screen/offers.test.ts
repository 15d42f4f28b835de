import { describe, expect, it } from "vitest";
import { isDiscountLive, itemOffers, offerFromSaved, saleOffers, type SavedDiscount } from "./offers";

const now = new Date(2026, 4, 10, 23, 59).getTime();
const d = (over: Partial<SavedDiscount>): SavedDiscount => ({
  id: "d", name: "Promo", kind: "percent", value: 10, applies_to: "sale", product_ids: [], categories: [], on: true, ...over,
});

describe("saved discounts on offer", () => {
  it.each<[string, Partial<SavedDiscount>, boolean]>([
    ["open-ended and on", {}, true],
    ["its last day is today, until midnight", { ends: "2026-05-10" }, true],
    ["its first day is tomorrow", { starts: "2026-05-11" }, false],
    ["ended yesterday", { ends: "2026-05-09" }, false],
    ["switched off", { on: false }, false],
    ["worth nothing", { value: 0 }, false],
  ])("%s: live %s", (_, over, live) => expect(isDiscountLive(d(over), now)).toBe(live));

  it("offers sale discounts for the sale and item discounts by product, group and category", () => {
    const list = [
      d({ id: "sale" }),
      d({ id: "byId", applies_to: "items", product_ids: ["p1"] }),
      d({ id: "byGroup", applies_to: "items", product_ids: ["g1"] }),
      d({ id: "byCategory", applies_to: "items", categories: [" Drinks "] }),
    ];
    expect(saleOffers(list, now).map((x) => x.id)).toEqual(["sale"]);
    expect(itemOffers(list, { id: "p1", category: "drinks" }, now).map((x) => x.id)).toEqual(["byId", "byCategory"]);
    expect(itemOffers(list, { id: "p2", variant: { group: "g1" } }, now).map((x) => x.id)).toEqual(["byGroup"]);
    expect(itemOffers(list, null, now)).toEqual([]);
    expect(offerFromSaved(list[1])).toEqual({ kind: "percent", value: 10, reason: "Promo", saved_id: "byId" });
  });
});
