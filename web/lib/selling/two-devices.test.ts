// The same act on two devices of a shop before either has synced: once both have, it is one
// act; acts that conflict are settled by one rule, and the undoing runs once between them.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { notedKeys, layawayNotes } from "../../data/sync/notes";
import { customerBalances, returnedPastSold, stockLevels } from "../money";
import { closeCashUp } from "../expenses/cash-up";
import { savePurchase, voidPurchase } from "../purchasing";
import { countStock } from "../stock";
import { approveStocktake, createStocktake, recordCount } from "../stocktake";
import { cancelLayaway, createLayaway, giftCardState, makeSale, payLayaway, recordReturn, sellGiftCard, settlePulledLayaways, standingCompletion, voidSale } from "./index";
import { base, customer, openShop, seed, T } from "./testing/fixture";
import { settlePulledVoids } from "./void-settle";
import { DEVICE_A, DEVICE_B, onDevice, secondDevice, syncAll } from "./testing/devices";

let now = T;
const later = () => vi.setSystemTime((now += 60_000));

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  now = T;
  vi.setSystemTime(now);
  await openShop({ vat: false });
  await setMeta("role", "owner");
  await seed("stock_movements", [{ ...base("m0", 1), product_id: "p-sugar", qty: 500, reason: "opening", ref_id: "", note: "", moved_at: 1, expires_at: null, batch: "", created_by: "" }]);
  await secondDevice("Juma", "CD");
  await onDevice(DEVICE_A);
});
afterEach(() => vi.useRealTimers());

const sugar = (qty: number, price = 42) => ({ product_id: "p-sugar", name: "Sugar", unit: "kg", factor: 1, qty, price, line_total: qty * price });
const all = async (table: "sales" | "payments" | "returns" | "stock_movements" | "layaways" | "activity_log" | "gift_cards" | "cash_ups") => (await currentDb().table(table).toArray()) as Record<string, never>[];
const sugarOnHand = async () => stockLevels((await all("stock_movements")) as never).get("p-sugar");

/** Both devices, one after the other: what `check` answers must be the same on each. */
async function onEach<R>(check: () => Promise<R>): Promise<R> {
  await onDevice(DEVICE_A);
  const a = await check();
  await onDevice(DEVICE_B);
  const b = await check();
  expect(b).toEqual(a);
  return a;
}

describe("ids that follow from the record acted on", () => {
  it("are the same for the same parts, and differ with the kind or any part", () => {
    const id = derivedId("layaway-sale", "L1", 0);
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(derivedId("layaway-sale", "L1", 0)).toBe(id);
    const others = [derivedId("layaway-sale", "L1", 1), derivedId("layaway-cancel", "L1", 0), derivedId("layaway-sale", "L10"), derivedId("layaway-sale", "L", "10", 0)];
    expect(new Set([id, ...others]).size).toBe(5);
  });
});

describe("the rule between a layaway's completion and its cancelling", () => {
  const sale = (id: string, over: object = {}) => ({ id, kind: "sale", status: "open", deleted_at: null, layaway_id: "L", ...over }) as never;
  it.each([
    ["no sale: nothing stands", { sale_id: null }, [], null],
    ["a voided sale does not stand", { sale_id: "s1" }, [sale("s1", { status: "void" })], null],
    ["a deleted sale does not stand", { sale_id: null }, [sale("s1", { deleted_at: 5 })], null],
    ["another layaway's sale does not stand", { sale_id: null }, [sale("s1", { layaway_id: "M" })], null],
    ["a live sale of the layaway stands, cancelled or not", { sale_id: null }, [undefined, sale("s1")], "s1"],
    ["of two, the layaway's own", { sale_id: "s2" }, [sale("s1"), sale("s2")], "s2"],
    ["of two it does not name, the smaller id", { sale_id: null }, [sale("s2"), sale("s1")], "s1"],
  ])("%s", (_what, layaway, sales, standing) => {
    expect(standingCompletion({ id: "L", ...layaway }, sales as never)?.id ?? null).toBe(standing);
  });
});

