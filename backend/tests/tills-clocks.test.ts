// Three tills of one shop whose clocks are right, 20 s fast and 20 s slow (the fast one has
// measured its clock at a push, the slow one has not): each act that two tills may do to one
// record (one after the other, or both before either syncs), through the project's writers and
// sync engine against the backend, each in a page opened afresh. Once all have synced, every act
// is whole and every till holds what the backend holds, whichever clock acted last.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { currentDb } from "../../web/data/db";
import { customerBalances, returnedPastSold, stockLevels } from "../../web/lib/money";
import {
  cancelLayaway,
  createLayaway,
  giftCardState,
  makeSale,
  payLayaway,
  recordCustomerPayment,
  recordReturn,
  recordSalePayment,
  sellGiftCard,
  voidSale,
  type Sale,
} from "../../web/lib/selling";
import { saveAppointment } from "../../web/lib/bookings/records";
import { setDeliveryStatus } from "../../web/lib/deliveries/records";
import { approveStocktake, createStocktake, recordCount } from "../../web/lib/stocktake";
import { CUSTOMER, expectEveryTillAsBackend, halfActs, shopWithTills, SUGAR, sugar, type Shop } from "./tills/shop";

const RIGHT = 0;
const FAST = 1;
const SLOW = 2;

let shop: Shop;

beforeAll(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  shop = await shopWithTills([0, { offset: 20_000, measured: true }, -20_000]);
});
afterAll(() => vi.useRealTimers());

const rows = async (table: "sales" | "payments" | "stock_movements" | "layaways" | "returns" | "gift_cards" | "activity_log" | "appointments" | "deliveries") =>
  (await currentDb().table(table).toArray()) as Record<string, never>[];
const sugarOnHand = async () => stockLevels((await rows("stock_movements")) as never).get(SUGAR) ?? 0;

/** What `read` answers on every till, which must be the same on each. */
async function onEveryTill<R>(read: () => Promise<R>): Promise<R> {
  const seen: R[] = [];
  for (const [i] of shop.tills.entries()) {
    await shop.on(i);
    seen.push(await read());
  }
  for (const s of seen.slice(1)) expect(s).toEqual(seen[0]);
  return seen[0];
}

/** After every till synced: no act done by halves, and every till as the backend. */
async function settled(label: string): Promise<void> {
  await shop.syncAll();
  expect(await halfActs(shop.business), label).toEqual([]);
  await expectEveryTillAsBackend(shop, label);
}

async function sellCash(qty: number): Promise<Sale> {
  return makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(qty)], paid: qty * 100, method: "cash" });
}

