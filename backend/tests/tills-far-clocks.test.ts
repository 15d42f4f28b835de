// A till whose clock is right, a little off, or further off than the backend believes, beside a
// till whose clock is right: acts on each other's records before and after the skewed till has
// measured its clock, in pages opened afresh after a pull, with answers lost and copies sent
// again. Once all have synced every act is whole and every till holds what the backend holds.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { currentDb } from "../../web/data/db";
import { stockLevels } from "../../web/lib/money";
import { cancelLayaway, createLayaway, makeSale, payLayaway, recordReturn, voidSale, type Sale } from "../../web/lib/selling";
import { approveStocktake, createStocktake, recordCount } from "../../web/lib/stocktake";
import { signedIn } from "./helpers";
import { backendRows, expectEveryTillAsBackend, halfActs, shopWithTills, SUGAR, sugar, CUSTOMER, type Owner, type Shop } from "./tills/shop";

const MINUTE = 60_000;
/** The tables whose answers a till loses: what a sale or a layaway changes besides its payments. */
const LOST = ["sales", "layaways", "stock_movements", "returns"] as const;
const RIGHT = 0;
const SKEWED = 1;

let owner: Owner;

beforeAll(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  owner = await signedIn("far-clocks");
});
afterAll(() => vi.useRealTimers());

const rows = async (table: "sales" | "payments" | "stock_movements" | "layaways" | "returns") => (await currentDb().table(table).toArray()) as Record<string, never>[];
const sugarOnHand = async () => stockLevels((await rows("stock_movements")) as never).get(SUGAR) ?? 0;

function sellCash(qty: number): Promise<Sale> {
  return makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(qty)], paid: qty * 100, method: "cash" });
}

/** What the backend holds of some sales and layaways, and whether any payment of the sales still counts. */
async function outcome(shop: Shop, sales: Sale[], layaways: { id: string }[]) {
  const [heldSales, heldPayments, heldLayaways] = await Promise.all([backendRows(shop.business, "sales"), backendRows(shop.business, "payments"), backendRows(shop.business, "layaways")]);
  return {
    sales: sales.map((s) => heldSales.find((h) => h.id === s.id)?.status),
    paidIn: sales.map((s) => heldPayments.filter((p) => p.sale_id === s.id && p.direction === "in" && p.deleted_at == null && !p.layaway_id).reduce((sum, p) => sum + Number(p.amount), 0)),
    layaways: layaways.map((l) => {
      const held = heldLayaways.find((h) => h.id === l.id)!;
      const standing = heldSales.filter((s) => s.layaway_id === l.id && s.status !== "void" && s.deleted_at == null).map((s) => s.id);
      return { status: held.status, sale: held.sale_id ? standing.includes(held.sale_id) : standing.length > 0 };
    }),
  };
}

const CLOCKS: [string, number][] = [
  ["right", 0],
  ["20 s fast", 20_000],
  ["20 s slow", -20_000],
  ["6 min fast", 6 * MINUTE],
  ["10 min fast", 10 * MINUTE],
  ["10 min slow", -10 * MINUTE],
  ["30 min fast", 30 * MINUTE],
  ["2 h slow", -120 * MINUTE],
];