// Each case opens and closes both devices' databases many times; a busy machine takes its time.
describe("acts of two devices before they sync", { timeout: 60_000 }, () => {
  it("a layaway paid off on both becomes one sale, and what was paid past its total is the customer's credit", async () => {
    const { layaway } = await createLayaway({ customer_id: customer.id, items: [sugar(10)], deposit: 100, method: "cash" });
    await syncAll();
    later();
    expect((await payLayaway(layaway.id, { amount: 320, method: "cash" })).sale).not.toBeNull();
    await onDevice(DEVICE_B);
    later();
    expect((await payLayaway(layaway.id, { amount: 320, method: "mpesa", reference: "QK7" })).sale).not.toBeNull();
    await syncAll();

    const outcome = await onEach(async () => {
      const sales = (await all("sales")).filter((s) => s.layaway_id === layaway.id);
      const payments = await all("payments");
      return {
        sales: sales.length,
        attached: payments.every((p) => p.sale_id === sales[0].id),
        paid: payments.reduce((sum, p) => sum + (p.amount as number), 0),
        balance: customerBalances((await all("sales")) as never, payments as never).customers.get(customer.id)?.balance,
        onHand: await sugarOnHand(),
      };
    });
    expect(outcome).toEqual({ sales: 1, attached: true, paid: 740, balance: -320, onHand: 490 });
    // Nothing conflicts: settling after the pull writes nothing.
    expect(await settlePulledLayaways()).toBe(0);
  });

  it("a layaway cancelled on one and paid off on the other ends completed on both, its cancelling undone once", async () => {
    const { layaway } = await createLayaway({ customer_id: customer.id, items: [sugar(10)], deposit: 100, method: "cash" });
    await syncAll();
    later();
    await cancelLayaway(layaway.id, { fee: 0, refund_method: "cash", reason: "changed her mind" });
    await onDevice(DEVICE_B);
    later();
    const { sale } = await payLayaway(layaway.id, { amount: 320, method: "cash" });
    await syncAll();
    expect(await onEach(async () => [await notedKeys(currentDb(), layawayNotes), await sugarOnHand()])).toEqual([[layaway.id], 500]);

    // Both devices settle before either hears of the other's settling.
    for (const device of [DEVICE_A, DEVICE_B]) {
      await onDevice(device);
      later();
      expect(await settlePulledLayaways()).toBe(1);
      expect(await notedKeys(currentDb(), layawayNotes)).toEqual([]);
    }
    await syncAll();
    const settled = await onEach(async () => {
      const undone = (await all("activity_log")).filter((e) => e.action === "layaway_cancel_undone");
      return {
        layaway: (await all("layaways")).map(({ status, sale_id, cancel_fee }) => ({ status, sale_id, cancel_fee })),
        sales: (await all("sales")).filter((s) => s.status === "open").map((s) => s.id),
        onHand: await sugarOnHand(),
        reversals: (await all("stock_movements")).filter((m) => m.reason === "void").length,
        refunds: (await all("payments")).filter((p) => p.direction === "out").map((p) => p.deleted_at != null),
        undone: undone.length,
        cancelled: (await all("activity_log")).filter((e) => e.action === "payment_delete").length,
        balance: customerBalances((await all("sales")) as never, (await all("payments")) as never).customers.get(customer.id)?.balance,
      };
    });
    expect(settled).toEqual({
      layaway: [{ status: "completed", sale_id: sale!.id, cancel_fee: 0 }],
      sales: [sale!.id],
      onHand: 490,
      reversals: 1,
      refunds: [true],
      undone: 1,
      cancelled: 1,
      balance: 0,
    });
    // Settled once: a later pull of the same records writes nothing more.
    await onDevice(DEVICE_A);
    await currentDb().meta.put({ key: layawayNotes.key, value: [layaway.id] });
    expect(await settlePulledLayaways()).toBe(0);
    expect(await currentDb().outbox.count()).toBe(0);
  });

  it("a layaway cancelled on both is cancelled once", async () => {
    const { layaway } = await createLayaway({ customer_id: customer.id, items: [sugar(10)], deposit: 100, method: "cash" });
    await syncAll();
    later();
    await cancelLayaway(layaway.id, { fee: 0, refund_method: "cash" });
    await onDevice(DEVICE_B);
    later();
    await cancelLayaway(layaway.id, { fee: 0, refund_method: "cash" });
    await syncAll();
    expect(
      await onEach(async () => ({
        onHand: await sugarOnHand(),
        refunds: (await all("payments")).filter((p) => p.direction === "out").length,
        logged: (await all("activity_log")).filter((e) => e.action === "layaway_cancel").length,
      })),
    ).toEqual({ onHand: 500, refunds: 1, logged: 1 });
  });

  it("a stocktake approved on both corrects the stock once", async () => {
    const id = await createStocktake("Shelf", { kind: "all" });
    later();
    await recordCount(id, "p-sugar", 403);
    await syncAll();
    later();
    await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
    await onDevice(DEVICE_B);
    later();
    await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
    await syncAll();
    expect(
      await onEach(async () => ({
        onHand: await sugarOnHand(),
        corrections: (await all("stock_movements")).filter((m) => m.ref_id === id).map((m) => m.qty),
        logged: (await all("activity_log")).filter((e) => e.action === "stocktake_approved").length,
      })),
    ).toEqual({ onHand: 403, corrections: [-97], logged: 1 });
  });

  it("a quote converted and its sale voided on both move the stock once, and keep the money each took", async () => {
    const quote = await makeSale({ kind: "quote", customer_id: null, customer_name: "", items: [sugar(5, 100)] });
    await syncAll();
    const convert = () => makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(5, 100)], paid: 500, method: "cash", from_quote_id: quote.id });
    later();
    const sale = await convert();
    await onDevice(DEVICE_B);
    later();
    expect((await convert()).id).toBe(sale.id);
    await syncAll();
    expect(await onEach(async () => [await sugarOnHand(), (await all("payments")).filter((p) => p.deleted_at == null).length])).toEqual([495, 2]);

    later();
    await voidSale(sale.id);
    await onDevice(DEVICE_A);
    later();
    await voidSale(sale.id);
    await syncAll();
    expect(await onEach(async () => [await sugarOnHand(), (await all("activity_log")).filter((e) => e.action === "sale_void").length])).toEqual([500, 1]);
  });

  it("a purchase cancelled on both takes its stock and the money back once", async () => {
    const purchase = await savePurchase({ supplier_id: null, supplier_name: "", reference: "", notes: "", paid: 600, method: "cash", items: [{ product_id: "p-sugar", name: "Sugar", unit: "kg", factor: 1, qty: 20, cost: 30, line_total: 600 }] });
    await syncAll();
    later();
    await voidPurchase(purchase.id);
    await onDevice(DEVICE_B);
    later();
    expect(await voidPurchase(purchase.id)).toBe("cancelled");
    await syncAll();
    expect(await onEach(async () => [await sugarOnHand(), (await all("payments")).filter((p) => p.direction === "in").length])).toEqual([500, 1]);
  });

  it("a cash-up counted by one person on both is one count, the later standing", async () => {
    const day = new Date(now).setHours(0, 0, 0, 0);
    await closeCashUp({ day, opening_float: 0, counted_cash: 100, counted_mpesa: null, note: "" });
    await onDevice(DEVICE_B);
    await setMeta("user_name", "Wanjiru");
    later();
    await closeCashUp({ day, opening_float: 0, counted_cash: 120, counted_mpesa: null, note: "" });
    await syncAll();
    expect(await onEach(async () => (await all("cash_ups")).map((c) => c.counted_cash))).toEqual([120]);
  });

  it("a product counted by hand on both is one correction, the later count standing; a count after other stock moved is its own", async () => {
    await countStock("p-sugar", 400, "");
    await onDevice(DEVICE_B);
    later();
    await countStock("p-sugar", 410, "");
    await syncAll();
    const counted = async () => ({
      onHand: await sugarOnHand(),
      entries: (await all("activity_log")).filter((e) => e.action === "stock_adjust").length,
    });
    // Both people counted, and the log says so; the stock was corrected once.
    expect(await onEach(counted)).toEqual({ onHand: 410, entries: 2 });

    // Once the counts are known, a sale and a count on one device, a count on the other: each
    // counts from what it knew, so both corrections stand.
    later();
    await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(10)], paid: 420, method: "cash" });
    await countStock("p-sugar", 395, "");
    await onDevice(DEVICE_A);
    later();
    await countStock("p-sugar", 405, "");
    await syncAll();
    expect(await onEach(counted)).toEqual({ onHand: 390, entries: 4 });
  });

  it("a gift card spent on both keeps both payments and shows what it was spent past its value", async () => {
    const { card } = await sellGiftCard({ value: 1000, method: "cash" });
    await syncAll();
    const spend = () => makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(7, 100)], gift_card: { id: card.id, amount: 700 } });
    later();
    await spend();
    await onDevice(DEVICE_B);
    later();
    await spend();
    await syncAll();
    const state = await onEach(async () => {
      const { balance, status, overspent } = giftCardState(card, (await all("payments")) as never, now);
      return { balance, status, overspent, spent: (await all("payments")).filter((p) => p.gift_card_id === card.id).length };
    });
    expect(state).toEqual({ balance: 0, status: "used", overspent: 400, spent: 2 });
  });

  it("a sale voided on a device that held it without its stock movements has them reversed once a device holds both, once", async () => {
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(5)], paid: 210, method: "cash" });
    // The second device got the sale, but the push of its movements failed on the way.
    const row = await currentDb().sales.get(sale.id);
    await onDevice(DEVICE_B);
    await currentDb().sales.put(row!);
    later();
    await voidSale(sale.id);
    expect(await sugarOnHand()).toBe(500);
    await syncAll();
    for (const device of [DEVICE_A, DEVICE_B]) {
      await onDevice(device);
      later();
      await settlePulledVoids();
    }
    await syncAll();
    expect(await onEach(async () => [await sugarOnHand(), (await all("stock_movements")).filter((m) => m.reason === "void").length])).toEqual([500, 1]);
  });

  it("the same goods of a sale returned on both keep both returns and refunds, and the sale shows what came back past what was sold", async () => {
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(5, 100)], paid: 500, method: "cash" });
    await syncAll();
    const giveBack = () => recordReturn({ sale_id: sale.id, items: [sugar(3, 100)], refund: 300, refund_method: "cash" });
    later();
    await giveBack();
    await onDevice(DEVICE_B);
    later();
    await giveBack();
    await syncAll();
    const after = await onEach(async () => ({
      returns: (await all("returns")).length,
      refunds: (await all("payments")).filter((p) => p.direction === "out" && p.deleted_at == null).map((p) => p.amount),
      // Each till took three bags in: what came back is on the shelf.
      onHand: await sugarOnHand(),
      over: returnedPastSold((await all("sales")).find((s) => s.id === sale.id) as never, (await all("returns")) as never),
    }));
    expect(after).toEqual({ returns: 2, refunds: [300, 300], onHand: 501, over: 100 });
  });
});
