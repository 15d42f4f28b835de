import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import { isGiftCardSale, isRealSale } from "../money";
import {
  cancelPayment,
  checkGiftCard,
  editPayment,
  giftCardExpiry,
  giftCardHistory,
  giftCardStates,
  giftCardsOwed,
  giftCardState,
  issueGiftCard,
  makeSale,
  newGiftCardCode,
  overspentCards,
  sellGiftCard,
  voidGiftCard,
  voidSale,
  type GiftCard,
  type Payment,
} from "./index";
import { base, openShop, seed, T } from "./testing/fixture";

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
});
afterEach(() => vi.useRealTimers());

const card = (id: string, code: string, over: Partial<GiftCard> = {}): GiftCard => ({
  ...base(id, 1), code, value: 1000, sale_id: "s0", customer_id: null, customer_name: "", phone: "", expires_at: null,
  status: "active", note: "", issued_at: 1, created_by: "", ...over,
});
const pay = (cardId: string, amount: number, direction: "in" | "out" = "in", over: Partial<Payment> = {}): Payment => ({
  ...base(`pay-${cardId}-${amount}-${direction}`, 2), direction, customer_id: null, supplier_id: null, sale_id: "s1", purchase_id: null,
  amount, method: "gift_card", reference: "", note: "", paid_at: 2, created_by: "", layaway_id: null, gift_card_id: cardId, ...over,
});
const tray = (qty: number) => ({ product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty, price: 100, line_total: qty * 100 });

describe("checking a card", () => {
  const cards = [
    card("ok", "ACDE3467"),
    card("old", "CDEF4679", { expires_at: T - 1 }),
    card("empty-old", "DEFG6793", { expires_at: T - 1, value: 100 }),
    card("void", "EFGH7934", { status: "void" }),
    card("gone", "FGHJ9346", { deleted_at: 5 }),
  ];
  const payments = [pay("ok", 400), pay("empty-old", 100), pay("ok", 50, "out"), pay("ok", 9999, "in", { deleted_at: 3 })];

  it.each([
    ["a code typed with blanks, dashes and small letters", "acde-34 67", 0.01, { ok: true, balance: 650 }],
    ["more than is left", "ACDE3467", 700, { ok: false, problem: "over_balance", balance: 650 }],
    ["nothing", "ACDE3467", 0, { ok: false, problem: "bad_amount", balance: 650 }],
    ["an expired card with money left", "CDEF4679", 1, { ok: false, problem: "expired", balance: 1000 }],
    ["a used card past its expiry", "DEFG6793", 1, { ok: false, problem: "used", balance: 0 }],
    ["a void card", "EFGH7934", 1, { ok: false, problem: "void", balance: 1000 }],
    ["a deleted card", "FGHJ9346", 1, { ok: false, problem: "unknown" }],
    ["a code no card has", "ACDE346", 1, { ok: false, problem: "unknown" }],
  ])("%s", (_what, code, amount, want) => {
    const got = checkGiftCard(code, amount, cards, payments, T);
    expect({ ok: got.ok, ...(got.ok ? {} : { problem: got.problem }), ...(got.state ? { balance: got.state.balance } : {}) }).toEqual(want);
  });

  it("lists live cards newest first and owes only what active cards hold", () => {
    const states = giftCardStates([card("a", "A", { issued_at: 5 }), card("b", "B", { issued_at: 9 }), ...cards], payments, T);
    expect(states.map((s) => [s.card.id, s.status])).toEqual([
      ["b", "active"], ["a", "active"], ["ok", "active"], ["old", "expired"], ["empty-old", "used"], ["void", "void"],
    ]);
    expect(giftCardsOwed(states)).toBe(2650);
  });

  it("shows what a card was spent past its value, by its payments here or by the backend's mark, a void card's too", () => {
    const over = (c: GiftCard, ps: Payment[]) => giftCardState(c, ps, T).overspent;
    expect(over(card("c", "C"), [pay("c", 700), pay("c", 700, "in", { id: "second" })])).toBe(400);
    // Its sale voided on another device: the backend counts all 700 spent on it.
    const voided = card("v", "V", { status: "void", overspent: 700 });
    expect(over(voided, [pay("v", 700)])).toBe(700);
    expect(over(card("w", "W"), [pay("w", 700)])).toBe(0);
    expect(overspentCards([voided, card("w", "W"), card("gone", "G", { overspent: 5, deleted_at: 1 })]).map((c) => c.id)).toEqual(["v"]);
  });

  it("tells the card's story in order", () => {
    const voided = card("ok", "ACDE3467", { status: "void", updated_at: 10 });
    expect(giftCardHistory(voided, payments).map((h) => [h.kind, h.amount])).toEqual([
      ["issued", 1000], ["spent", 400], ["refunded", 50], ["void", 0],
    ]);
  });
});