// Never tried again: a fault of stamps may show on one run in a few, and a second try that
// passes would hide it.
describe("a till beside one whose clock is right", { timeout: 300_000, retry: 0 }, () => {
  it.each(CLOCKS)("%s: what it sent unanswered before it knew its clock never undoes a later act; once it knows, its own acts after a pull are whole", async (_, offset) => {
    const shop = await shopWithTills([0, { offset, measured: false }], owner);
    await shop.on(RIGHT);
    const before = await sugarOnHand();

    // Never pushed: the till cannot tell how far off its clock is. Its first push is stored,
    // and the answers for its sales and layaways are lost on the way back.
    await shop.on(SKEWED);
    const sold = await sellCash(2);
    const { layaway: paidOff } = await createLayaway({ customer_id: CUSTOMER, items: [sugar(1)], deposit: 50, method: "cash" });
    const { layaway: cancelled } = await createLayaway({ customer_id: CUSTOMER, items: [sugar(2)], deposit: 50, method: "cash" });
    await shop.trySync(SKEWED, shop.tills[SKEWED].losing(LOST));
    expect(await currentDb().outbox.count()).toBeGreaterThan(0);

    // The other till acts on what the backend stored; then the skewed till sends it all again.
    await shop.sync(RIGHT);
    await shop.on(RIGHT);
    await voidSale(sold.id);
    await payLayaway(paidOff.id, { amount: 50, method: "cash" });
    await cancelLayaway(cancelled.id, { fee: 0, refund_method: "cash" });
    await shop.sync(RIGHT);
    await shop.sync(SKEWED);
    expect(await outcome(shop, [sold], [paidOff, cancelled])).toEqual({
      sales: ["void"],
      paidIn: [0],
      layaways: [{ status: "completed", sale: true }, { status: "cancelled", sale: false }],
    });

    // It has pushed now. In a page opened after its pull, it voids, takes back and cancels what
    // the other till made, and sends that without hearing the answers before it goes through.
    await shop.on(RIGHT);
    const voided = await sellCash(2);
    const returned = await sellCash(3);
    const { layaway: dropped } = await createLayaway({ customer_id: CUSTOMER, items: [sugar(2)], deposit: 100, method: "cash" });
    await shop.syncAll();
    await shop.on(SKEWED);
    await voidSale(voided.id);
    await recordReturn({ sale_id: returned.id, items: [sugar(1)], refund: 100, refund_method: "cash" });
    await cancelLayaway(dropped.id, { fee: 0, refund_method: "cash" });
    await shop.trySync(SKEWED, shop.tills[SKEWED].losing(LOST));
    await shop.syncAll();

    expect(await halfActs(shop.business)).toEqual([]);
    expect(await outcome(shop, [sold, voided, returned], [paidOff, cancelled, dropped])).toEqual({
      sales: ["void", "void", "open"],
      paidIn: [0, 0, 300],
      layaways: [{ status: "completed", sale: true }, { status: "cancelled", sale: false }, { status: "cancelled", sale: false }],
    });
    expect((await backendRows(shop.business, "returns")).filter((r) => r.sale_id === returned.id && r.deleted_at == null)).toHaveLength(1);
    await expectEveryTillAsBackend(shop);
    await shop.on(RIGHT);
    // The paid-off layaway's goods and the returned bag's sale are all that left the shelf.
    expect(await sugarOnHand()).toBe(before - 1 - 2);
  });

  it("an act made in the very millisecond of the copy it changes is later than that copy", async () => {
    // The other till pulls the sale once its clock has passed the sale's stamp: a page opened
    // later keeps nothing of that stamp but the copy itself.
    const shop = await shopWithTills([0, 0], owner);
    const SELLER = 0;
    const VOIDER = 1;
    await shop.on(SELLER);
    const sale = await sellCash(2);
    const stamp = (await currentDb().sales.get(sale.id))!.updated_at;
    await shop.trySync(SELLER, shop.tills[SELLER].losing(LOST));
    await shop.sync(VOIDER);
    await shop.on(VOIDER);
    vi.setSystemTime(stamp);
    await voidSale(sale.id);
    expect((await currentDb().sales.get(sale.id))!.updated_at).toBeGreaterThan(stamp);
    await shop.sync(VOIDER);
    // The seller sends its copy again, unchanged: it is older than the void.
    await shop.sync(SELLER);
    await shop.syncAll();
    expect(await outcome(shop, [sale], [])).toEqual({ sales: ["void"], paidIn: [0], layaways: [] });
    expect(await halfActs(shop.business)).toEqual([]);
    await expectEveryTillAsBackend(shop);
  });

  it("a sale made after a pull of a count is after the count, on a till whose clock is fast and measured", async () => {
    // The count is stamped by a till 10 s fast that never pushed; the seller, 20 s fast and
    // measured, reads its own clock 20 s back, so the count's stamp lies ahead of that clock.
    const shop = await shopWithTills([0, { offset: 20_000, measured: true }, { offset: 10_000, measured: false }], owner);
    const SELLER = 1;
    const COUNTER = 2;
    await shop.on(RIGHT);
    const before = await sugarOnHand();
    const id = await createStocktake("Shelf", { kind: "all" });
    await shop.syncAll();
    await shop.on(COUNTER);
    await recordCount(id, SUGAR, before - 7);
    await shop.sync(COUNTER);
    await shop.sync(SELLER);
    await shop.on(SELLER);
    await sellCash(2);
    await shop.syncAll();
    await shop.on(RIGHT);
    await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
    await shop.syncAll();
    await shop.on(RIGHT);
    expect(await sugarOnHand()).toBe(before - 7 - 2);
    await expectEveryTillAsBackend(shop);
  });

  it("a till beyond the allowance that never pushed voids a sale of a till a few minutes fast: the void stands, its payment gone", async () => {
    // The sale's stamp lies ahead of the backend's clock, within what it believes; the void's
    // lies beyond, and is brought down, yet after the sale it voids.
    const shop = await shopWithTills([0, { offset: 4 * MINUTE, measured: false }, { offset: 30 * MINUTE, measured: false }], owner);
    const SELLER = 1;
    const VOIDER = 2;
    await shop.on(SELLER);
    const sale = await sellCash(2);
    await shop.sync(SELLER);
    await shop.sync(VOIDER);
    await shop.on(VOIDER);
    await voidSale(sale.id);
    await shop.syncAll();
    expect(await outcome(shop, [sale], [])).toEqual({ sales: ["void"], paidIn: [0], layaways: [] });
    expect(await halfActs(shop.business)).toEqual([]);
    await expectEveryTillAsBackend(shop);
  });
});
