import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { editPayment, giftCardExpiry, giftCardHistory, giftCardState, makeSale, recordReturn, undoReturn, type GiftCard, type SaleLine } from "./index";
import type { Payment } from "./types";
import { base, customer, dump, openShop, seed, T } from "./testing/fixture";

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
});
afterEach(() => vi.useRealTimers());

const bag = { product_id: "p-sugar", name: "Sugar", unit: "bag", factor: 50, qty: 1, price: 7000, line_total: 7000 };
const tray = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 1, price: 200, line_total: 200 };
const R = T + 60_000;

async function sell(items: SaleLine[], paid: number, customerId: string | null = customer.id) {
  const sale = await makeSale({ kind: "sale", customer_id: customerId, customer_name: customerId ? "Achieng" : "", items, paid, method: "cash" });
  vi.setSystemTime(R);
  return { sale, before: await dump() };
}

function added<T extends Record<string, unknown[] | undefined>>(after: T, before: T, table: string) {
  const known = new Set((before[table] ?? []).map((row) => JSON.stringify(row)));
  return (after[table] ?? []).filter((row) => !known.has(JSON.stringify(row))) as Record<string, unknown>[];
}

describe("recordReturn", () => {
  it("puts stock back and refunds what was paid, never more than the cap", async () => {
    const { sale, before } = await sell([{ ...bag, qty: 2, line_total: 14000, discount: 0 }, tray], 14200);
    const ret = await recordReturn({ sale_id: sale.id, items: [{ ...bag, discount: 0 }, { ...tray, qty: 0 }], refund: 99999, refund_method: "mpesa", note: " torn bag " });
    const after = await dump();
    expect(added(after, before, "returns")).toEqual([
      {
        ...base(ret.id, R), sale_id: sale.id, customer_id: customer.id, sale_number: "INV-AB0001", items: [bag], total: 7000,
        refund: 7000, refund_method: "mpesa", note: "torn bag", returned_at: R, created_by: "Wanjiru",
      },
    ]);
    const [movement] = added(after, before, "stock_movements");
    expect(movement).toEqual({
      ...base(movement.id as string, R), expires_at: null, batch: "", product_id: "p-sugar", qty: 50, reason: "return", ref_id: ret.id,
      note: "INV-AB0001", moved_at: R, created_by: "Wanjiru",
    });
    const [refund] = added(after, before, "payments");
    expect(refund).toEqual({
      ...base(refund.id as string, R), direction: "out", customer_id: customer.id, supplier_id: null, sale_id: null, purchase_id: null,
      amount: 7000, method: "mpesa", reference: "", note: "Refund INV-AB0001", paid_at: R, created_by: "Wanjiru",
    });
    const [entry] = added(after, before, "activity_log");
    expect(entry).toMatchObject({
      action: "refund", target_type: "return", target_id: ret.id, summary: "Items returned on INV-AB0001 (KES 7,000), KES 7,000 refunded",
      details: { sale_id: sale.id, number: "INV-AB0001", customer: "Achieng", items: [{ name: "Sugar", qty: 1, unit: "bag" }], total: 7000, refund: 7000, refund_method: "mpesa", note: "torn bag" },
    });
    expect(after.outbox!.slice(before.outbox!.length)).toEqual([`returns:${ret.id}`, `stock_movements:${movement.id}`, `payments:${refund.id}`, `activity_log:${entry.id}`]);
    expect(after.counters).toEqual(before.counters);
  });

  it("takes a return on a fully owed sale off the debt, with no refund", async () => {
    const { sale, before } = await sell([bag, tray], 0);
    const ret = await recordReturn({ sale_id: sale.id, items: [tray], refund: 200, refund_method: "cash", note: "" });
    const after = await dump();
    expect(ret).toMatchObject({ total: 200, refund: 0, refund_method: null });
    expect(added(after, before, "payments")).toEqual([]);
    expect(added(after, before, "stock_movements")).toEqual([]); // trays are not counted
    expect(added(after, before, "activity_log")).toEqual([expect.objectContaining({ action: "return", summary: "Items returned on INV-AB0001 (KES 200)" })]);
  });

  it.each([
    // a walk-in sale of 100 paid 50: the unpaid half is settled by the goods first
    [30, 0],
    [80, 30],
    [100, 50],
  ])("on a walk-in sale of 100 paid 50, a return of %s refunds %s", async (value, refund) => {
    const lines = [{ product_id: null, name: "Soap", unit: "pc", factor: 1, qty: 10, price: 10, line_total: 100 }];
    const { sale } = await sell(lines, 50, null);
    const ret = await recordReturn({ sale_id: sale.id, items: [{ ...lines[0], qty: value / 10, line_total: value }], refund: 999, refund_method: "cash", note: "" });
    expect(ret.refund).toBe(refund);
    const refunds = (await currentDb().payments.toArray()).filter((p) => p.direction === "out");
    expect(refunds.map((p) => [p.amount, p.sale_id, p.customer_id])).toEqual(refund ? [[refund, sale.id, null]] : []);
  });

  it("values the goods from the sale itself, whatever the caller says they cost", async () => {
    // 1,000 of goods less 200 off the whole sale, paid 800: the refund is at most 800.
    const soap = { product_id: null, name: "Soap", unit: "pc", factor: 1, qty: 4, price: 100, line_total: 400 };
    const oil = { product_id: null, name: "Oil", unit: "pc", factor: 1, qty: 2, price: 300, line_total: 600 };
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [soap, oil], paid: 800, method: "cash", discount: 200 });
    expect(sale.total).toBe(800);
    const one = await recordReturn({ sale_id: sale.id, items: [{ ...soap, qty: 1, price: 5000, line_total: 5000 }], refund: 5000, refund_method: "cash" });
    expect(one).toMatchObject({ total: 80, refund: 80, items: [{ ...soap, qty: 1, price: 80, line_total: 80 }] });
    const rest = await recordReturn({ sale_id: sale.id, items: [{ ...soap, qty: 3, line_total: 400 }, { ...oil, line_total: 1000 }], refund: 1000, refund_method: "cash" });
    expect(rest).toMatchObject({ total: 720, refund: 720 });
    expect(rest.items.map((line) => [line.qty, line.price, line.line_total])).toEqual([[3, 80, 240], [2, 240, 480]]);
    const refunds = (await currentDb().payments.toArray()).filter((p) => p.direction === "out");
    expect(refunds.map((p) => p.amount).sort((x, y) => x - y)).toEqual([80, 720]);
  });

  it("takes a line discount and a share of the sale discount off, and never gives back more than the sale was sold for", async () => {
    // 120 of cups less 9.99 on the line and 10 on the sale: 100.01, or 33.3367 a cup. Three
    // returns of one cup come to 100.02 when each is rounded, yet only 100.01 was charged.
    const cups = { product_id: null, name: "Cup", unit: "pc", factor: 1, qty: 3, price: 40, line_total: 110.01, discount: 9.99 };
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [cups], paid: 200, method: "cash", discount: 10 });
    expect(sale.total).toBe(100.01);
    const refunds = [];
    for (let i = 0; i < 3; i++) {
      refunds.push((await recordReturn({ sale_id: sale.id, items: [{ ...cups, qty: 1 }], refund: 999, refund_method: "cash" })).refund);
    }
    expect(refunds).toEqual([33.34, 33.34, 33.33]);
    // With a line discount alone, a piece is worth its share of the line.
    const { sale: plain } = await sell([{ ...cups, line_total: 110, discount: 10 }], 0, null);
    const ret = await recordReturn({ sale_id: plain.id, items: [{ ...cups, qty: 2, line_total: 80 }], refund: 0 });
    expect(ret).toMatchObject({ total: 73.33, items: [{ qty: 2, price: 36.67, line_total: 73.33 }] });
    expect(ret.items[0]).not.toHaveProperty("discount");
  });

  it("gives back for the last unit of a line what is left of it, so that all of it comes back to the cent", async () => {
    // 12 pens at 10 less 5 on the line: 115, or 9.5833 a pen, which one at a time rounds to 9.58.
    const pens = { product_id: null, name: "Pen", unit: "pc", factor: 1, qty: 12, price: 10, line_total: 115, discount: 5 };
    const { sale } = await sell([pens], 115, null);
    const totals = [];
    for (let i = 0; i < 12; i++) totals.push((await recordReturn({ sale_id: sale.id, items: [{ ...pens, qty: 1 }], refund: 999, refund_method: "cash" })).total);
    expect(totals.slice(0, 11).every((t) => t === 9.58)).toBe(true);
    expect(totals[11]).toBe(9.62);
    const refunds = (await currentDb().payments.toArray()).filter((p) => p.direction === "out").map((p) => p.amount);
    expect(Math.round(refunds.reduce((a, b) => a + b, 0) * 100) / 100).toBe(115);
  });

  it("refunds no more than was paid less what was given back before", async () => {
    const soap = { product_id: null, name: "Soap", unit: "pc", factor: 1, qty: 10, price: 10, line_total: 100 };
    const { sale } = await sell([soap], 100, null);
    const first = await recordReturn({ sale_id: sale.id, items: [{ ...soap, qty: 6 }], refund: 60, refund_method: "cash" });
    // 30 more was handed back over the counter as a payment of its own.
    await seed("payments", [{ ...base("extra", R), direction: "out", amount: 30, customer_id: null, supplier_id: null, sale_id: sale.id, method: "cash" }]);
    const second = await recordReturn({ sale_id: sale.id, items: [{ ...soap, qty: 4 }], refund: 40, refund_method: "cash" });
    expect([first.refund, second.refund]).toEqual([60, 10]);
  });

  it("takes weighed goods back by the gram", async () => {
    const loose = { product_id: "p-sugar", name: "Sugar", unit: "kg", factor: 1, qty: 0.25, price: 150, line_total: 37.5 };
    const { sale, before } = await sell([loose], 37.5, null);
    const a = await recordReturn({ sale_id: sale.id, items: [{ ...loose, qty: 0.125 }], refund: 100, refund_method: "cash" });
    const b = await recordReturn({ sale_id: sale.id, items: [{ ...loose, qty: 0.125 }], refund: 100, refund_method: "cash" });
    expect([a, b].map((ret) => [ret.items[0].qty, ret.total, ret.refund])).toEqual([[0.125, 18.75, 18.75], [0.125, 18.75, 18.75]]);
    await expect(recordReturn({ sale_id: sale.id, items: [{ ...loose, qty: 0.001 }], refund: 0 })).rejects.toMatchObject({ code: "more_than_sold" });
    const movements = (await dump()).stock_movements.map((m) => [m.reason, m.qty]);
    expect(movements).toEqual([["sale", -0.25], ["return", 0.125], ["return", 0.125]]);
    expect(before.stock_movements.map((m) => m.qty)).toEqual([-0.25]);
  });

  it("refuses to take back more than was sold less what already came back, and writes nothing", async () => {
    const { sale } = await sell([{ ...bag, qty: 2, line_total: 14000 }, tray], 0);
    await recordReturn({ sale_id: sale.id, items: [bag], refund: 0, refund_method: null, note: "" });
    const before = await dump();
    for (const items of [
      [{ ...bag, qty: 2, line_total: 14000 }],
      [bag, { ...bag, qty: 0.5, line_total: 3500 }],
      [{ ...tray, qty: 1.01 }],
      [{ ...bag, unit: "kg", factor: 1, qty: 1, price: 150, line_total: 150 }],
    ]) {
      await expect(recordReturn({ sale_id: sale.id, items, refund: 0, refund_method: null, note: "" })).rejects.toMatchObject({
        code: "more_than_sold",
        message: expect.stringMatching(/^More than was sold: (Sugar|Tray)$/),
      });
    }
    expect(await dump()).toEqual(before);
    // What is left can still come back.
    await recordReturn({ sale_id: sale.id, items: [bag, tray], refund: 0, refund_method: null, note: "" });
  });

  it("says so in the device's language", async () => {
    localStorage.setItem("pembrix.language", "sw");
    const { sale } = await sell([tray], 0);
    await expect(recordReturn({ sale_id: sale.id, items: [{ ...tray, qty: 2 }], refund: 0, note: "" })).rejects.toThrow("Zaidi ya kilichouzwa: Tray");
  });

  it("accepts returns only on open sales that are not gift cards, and rolls back a failed write", async () => {
    await seed("sales", [
      { ...base("quote", 1), kind: "quote", number: "QUO-AB0001", status: "open", items: [tray], total: 200, sold_at: 1 },
      { ...base("void", 1), kind: "sale", number: "INV-AB0003", status: "void", items: [tray], total: 200, sold_at: 1 },
      { ...base("gift", 1), kind: "sale", number: "INV-AB0004", status: "open", total: 500, sold_at: 1,
        items: [{ product_id: null, name: "Gift card ACDE3467", unit: "", factor: 1, qty: 1, price: 500, line_total: 500 }] },
    ]);
    for (const id of ["quote", "void", "missing"]) {
      await expect(recordReturn({ sale_id: id, items: [tray], refund: 0, note: "" })).rejects.toThrow("Only an open sale can have a return");
    }
    await expect(recordReturn({ sale_id: "gift", items: [tray], refund: 0, note: "" })).rejects.toThrow("A gift card cannot be returned");
    expect(await dump()).toEqual({});

    const { sale, before } = await sell([bag], 7000);
    currentDb().payments.hook("creating", () => {
      throw new Error("disk full");
    });
    await expect(recordReturn({ sale_id: sale.id, items: [bag], refund: 7000, refund_method: "cash", note: "" })).rejects.toThrow("disk full");
    expect(await dump()).toEqual(before);
  });
});

