// The device's shops without a backend: a new shop made from the open one, and the summaries
// of the list.
import { beforeEach, describe, expect, it } from "vitest";
import { currentDb, listShopDbs, setMeta, shopDb, shopDbName, SHOPS_KEY } from "../db";
import { installMemoryStorage } from "../testing/memory-storage";
import { resetDataForTests } from "../testing/reset";
import { addShop, listShops, ownedOtherShops } from "./shops";

const BIZ = "biz-1";

function product(id: string, extra: Record<string, unknown> = {}) {
  return { id, business_id: BIZ, created_at: 1, updated_at: 1, deleted_at: null, name: id, sell_price: 100, ...extra };
}

const business = {
  id: BIZ,
  created_at: 1,
  updated_at: 1,
  deleted_at: null,
  name: "Duka la Mama",
  phone: "0712000111",
  kra_pin: "P051234567X",
  address: "Tom Mboya St",
  receipt_footer: "Karibu tena",
  currency: "TZS",
  preset: "hardware",
  modules: { stock: true },
  customer_fields: [{ id: "f1", label: "Plot" }],
  vat_enabled: true,
  vat_rate: 18,
  price_levels: [{ id: "w", name: "Wholesale" }],
  settings: {
    country: "TZ",
    owner: { name: "Mama", whatsapp: "255712000111", email: "" },
    reminder_days: [0, 5],
    helpers: { u1: { name: "Juma" } },
    etims_on: true,
  },
};

let storage: ReturnType<typeof installMemoryStorage>;

beforeEach(async () => {
  await resetDataForTests();
  storage = installMemoryStorage();
  const db = currentDb();
  await db.businesses.put(business);
  await setMeta("business_id", BIZ);
  await setMeta("user_name", "Mama");
  await setMeta("device_code", "AB");
  await setMeta("printer", { name: "POS-58", width: 32 });
  await setMeta("counter:sale", 41);
});

describe("addShop", () => {
  it("copies the business, and the live products with new ids and re-pointed recipes, into a new database", async () => {
    const db = currentDb();
    await db.products.bulkPut([
      product("flour"),
      product("yeast"),
      product("old", { deleted_at: 5 }),
      product("bread", {
        recipe: {
          yield: 10,
          other_cost: 50,
          materials: [
            { product_id: "flour", name: "Flour", qty: 2 },
            { product_id: "yeast", name: "Yeast", qty: 0.1 },
            { product_id: "old", name: "Gone", qty: 1 },
          ],
        },
      }),
    ]);
    await db.stock_movements.put({ id: "m1", business_id: BIZ, created_at: 1, updated_at: 1, deleted_at: null, product_id: "flour", qty: 9 });

    const before = Date.now();
    const name = await addShop({ name: "  Duka la Pili ", address: " Moshi ", phone: "", copyProducts: true });
    const [, fresh] = listShopDbs();
    expect(fresh).toBe(name);
    const other = shopDb(name);
    const [biz] = await other.businesses.toArray();
    expect(name).toBe(shopDbName(biz.id));
    expect(biz.id).not.toBe(BIZ);
    expect(biz).toMatchObject({
      name: "Duka la Pili",
      address: "Moshi",
      phone: "0712000111",
      kra_pin: "P051234567X",
      receipt_footer: "Karibu tena",
      currency: "TZS",
      preset: "hardware",
      vat_rate: 18,
      price_levels: [{ id: "w", name: "Wholesale" }],
      customer_fields: [{ id: "f1", label: "Plot" }],
      deleted_at: null,
    });
    // Only the owner, the reminder days and the guided start; the shop's country stays.
    expect(biz.settings).toEqual({
      owner: business.settings.owner,
      reminder_days: [0, 5],
      onboarding: { guided: true },
      country: "TZ",
    });
    expect(biz.created_at).toBeGreaterThanOrEqual(before);
    expect(biz.updated_at).toBe(biz.created_at);

    const products = await other.products.toArray();
    expect(products.map((p) => p.name).sort()).toEqual(["bread", "flour", "yeast"]);
    const byName = Object.fromEntries(products.map((p) => [p.name, p]));
    for (const p of products) {
      expect(["flour", "yeast", "bread", "old"]).not.toContain(p.id);
      expect(p).toMatchObject({ business_id: biz.id, created_at: biz.created_at, updated_at: biz.created_at });
    }
    expect(byName.bread.recipe).toEqual({
      yield: 10,
      other_cost: 50,
      materials: [
        { product_id: byName.flour.id, name: "Flour", qty: 2 },
        { product_id: byName.yeast.id, name: "Yeast", qty: 0.1 },
      ],
    });
    expect(await other.stock_movements.count()).toBe(0);

    const outbox = await other.outbox.toArray();
    expect(outbox[0]).toMatchObject({ table: "businesses", record_id: biz.id });
    expect(outbox.slice(1).map((r) => `${r.table}:${r.record_id}`).sort()).toEqual(products.map((p) => `products:${p.id}`).sort());
    expect(new Set(outbox.map((r) => r.at))).toEqual(new Set([biz.created_at]));

    const meta = Object.fromEntries((await other.meta.toArray()).map((e) => [e.key, e.value]));
    // The device's own keys come along; the shop's counters and cursors do not.
    expect(meta).toEqual({
      business_id: biz.id,
      role: "owner",
      guide_seen: [biz.id],
      user_name: "Mama",
      device_code: "AB",
      printer: { name: "POS-58", width: 32 },
    });
    // The open shop is untouched.
    expect(await currentDb().products.count()).toBe(4);
  });

  it("without the copy, the new shop holds its business alone, and the phone when given", async () => {
    await currentDb().products.put(product("flour"));
    const name = await addShop({ name: "Kiosk", address: "", phone: " 0700 111 222 ", copyProducts: false });
    const other = shopDb(name);
    expect(await other.products.count()).toBe(0);
    expect((await other.businesses.toArray())[0].phone).toBe("0700 111 222");
    expect(await other.outbox.count()).toBe(1);
  });

  it("a shop without a country of its own takes the country the device is in", async () => {
    await currentDb().businesses.put({ ...business, settings: {} });
    storage.local.setItem("pembrix.country", "UG");
    const other = shopDb(await addShop({ name: "Kiosk", address: "", phone: "", copyProducts: false }));
    expect((await other.businesses.toArray())[0].settings).toEqual({ onboarding: { guided: true }, country: "UG" });
  });

  it.each([
    { why: "a helper", prepare: () => setMeta("role", "helper"), message: "Only the owner can" },
    { why: "no business", prepare: () => setMeta("business_id", ""), message: "No business has been set up on this phone" },
  ])("refuses $why and creates nothing", async ({ prepare, message }) => {
    await prepare();
    await expect(addShop({ name: "X", address: "", phone: "", copyProducts: true })).rejects.toThrow(message);
    expect(listShopDbs()).toEqual(["pembrix"]);
  });
});

