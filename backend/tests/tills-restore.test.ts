// A till restored from a backup of its database: it pulls the sales it made after the backup
// and numbers on past them, through the project's writers and sync engine against the backend.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { currentDb, type ShopDatabase } from "../../web/data/db";
import { createLayaway, makeSale } from "../../web/lib/selling";
import { savePurchase } from "../../web/lib/purchasing/purchases";
import { backendRows, CUSTOMER, expectEveryTillAsBackend, shopWithTills, SUGAR, sugar, type Shop } from "./tills/shop";

let shop: Shop;

beforeAll(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  shop = await shopWithTills([0, 20_000]);
});
afterAll(() => vi.useRealTimers());

type Backup = Map<string, unknown[]>;

async function backUp(db: ShopDatabase): Promise<Backup> {
  const copy: Backup = new Map();
  for (const table of db.tables) copy.set(table.name, await table.toArray());
  return copy;
}

async function restore(db: ShopDatabase, copy: Backup): Promise<void> {
  await db.transaction("rw", db.tables, async () => {
    for (const table of db.tables) {
      await table.clear();
      await table.bulkPut(copy.get(table.name) ?? []);
    }
  });
}

const sell = async () => (await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(1)], paid: 100, method: "cash" })).number;
const setAside = async () => (await createLayaway({ customer_id: CUSTOMER, items: [sugar(1)], deposit: 50, method: "cash" })).layaway.number;
const buy = async () =>
  (await savePurchase({ supplier_id: null, supplier_name: "", reference: "", items: [{ product_id: SUGAR, name: "Sugar", unit: "kg", factor: 1, qty: 2, cost: 80, line_total: 160 }], notes: "", paid: 0, method: "cash" })).reference;

describe("a till restored from a backup", { timeout: 120_000 }, () => {
  it("never gives out a number it gave out after the backup", async () => {
    await shop.on(1);
    expect(await sell()).toBe("INV-T30001");
    await shop.sync(1);
    const backup = await backUp(currentDb());
    expect([await sell(), await sell(), await setAside(), await buy()]).toEqual(["INV-T30002", "INV-T30003", "L-T30001", "PUR-T30001"]);
    await shop.sync(1);

    // The phone is lost; a new one starts from the backup and pulls what the shop holds.
    await shop.on(1);
    await restore(currentDb(), backup);
    await shop.sync(1);
    expect([await sell(), await setAside(), await buy()]).toEqual(["INV-T30004", "L-T30002", "PUR-T30002"]);
    await shop.syncAll();
    const numbers = [...(await backendRows(shop.business, "sales")), ...(await backendRows(shop.business, "layaways"))].map((r) => r.number);
    expect(numbers.length).toBe(new Set(numbers).size);
    await expectEveryTillAsBackend(shop, "after the restore");
  });
});