describe("undoReturn", () => {
  it("reverses the stock and cancels exactly the refund written with the return", async () => {
    const { sale } = await sell([{ ...bag, qty: 2, line_total: 14000 }], 14000);
    const ret = await recordReturn({ sale_id: sale.id, items: [bag], refund: 7000, refund_method: "cash", note: "torn" });
    // Another payment out to the same customer, of the same amount, at another time.
    await seed("payments", [{ ...base("lookalike", 5), direction: "out", amount: 7000, customer_id: customer.id, supplier_id: null, sale_id: null, method: "cash" }]);
    vi.setSystemTime(R + 1000);
    const before = await dump();
    await undoReturn(ret.id, "  wrong bag  ");
    const after = await dump();
    const U = R + 1000;
    expect(after.returns).toEqual([{ ...before.returns[0], note: "torn \u00b7 wrong bag", deleted_at: U, updated_at: U }]);
    const cancelled = after.payments.filter((p) => p.deleted_at === U);
    expect(cancelled).toEqual([expect.objectContaining({ direction: "out", amount: 7000, created_at: R, note: "Refund INV-AB0001 \u00b7 wrong bag" })]);
    expect((await currentDb().payments.get("lookalike"))?.deleted_at).toBeNull();
    expect(added(after, before, "stock_movements")).toEqual([
      expect.objectContaining({ product_id: "p-sugar", qty: -50, reason: "void", ref_id: ret.id, note: "INV-AB0001", moved_at: U }),
    ]);
    expect(added(after, before, "activity_log")).toEqual([
      expect.objectContaining({
        action: "return", target_type: "return", target_id: ret.id, summary: "Return on INV-AB0001 undone (KES 7,000)",
        details: { sale_id: sale.id, number: "INV-AB0001", total: 7000, refund: 7000, reason: "wrong bag", before: { undone: false }, after: { undone: true } },
      }),
    ]);
    expect(after.outbox!.length - before.outbox!.length).toBe(4);

    await undoReturn(ret.id, "again");
    await undoReturn("missing");
    expect(await dump()).toEqual(after);
  });
});

