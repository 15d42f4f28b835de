import { beforeEach, describe, expect, it } from "vitest";
import { openShop, seed } from "../../lib/selling/testing/fixture";
import { findCard } from "./GiftCardSheet";

const now = new Date(2026, 0, 31, 10).getTime();
const card = (id: string, code: string, over: object = {}) => ({
  id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, code, value: 1000, status: "active", expires_at: null, ...over,
});
const spent = (cardId: string, amount: number) => ({
  id: `pay-${cardId}`, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, direction: "in", customer_id: null,
  supplier_id: null, sale_id: "s1", purchase_id: null, amount, method: "gift_card", reference: "", note: "", paid_at: 1,
  created_by: "", gift_card_id: cardId,
});

describe("applying a gift card at the till", () => {
  beforeEach(async () => {
    await openShop();
    await seed("gift_cards", [
      card("g-ok", "GOODCARD"),
      card("g-old", "OLDCARD1", { expires_at: now - 1 }),
      card("g-used", "USEDCARD"),
      card("g-void", "VOIDCARD", { status: "void" }),
    ]);
    await seed("payments", [spent("g-used", 1000), spent("g-ok", 250)]);
  });

  it.each([
    ["goodcard", { id: "g-ok", code: "GOODCARD", amount: 750 }],
    ["OLDCARD1", { problem: "gift_card_expired" }],
    ["USEDCARD", { problem: "gift_card_used" }],
    ["VOIDCARD", { problem: "gift_card_void" }],
    ["NOSUCH12", { problem: "gift_card_unknown" }],
  ])("%s gives %j", async (code, result) => expect(await findCard(code, now)).toEqual(result));
});
