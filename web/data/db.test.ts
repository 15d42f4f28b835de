import Dexie from "dexie";
import { beforeEach, describe, expect, it } from "vitest";
import {
  clearCursors,
  counterValue,
  currentDb,
  currentShopDbName,
  documentNumber,
  getCursor,
  getDeviceCode,
  getMeta,
  listShopDbs,
  newToken,
  nextCounter,
  setCursor,
  setDeviceMeta,
  setMeta,
  shopDb,
  v1Stores,
  v2Stores,
} from "./db";
import { installMemoryStorage, type MemoryStorage } from "./testing/memory-storage";
import { resetDataForTests } from "./testing/reset";

let local: MemoryStorage;
let session: MemoryStorage;

beforeEach(async () => {
  await resetDataForTests();
  ({ local, session } = installMemoryStorage());
});

describe("schema at version 6", () => {
  it("has the 24 stores with their keys and indexes", async () => {
    const db = currentDb();
    await db.open();
    expect(db.verno).toBe(6);
    const idb = db.backendDB();
    const layout: Record<string, string> = {};
    const names = [...idb.objectStoreNames];
    const tx = idb.transaction(names, "readonly");
    for (const name of names) {
      const s = tx.objectStore(name);
      const key = `${String(s.keyPath)}${s.autoIncrement ? "++" : ""}`;
      layout[name] = [key, ...[...s.indexNames].sort()].join(" ");
    }
    expect(layout).toEqual({
      businesses: "id",
      customers: "id name",
      suppliers: "id name",
      products: "id barcode name",
      sales: "id customer_id sold_at",
      payments: "id customer_id purchase_id sale_id supplier_id",
      stock_movements: "id product_id ref_id",
      purchases: "id purchased_at supplier_id",
      expenses: "id spent_at",
      cash_ups: "id day",
      returns: "id customer_id sale_id",
      reminder_log: "id customer_id",
      deliveries: "id customer_id sale_id status",
      appointments: "id customer_id starts_at",
      production_runs: "id made_at product_id",
      layaways: "id customer_id status",
      gift_cards: "id code",
      stocktakes: "id status",
      stocktake_counts: "id product_id stocktake_id",
      activity_log: "id action at",
      mpesa_inbox: "id paid_at",
      etims_invoices: "id sale_id",
      outbox: "seq++",
      meta: "key",
    });
  });
});

describe("upgrades", () => {
  it("converts a version-1 database: customers to the record format, outbox emptied", async () => {
    const old = new Dexie("pembrix");
    old.version(1).stores(v1Stores);
    await old.table("customers").bulkPut([
      { id: "c1", name: "Wanjiru", createdAt: 1000, updatedAt: 2000 },
      { id: "c2", name: "Otieno", createdAt: 3000, updatedAt: 4000, deletedAt: 5000 },
    ]);
    await old.table("outbox").add({ table: "customers", recordId: "c1" });
    old.close();

    const db = currentDb();
    expect(await db.outbox.count()).toBe(0);
    expect(await db.customers.orderBy("id").toArray()).toEqual([
      { id: "c1", name: "Wanjiru", business_id: "", custom: {}, created_at: 1000, updated_at: 2000, deleted_at: null, price_level: "", credit_limit: null, email: "" },
      { id: "c2", name: "Otieno", business_id: "", custom: {}, created_at: 3000, updated_at: 4000, deleted_at: 5000, price_level: "", credit_limit: null, email: "" },
    ]);
  });

  it("gives version-2 rows their version-3 defaults only where missing or null", async () => {
    const old = new Dexie("pembrix");
    old.version(1).stores(v1Stores);
    old.version(2).stores(v2Stores);
    await old.table("products").bulkPut([
      { id: "p1", name: "Sugar" },
      { id: "p2", name: "Soap", category: "Cleaning", track_expiry: true, level_prices: null },
    ]);
    await old.table("businesses").put({ id: "b1", name: "Duka", settings: { country: "UG" } });
    await old.table("stock_movements").put({ id: "m1", product_id: "p1", qty: 3 });
    old.close();

    const db = currentDb();
    expect(await db.products.get("p1")).toMatchObject({ category: "", track_expiry: false, level_prices: {} });
    expect(await db.products.get("p2")).toMatchObject({ category: "Cleaning", track_expiry: true, level_prices: {} });
    expect(await db.businesses.get("b1")).toEqual({ id: "b1", name: "Duka", settings: { country: "UG" }, price_levels: [] });
    expect(await db.stock_movements.get("m1")).toMatchObject({ expires_at: null, batch: "" });
  });
});