describe("returns of a sale paid by gift card", () => {
  const card = { ...base("card", 1), code: "ACDE3467", value: 1000, sale_id: null, customer_id: null, customer_name: "", phone: "", expires_at: null, status: "active", note: "", issued_at: 1, created_by: "" };

  // Three trays of 200: 400 taken from the card and 200 in cash.
  async function paidByCard(customerId: string | null, expires_at: number | null = null) {
    await seed("gift_cards", [{ ...card, expires_at }]);
    const sale = await makeSale({ kind: "sale", customer_id: customerId, customer_name: customerId ? "Achieng" : "", items: [{ ...tray, qty: 3, line_total: 600 }], paid: 200, method: "cash", gift_card: { id: "card", amount: 400 } });
    vi.setSystemTime(R);
    return sale;
  }
  const byAmount = (x: { amount: number }, y: { amount: number }) => y.amount - x.amount;
  const refunds = async () =>
    ((await currentDb().payments.toArray()) as Payment[])
      .filter((p) => p.direction === "out" && p.deleted_at == null)
      .map((p) => ({ amount: p.amount, method: p.method, card: p.gift_card_id ?? null, sale: p.sale_id, reference: p.reference }))
      .sort(byAmount);
  const left = async () => giftCardState((await currentDb().gift_cards.get("card")) as GiftCard, (await currentDb().payments.toArray()) as Payment[], R).balance;

  it.each([
    ["walk-in, the card's part back on it by default", null, 2, undefined, "gift_card", [{ amount: 400, method: "gift_card", card: "card", reference: "ACDE3467" }], 1000],
    ["walk-in, the card's part back on it and the rest in cash", null, 3, "gift_card", "gift_card", [{ amount: 400, method: "gift_card", card: "card", reference: "ACDE3467" }, { amount: 200, method: "cash", card: null, reference: "" }], 1000],
    ["walk-in, the owner choosing cash instead", null, 2, "cash", "cash", [{ amount: 400, method: "cash", card: null, reference: "" }], 600],
    ["a customer's sale, back on the card", customer.id, 1, undefined, "gift_card", [{ amount: 200, method: "gift_card", card: "card", reference: "ACDE3467" }], 800],
  ] as const)("%s", async (_what, customerId, qty, method, stored, given, balance) => {
    const sale = await paidByCard(customerId);
    const ret = await recordReturn({ sale_id: sale.id, items: [{ ...tray, qty }], refund: qty * 200, refund_method: method });
    expect(ret).toMatchObject({ refund: qty * 200, refund_method: stored });
    // What goes back on the card names the sale, so the card's history links it.
    const onSale = (m: string) => (m === "gift_card" || !customerId ? sale.id : null);
    expect(await refunds()).toEqual(given.map((g) => ({ ...g, sale: onSale(g.method) })).sort(byAmount));
    expect(await left()).toBe(balance);
    const history = giftCardHistory((await currentDb().gift_cards.get("card")) as GiftCard, (await currentDb().payments.toArray()) as Payment[]);
    expect(history.filter((h) => h.kind === "refunded").map((h) => [h.amount, h.sale_id])).toEqual(given.filter((g) => g.card).map((g) => [g.amount, sale.id]));

    // Undone, every part of the refund is cancelled and the card holds what it held before.
    await undoReturn(ret.id);
    expect(await refunds()).toEqual([]);
    expect(await left()).toBe(600);
  });

  it("gives a card that has expired since a new end, so that what goes back on it can be spent, on a helper's till too", async () => {
    const ended = T + 30_000;
    const renewedTo = giftCardExpiry(12, R)!;
    for (const role of ["owner", "helper"]) {
      await openShop();
      vi.setSystemTime(T);
      await setMeta("role", role);
      const sale = await paidByCard(null, ended);
      expect(giftCardState((await currentDb().gift_cards.get("card")) as GiftCard, [], R).status).toBe("expired");
      const ret = await recordReturn({ sale_id: sale.id, items: [{ ...tray, qty: 2 }], refund: 400 });
      const stored = (await currentDb().gift_cards.get("card")) as GiftCard;
      expect({ role, expires_at: stored.expires_at, updated_at: stored.updated_at }).toEqual({ role, expires_at: renewedTo, updated_at: R });
      expect(giftCardState(stored, (await currentDb().payments.toArray()) as Payment[], R)).toMatchObject({ status: "active", balance: 1000 });
      const log = (await currentDb().activity_log.toArray()).find((e) => e.target_id === ret.id)!;
      expect(log.details).toMatchObject({ refund_method: "gift_card", cards_renewed: [{ code: "ACDE3467", expires_at: renewedTo }] });
    }
    // A card still running keeps its end; a shop whose cards never expire renews to no end.
    await openShop();
    vi.setSystemTime(T);
    const running = await paidByCard(null, R + 86_400_000);
    await recordReturn({ sale_id: running.id, items: [{ ...tray, qty: 1 }], refund: 200 });
    expect((await currentDb().gift_cards.get("card"))?.expires_at).toBe(R + 86_400_000);
    await openShop();
    await currentDb().businesses.update("biz", { settings: { country: "KE", gift_card_months: 0 } });
    vi.setSystemTime(T);
    const forever = await paidByCard(null, ended);
    await recordReturn({ sale_id: forever.id, items: [{ ...tray, qty: 1 }], refund: 200 });
    expect((await currentDb().gift_cards.get("card"))?.expires_at).toBeNull();
  });

  it("leaves an expired card alone when the owner gives its value back in cash", async () => {
    const sale = await paidByCard(null, T + 30_000);
    await recordReturn({ sale_id: sale.id, items: [{ ...tray, qty: 2 }], refund: 400, refund_method: "cash" });
    expect((await currentDb().gift_cards.get("card"))?.expires_at).toBe(T + 30_000);
    expect(await refunds()).toEqual([{ amount: 400, method: "cash", card: null, sale: sale.id, reference: "" }]);
  });

  it("refuses a helper's till to give card value as money, and puts it back on the card", async () => {
    const sale = await paidByCard(null);
    await setMeta("role", "helper");
    for (const method of ["cash", "mpesa"]) {
      await expect(recordReturn({ sale_id: sale.id, items: [{ ...tray, qty: 1 }], refund: 200, refund_method: method })).rejects.toThrow("owner_only");
    }
    expect(await currentDb().returns.count()).toBe(0);
    await recordReturn({ sale_id: sale.id, items: [{ ...tray, qty: 1 }], refund: 200 });
    expect(await left()).toBe(800);
  });

  it("keeps a split refund whole when its cash part is corrected, and will not undo what the card has spent again", async () => {
    const sale = await paidByCard(null);
    const ret = await recordReturn({ sale_id: sale.id, items: [{ ...tray, qty: 3 }], refund: 600, refund_method: "gift_card" });
    const cash = ((await currentDb().payments.toArray()) as Payment[]).find((p) => p.direction === "out" && p.method === "cash")!;
    await editPayment(cash.id, { amount: 150, method: "mpesa", reference: "QX1" });
    expect(await currentDb().returns.get(ret.id)).toMatchObject({ refund: 550, refund_method: "gift_card" });
    // The 400 put back is spent on another sale before the return is undone.
    await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [{ ...tray, qty: 5, line_total: 1000 }], gift_card: { id: "card", amount: 1000 } });
    await expect(undoReturn(ret.id)).rejects.toThrow("gift_card_over_balance");
    expect((await currentDb().returns.get(ret.id))?.deleted_at).toBeNull();
  });
});

describe("returning serial-numbered goods", () => {
  it("names only the units that come back, the picked ones first", async () => {
    const phones = { product_id: "p-tray", name: "Phone", unit: "pc", factor: 1, qty: 3, price: 100, line_total: 300, serials: ["IM1", "IM2", "IM3"] };
    const { sale } = await sell([phones], 300);
    const first = await recordReturn({ sale_id: sale.id, items: [{ ...phones, qty: 1, serials: ["im3"] }] });
    expect(first.items[0].serials).toEqual(["IM3"]);
    // Nothing picked, or a number already back: the line's next units in order.
    const second = await recordReturn({ sale_id: sale.id, items: [{ ...phones, qty: 1, serials: ["IM3"] }] });
    expect(second.items[0].serials).toEqual(["IM1"]);
  });
});
