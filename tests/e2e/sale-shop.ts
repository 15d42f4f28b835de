// A seeded shop for the till's browser tests and its benchmark: the data layer is driven in the
// page through the data harness of the built interface, then the application opens on the same origin.
import type { BrowserContext, Page } from "playwright-core";

export interface ShopSeed {
  role?: "owner" | "helper";
  /** Extra products beyond the three named ones, named "Item 00001"… with barcodes 900000001…. */
  bulk?: number;
  creditLimit?: number | null;
}

export interface SeededShop {
  businessId: string;
  customerId: string;
  products: Record<"soda" | "bread" | "sugar", string>;
}

/** A fresh shop on this origin: business, three products with stock, one customer. */
export async function seedShop(context: BrowserContext, origin: string, seed: ShopSeed = {}): Promise<{ page: Page; shop: SeededShop }> {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e));
  await page.goto(`${origin}/data/testing/harness.html`);
  await page.waitForFunction(() => window.tellimoroDataReady === true);
  const shop = await page.evaluate(async (s) => {
    localStorage.setItem("pembrix.language", "en");
    const { business, db } = window.tellimoroData;
    const d = db.currentDb();
    for (const t of d.tables) await t.clear();
    const b = await business.createBusiness({
      name: "Duka la Amani", phone: "", industry: "retail", language: "en",
      owner: { name: "Amani", whatsapp: "254711000222", email: "" }, country: "KE",
    });
    // A shop already in use: its welcome tour seen here and its guided set-up closed.
    await d.businesses.update(b.id, { settings: { ...b.settings, onboarding: { guided: true } } });
    await db.setMeta("guide_seen", [b.id]);
    if (s.role === "helper") await db.setMeta("role", "helper");
    const now = Date.now();
    const base = (id: string) => ({ id, business_id: b.id, created_at: now, updated_at: now, deleted_at: null });
    const product = (id: string, name: string, price: number, barcode: string, category = "") => ({
      ...base(id), name, barcode, base_unit: "pc", sell_price: price, cost_price: price / 2, low_stock_level: 0,
      track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category,
    });
    const rows = [
      product("p-soda", "Soda", 60, "6001001", "Drinks"),
      product("p-bread", "Bread", 65, "7001001", "Food"),
      product("p-sugar", "Sugar", 150, "", "Food"),
    ];
    for (let i = 1; i <= (s.bulk ?? 0); i++) {
      const n = String(i).padStart(5, "0");
      rows.push(product(`p-bulk-${n}`, `Item ${n}`, 10 + (i % 90), String(900000000 + i), `Cat ${i % 12}`));
    }
    await d.products.bulkPut(rows);
    await d.stock_movements.bulkPut(
      rows.slice(0, 3).map((p) => ({
        ...base(`m-${p.id}`), product_id: p.id, qty: 20, reason: "opening", ref_id: "", note: "", moved_at: now,
        expires_at: null, batch: "", created_by: "",
      })),
    );
    await d.customers.put({
      ...base("c-achieng"), name: "Achieng", phone: "0712345678", email: "", notes: "", custom: {}, price_level: "",
      credit_limit: s.creditLimit === undefined ? null : s.creditLimit,
    });
    await d.outbox.clear();
    return { businessId: b.id, customerId: "c-achieng", products: { soda: "p-soda", bread: "p-bread", sugar: "p-sugar" } };
  }, seed);
  return { page, shop };
}

/**
 * A keyboard-wedge scanner: the code's key presses and Enter in one burst where the focus is.
 * They are dispatched in the page, since presses sent one by one from here can arrive further
 * apart than a scanner's on a busy machine. Dispatched presses type nothing into a field.
 */
export async function wedgeScan(page: Page, code: string): Promise<void> {
  await page.evaluate((keys) => {
    const target = document.activeElement ?? document.body;
    // Stamped 2 ms apart, as a scanner sends them, so that a busy machine pausing this script
    // between two keys does not make the burst look like typing.
    const start = performance.now();
    keys.forEach((key, i) => {
      const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
      Object.defineProperty(event, "timeStamp", { value: start + i * 2 });
      target.dispatchEvent(event);
    });
  }, [...code, "Enter"]);
}

/**
 * What the shop database holds, read in the page through the application's own modules (imported by
 * a function made in the page, since the test runner rewrites an `import()` written here).
 */
export async function readShop(page: Page): Promise<{
  sales: Record<string, any>[];
  movements: Record<string, any>[];
  payments: Record<string, any>[];
  outbox: string[];
}> {
  return page.evaluate(async () => {
    const path = "/__modules/data/db.js";
    const db = await (new Function("p", "return import(p)") as (p: string) => Promise<any>)(path);
    const d = db.currentDb();
    return {
      sales: await d.sales.toArray(),
      movements: (await d.stock_movements.toArray()).filter((m: { reason: string }) => m.reason !== "opening"),
      payments: await d.payments.toArray(),
      outbox: (await d.outbox.orderBy("seq").toArray()).map((r: { table: string; record_id: string }) => `${r.table}:${r.record_id}`),
    };
  });
}