// Never tried again: the tills share one shop, so a second try starts from what the first left.
describe("acts of tills whose clocks disagree", { timeout: 300_000, retry: 0 }, () => {
  it.each([
    ["behind", SLOW],
    ["ahead", FAST],
  ])("a sale voided by a till whose clock is %s is voided, its stock back and its payment gone, on every till", async (_, till) => {
    const before = await onEveryTill(sugarOnHand);
    await shop.on(RIGHT);
    const sale = await sellCash(2);
    await shop.syncAll();
    await shop.on(till);
    await voidSale(sale.id);
    await settled("void");
    expect(
      await onEveryTill(async () => [
        (await rows("sales")).find((s) => s.id === sale.id)!.status,
        await sugarOnHand(),
        (await rows("payments")).filter((p) => p.sale_id === sale.id && p.deleted_at == null).length,
      ]),
    ).toEqual(["void", before, 0]);
  });

  it("a layaway paid off on the slow till after the fast one took a part is completed, its sale standing", async () => {
    await shop.on(RIGHT);
    const { layaway } = await createLayaway({ customer_id: CUSTOMER, items: [sugar(4)], deposit: 100, method: "cash" });
    await shop.syncAll();
    await shop.on(FAST);
    await payLayaway(layaway.id, { amount: 100, method: "cash" });
    await shop.syncAll();
    await shop.on(SLOW);
    const { sale } = await payLayaway(layaway.id, { amount: 200, method: "cash" });
    expect(sale).not.toBeNull();
    await settled("layaway paid off");
    expect(await onEveryTill(async () => (await rows("layaways")).find((l) => l.id === layaway.id)!.status)).toBe("completed");
  });

  it("a layaway paid off on two tills is one sale; cancelled on one and paid off on another, it ends completed", async () => {
    await shop.on(RIGHT);
    const both = (await createLayaway({ customer_id: CUSTOMER, items: [sugar(3)], deposit: 100, method: "cash" })).layaway;
    const contested = (await createLayaway({ customer_id: CUSTOMER, items: [sugar(2)], deposit: 50, method: "cash" })).layaway;
    await shop.syncAll();
    await shop.on(FAST);
    await payLayaway(both.id, { amount: 200, method: "cash" });
    await payLayaway(contested.id, { amount: 150, method: "cash" });
    await shop.on(SLOW);
    await payLayaway(both.id, { amount: 200, method: "mpesa", reference: "QK7" });
    await cancelLayaway(contested.id, { fee: 0, refund_method: "cash" });
    await settled("layaways on two tills");
    const outcome = await onEveryTill(async () => {
      const [sales, layaways] = [await rows("sales"), await rows("layaways")];
      return [both, contested].map((l) => ({
        status: layaways.find((x) => x.id === l.id)!.status,
        sales: sales.filter((s) => s.layaway_id === l.id && s.status !== "void" && s.deleted_at == null).length,
      }));
    });
    expect(outcome).toEqual([{ status: "completed", sales: 1 }, { status: "completed", sales: 1 }]);
  });

  it("a stocktake approved on the fast and the slow till corrects the stock once", async () => {
    await shop.on(RIGHT);
    const before = await sugarOnHand();
    const id = await createStocktake("Shelf", { kind: "all" });
    await recordCount(id, SUGAR, before - 7);
    await shop.syncAll();
    await shop.on(SLOW);
    await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
    await shop.on(FAST);
    await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
    await settled("stocktake approved twice");
    expect(await onEveryTill(sugarOnHand)).toBe(before - 7);
  });

  it("the same goods returned on two tills keep both returns, and the sale shows what came back past what it sold", async () => {
    await shop.on(RIGHT);
    const sale = await sellCash(5);
    await shop.syncAll();
    for (const till of [SLOW, FAST]) {
      await shop.on(till);
      await recordReturn({ sale_id: sale.id, items: [sugar(3)], refund: 300, refund_method: "cash" });
    }
    await settled("returned twice");
    const over = await onEveryTill(async () => returnedPastSold((await rows("sales")).find((s) => s.id === sale.id) as never, (await rows("returns")) as never));
    expect(over).toBe(100);
  });

  it("a debt paid on two tills keeps both payments, the rest the customer's credit", async () => {
    await shop.on(RIGHT);
    const owedBefore = await onEveryTill(async () => customerBalances((await rows("sales")) as never, (await rows("payments")) as never, (await rows("returns")) as never).customers.get(CUSTOMER)?.balance ?? 0);
    await makeSale({ kind: "sale", customer_id: CUSTOMER, customer_name: "Achieng", items: [sugar(4)], paid: 0, method: "cash" });
    await shop.syncAll();
    for (const till of [FAST, SLOW]) {
      await shop.on(till);
      await recordCustomerPayment(CUSTOMER, { amount: 400, method: "cash" });
    }
    await settled("debt paid twice");
    const owed = await onEveryTill(async () => customerBalances((await rows("sales")) as never, (await rows("payments")) as never, (await rows("returns")) as never).customers.get(CUSTOMER)?.balance ?? 0);
    expect(owed).toBeCloseTo(owedBefore - 400, 2);
  });

  it("a booking served on two tills is one sale, and a quote turned into a sale with a delivery on two is one sale and one delivery, delivered once", async () => {
    await shop.on(RIGHT);
    const booking = await saveAppointment({ customer_id: CUSTOMER, customer_name: "Achieng", service: "Sugar delivery", starts_at: Date.now() + 3_600_000 });
    const quote = await makeSale({ kind: "quote", customer_id: null, customer_name: "", items: [sugar(2)] });
    await shop.syncAll();
    const made: string[] = [];
    for (const till of [SLOW, FAST]) {
      await shop.on(till);
      made.push((await makeSale({ kind: "sale", customer_id: CUSTOMER, customer_name: "Achieng", items: [sugar(1)], paid: 100, method: "cash", from_booking_id: booking })).id);
      made.push((await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(2)], paid: 200, method: "cash", from_quote_id: quote.id, delivery: { place: "Gikomba", rider: "Otieno", phone: "", due_at: null } })).id);
    }
    expect(made.slice(2)).toEqual(made.slice(0, 2));
    await settled("served and converted twice");
    const delivery = await onEveryTill(async () => (await rows("deliveries")).filter((d) => d.sale_id === made[1]));
    expect(delivery).toHaveLength(1);
    for (const till of [FAST, SLOW]) {
      await shop.on(till);
      await setDeliveryStatus(delivery[0].id, "delivered");
    }
    await settled("delivered twice");
    const outcome = await onEveryTill(async () => ({
      booking: (await rows("appointments")).find((a) => a.id === booking)!.status,
      sales: (await rows("sales")).filter((s) => made.includes(s.id) && s.status === "open").length,
      delivery: (await rows("deliveries")).filter((d) => d.sale_id === made[1]).map((d) => d.status),
    }));
    expect(outcome).toEqual({ booking: "done", sales: 2, delivery: ["delivered"] });
  });

  it("a gift card spent on two tills keeps both spendings and shows what went past its value", async () => {
    await shop.on(RIGHT);
    const { card } = await sellGiftCard({ value: 1000, method: "cash" });
    await shop.syncAll();
    for (const till of [FAST, SLOW]) {
      await shop.on(till);
      await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(7)], gift_card: { id: card.id, amount: 700 } });
    }
    await settled("card spent twice");
    const state = await onEveryTill(async () => {
      const stored = (await rows("gift_cards")).find((c) => c.id === card.id)!;
      const { balance, overspent } = giftCardState(stored as never, (await rows("payments")) as never, Date.now());
      return { balance, overspent };
    });
    expect(state).toEqual({ balance: 0, overspent: 400 });
  });

  it("a sale voided on one till while another took a payment on it, or took back goods of it, is void on every till", async () => {
    await shop.on(RIGHT);
    const credit = await makeSale({ kind: "sale", customer_id: CUSTOMER, customer_name: "Achieng", items: [sugar(3)], paid: 0, method: "cash" });
    const returned = await sellCash(4);
    await shop.syncAll();
    const before = await onEveryTill(sugarOnHand);
    await shop.on(FAST);
    await voidSale(credit.id);
    await recordReturn({ sale_id: returned.id, items: [sugar(1)], refund: 100, refund_method: "cash" });
    await shop.on(SLOW);
    await recordSalePayment(credit.id, { amount: 300, method: "cash" });
    await voidSale(returned.id);
    await settled("void against payment and return");
    const outcome = await onEveryTill(async () => ({
      status: (await rows("sales")).filter((s) => [credit.id, returned.id].includes(s.id)).map((s) => s.status),
      // The money taken stays: it came in, and the customer's account holds it.
      paid: (await rows("payments")).filter((p) => p.sale_id === credit.id && p.deleted_at == null).map((p) => p.amount),
      // Both voids put all they sold back; the returned bag came in as well, and the sale shows it.
      onHand: await sugarOnHand(),
      over: returnedPastSold((await rows("sales")).find((s) => s.id === returned.id) as never, (await rows("returns")) as never),
    }));
    expect(outcome).toEqual({ status: ["void", "void"], paid: [300], onHand: before + 3 + 4 + 1, over: 100 });
  });
});