describe("the device's shops", () => {
  const cases: { why: string; shops?: string; shop?: string; list: string[]; current: string }[] = [
    { why: "nothing stored", list: ["pembrix"], current: "pembrix" },
    {
      why: "junk, repeats and pembrix dropped",
      shops: JSON.stringify(["pembrix", "tellimoro-shop-b2", "tellimoro-shop-b2", 5, "other-db"]),
      shop: "tellimoro-shop-b2",
      list: ["pembrix", "tellimoro-shop-b2"],
      current: "tellimoro-shop-b2",
    },
    { why: "not an array", shops: '{"a":1}', shop: "tellimoro-shop-b2", list: ["pembrix"], current: "pembrix" },
    { why: "not JSON", shops: "[oops", list: ["pembrix"], current: "pembrix" },
    { why: "chosen shop not listed", shops: '["tellimoro-shop-b3"]', shop: "tellimoro-shop-b9", list: ["pembrix", "tellimoro-shop-b3"], current: "pembrix" },
  ];
  it.each(cases)("$why", ({ shops, shop, list, current }) => {
    if (shops !== undefined) local.setItem("tellimoro.shops", shops);
    if (shop !== undefined) local.setItem("tellimoro.shop", shop);
    expect(listShopDbs()).toEqual(list);
    expect(currentShopDbName()).toBe(current);
  });

  it("reads as pembrix alone when storage throws", () => {
    Object.defineProperty(globalThis, "localStorage", {
      configurable: true,
      get() {
        throw new Error("denied");
      },
    });
    expect(listShopDbs()).toEqual(["pembrix"]);
    expect(currentShopDbName()).toBe("pembrix");
  });

  it("opens the viewing copy while a viewing session is valid, and lists pembrix alone", () => {
    const started = Date.now() - 1000;
    local.setItem("tellimoro.shops", '["tellimoro-shop-b2"]');
    session.setItem(
      "tellimoro.view-as",
      JSON.stringify({ db: `tellimoro-view-${started}`, user_id: "u", business_id: "b", started_at: started }),
    );
    expect(currentDb().name).toBe(`tellimoro-view-${started}`);
    expect(listShopDbs()).toEqual(["pembrix"]);
  });
});

describe("device-wide meta", () => {
  it("removes pin from every shop that has a business, leaving an empty database alone", async () => {
    local.setItem("tellimoro.shops", JSON.stringify(["tellimoro-shop-b2", "tellimoro-shop-b3"]));
    await setMeta("pin", "current");
    const b2 = shopDb("tellimoro-shop-b2");
    const b3 = shopDb("tellimoro-shop-b3");
    await setMeta("business_id", "b2", b2);
    await setMeta("pin", "two", b2);
    await setMeta("pin", "three", b3);
    await setDeviceMeta("pin", undefined);
    expect(await getMeta("pin")).toBeUndefined();
    expect(await getMeta("pin", b2)).toBeUndefined();
    expect(await getMeta("pin", b3)).toBe("three");
    await setDeviceMeta("printer", { via: "web" });
    expect(await getMeta("printer", b2)).toEqual({ via: "web" });
    expect(await getMeta("printer", b3)).toBeUndefined();
  });
});

describe("counters and document numbers", () => {
  it("counts from 1 and restarts a counter that is not a number", async () => {
    expect(await nextCounter("sale")).toBe(1);
    expect(await nextCounter("sale")).toBe(2);
    await setMeta("counter:sale", "7");
    expect(await counterValue("sale")).toBe(0);
    expect(await nextCounter("sale")).toBe(1);
  });

  it("numbers documents by kind and device code, never cutting digits", async () => {
    await setMeta("device_code", "AB");
    expect(await documentNumber("sale")).toBe("INV-AB0001");
    expect(await documentNumber("quote")).toBe("QUO-AB0001");
    await setMeta("counter:sale", 9999);
    expect(await documentNumber("sale")).toBe("INV-AB10000");
    await setMeta("counter:layaway", 12344);
    expect(await documentNumber("layaway")).toBe("L-AB12345");
    await setMeta("counter:opening", "7");
    expect(await documentNumber("opening")).toBe("OB-AB0001");
    expect(await documentNumber("purchase")).toBe("PUR-AB0001");
  });

  it("makes a device code once, from its alphabet", async () => {
    const code = await getDeviceCode();
    expect(code).toMatch(/^[ABCDEFGHJKLMNPQRSTUVWXYZ23456789]{2}$/);
    expect(await getDeviceCode()).toBe(code);
    expect(await getMeta("device_code")).toBe(code);
  });

  it("makes receipt tokens of 20 characters without look-alikes", () => {
    for (let i = 0; i < 200; i++) expect(newToken()).toMatch(/^[a-km-zA-HJ-NP-Z2-9]{20}$/);
  });
});

describe("pull cursors", () => {
  it("start at the epoch and are cleared together", async () => {
    expect(await getCursor("sales")).toBe("1970-01-01T00:00:00Z");
    await setCursor("sales", "2026-01-02T03:04:05.000006Z");
    await setMeta("cursorless", 1);
    expect(await getCursor("sales")).toBe("2026-01-02T03:04:05.000006Z");
    await clearCursors();
    expect(await getCursor("sales")).toBe("1970-01-01T00:00:00Z");
    expect(await getMeta("cursorless")).toBe(1);
  });
});