describe("making cards", () => {
  it("draws codes from the clear alphabet, none already in use", () => {
    const code = newGiftCardCode(new Set(["AAAAAAAA"]));
    expect(code).toMatch(/^[34679ACDEFGHJKMNPQRTUVWXY]{8}$/);
  });

  it.each([
    ["the default twelve months", undefined, new Date(2027, 0, 31, 23, 59, 59, 999).getTime()],
    ["one month from 31 January, running into March", 1, new Date(2026, 2, 3, 23, 59, 59, 999).getTime()],
    ["0 months: never", 0, null],
  ])("expires after %s", (_what, months, want) => expect(giftCardExpiry(months, T)).toBe(want));

  it("sells a card as a one-line sale without VAT, paid in full, that counts as money but not as a sale", async () => {
    const { card: sold, sale } = await sellGiftCard({ value: 500.004, customer_name: " Achieng ", method: "mpesa", reference: " QX1 ", note: "" });
    expect(sale).toMatchObject({ kind: "sale", number: "INV-AB0001", total: 500, vat_amount: 0, customer_name: "Achieng" });
    expect(isGiftCardSale(sale) && !isRealSale(sale)).toBe(true);
    expect(sold).toMatchObject({ sale_id: sale.id, value: 500, status: "active", expires_at: giftCardExpiry(12, T) });
    const payments = await currentDb().payments.toArray();
    expect(payments.map((p) => [p.sale_id, p.amount, p.method, p.reference])).toEqual([[sale.id, 500, "mpesa", "QX1"]]);
    const outbox = (await currentDb().outbox.toArray()).map((r) => r.table);
    expect(outbox).toEqual(["sales", "payments", "gift_cards"]);
  });

  it("gives a card away with no sale and no payment, and refuses a value of 0", async () => {
    const given = await issueGiftCard({ value: 200 });
    expect(given.sale_id).toBeNull();
    expect(await currentDb().sales.count()).toBe(0);
    await expect(issueGiftCard({ value: 0 })).rejects.toThrow("bad_amount");
  });
});

describe("spending and voiding", () => {
  it("spends 300 of 500, refuses 250 after it, takes 200, and gets money back when a spending sale is voided", async () => {
    await seed("gift_cards", [card("c", "ACDE3467", { value: 500 })]);
    const first = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [tray(3)], gift_card: { id: "c", amount: 300 } });
    await expect(makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [tray(3)], gift_card: { id: "c", amount: 250 } })).rejects.toThrow(
      "gift_card_over_balance",
    );
    expect(await currentDb().sales.count()).toBe(1);
    await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [tray(2)], gift_card: { id: "c", amount: 200 } });
    const left = async () => checkGiftCard("ACDE3467", 0.01, [(await currentDb().gift_cards.get("c")) as GiftCard], (await currentDb().payments.toArray()) as Payment[], T);
    expect((await left()).ok).toBe(false);
    await voidSale(first.id);
    expect((await left()).state?.balance).toBe(300);
  });

  it("voids a card with what was left on it in the activity log", async () => {
    await seed("gift_cards", [card("c", "ACDE3467", { note: "birthday" })]);
    await seed("payments", [pay("c", 400)]);
    await voidGiftCard("c", " lost ");
    await voidGiftCard("c", "again");
    expect(await currentDb().gift_cards.get("c")).toMatchObject({ status: "void", note: "birthday · lost" });
    const log = await currentDb().activity_log.toArray();
    expect(log.map((e) => [e.action, e.summary, e.details])).toEqual([
      ["gift_card_void", "Gift card ACDE3467 voided with KES 600 left", { code: "ACDE3467", value: 1000, balance: 600, reason: "lost" }],
    ]);
  });
});

describe("a card is never overdrawn by a correction", () => {
  beforeEach(async () => {
    await seed("gift_cards", [card("c", "ACDE3467", { value: 500 }), card("x", "CDEF4679", { value: 500, expires_at: T - 1 })]);
  });

  it.each([
    ["a spend raised past the card's value", [pay("c", 300), pay("c", 100, "in", { id: "other" })], "pay-c-300-in", 401, "gift_card_over_balance"],
    ["a spend raised on an expired card", [pay("x", 100)], "pay-x-100-in", 150, "gift_card_expired"],
    ["money put back lowered once it was spent again", [pay("c", 500), pay("c", 100, "out"), pay("c", 100, "in", { id: "again" })], "pay-c-100-out", 50, "gift_card_over_balance"],
  ])("refuses %s", async (_what, payments, id, amount, error) => {
    await seed("payments", payments);
    await expect(editPayment(id, { amount, method: "gift_card" })).rejects.toThrow(error);
    expect((await currentDb().payments.get(id))?.deleted_at).toBeNull();
  });

  it("lets a spend be lowered on an expired card, and refuses to cancel money put back that was spent again", async () => {
    await seed("payments", [pay("x", 100), pay("c", 500), pay("c", 100, "out"), pay("c", 100, "in", { id: "again" })]);
    await expect(editPayment("pay-x-100-in", { amount: 60, method: "gift_card" })).resolves.toBeTruthy();
    await expect(cancelPayment("pay-c-100-out")).rejects.toThrow("gift_card_over_balance");
    await cancelPayment("again");
    await cancelPayment("pay-c-100-out");
    expect((await currentDb().payments.get("pay-c-100-out"))?.deleted_at).toBe(T);
  });
});