describe("listShops", () => {
  it("sums today's real sales, counts waiting changes, and leaves out databases without a business", async () => {
    const midnight = new Date();
    midnight.setHours(0, 0, 0, 0);
    const sale = (id: string, extra: Record<string, unknown>) => ({
      id, business_id: BIZ, created_at: 1, updated_at: 1, deleted_at: null, kind: "sale", status: "open", total: 100.105,
      sold_at: midnight.getTime() + 60_000, items: [{ product_id: "p", name: "Soap", qty: 1, price: 100 }], ...extra,
    });
    await currentDb().sales.bulkPut([
      sale("s1", {}),
      sale("s2", { total: 50.2 }),
      sale("yesterday", { sold_at: midnight.getTime() - 1 }),
      sale("void", { status: "void" }),
      sale("quote", { kind: "quote" }),
      sale("card", { items: [{ product_id: null, name: "Gift card AB12CD34", qty: 1, price: 500 }] }),
    ]);
    const helperShop = await addShop({ name: "Tawi", address: "Arusha", phone: "", copyProducts: false });
    await setMeta("role", "helper", shopDb(helperShop));
    await setMeta("last_synced_at", 12345, shopDb(helperShop));
    // An interrupted download: listed on the device, but no business in it.
    storage.local.setItem(SHOPS_KEY, JSON.stringify([helperShop, shopDbName("half")]));
    await currentDb().outbox.bulkAdd([
      { table: "sales", record_id: "s1", at: 1 },
      { table: "sales", record_id: "s2", at: 1 },
    ]);

    const shops = await listShops();
    expect(shops.map((s) => s.db)).toEqual(["pembrix", helperShop]);
    expect(shops[0]).toEqual({
      db: "pembrix",
      business_id: BIZ,
      name: "Duka la Mama",
      address: "Tom Mboya St",
      role: "owner",
      open: true,
      waiting: 2,
      today: { total: 150.31, count: 2 },
      currency: "TZS",
      synced_at: 0,
    });
    expect(shops[1]).toMatchObject({ name: "Tawi", address: "Arusha", role: "helper", open: false, waiting: 1, today: { total: 0, count: 0 }, synced_at: 12345 });
    // A shop run as a helper is no target for moving stock.
    expect(await ownedOtherShops()).toEqual([]);
  });
});
