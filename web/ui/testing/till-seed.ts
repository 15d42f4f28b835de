// The till benchmark's shop, served beside the built interface: three named products and
// ?products= bulk ones ("Item 00001"… with barcodes 900000001…), one customer, and a busy year
// of history (?history= scales it, 0 for none). The page also times, with the same data
// modules built for production, what the till's work is set beside: the indexed barcode
// lookup, makeSale of a one-line cash sale, and bare getAll reads of the products and sales.
import { currentDb } from "../../data/db";
import { makeSale } from "../../lib/selling";
import { seedBusiness } from "./seed-business";
import { seedBusyYearInto, type BusyYear } from "./busy-year";

declare global {
  interface Window {
    tillSeeded?: { history: BusyYear | null } | string;
    tillFloor?: (codes: string[], tries: number) => Promise<{ lookup: number; write: number }>;
    bareReads?: () => Promise<{ salesMs: number; productsMs: number }>;
  }
}

const params = new URLSearchParams(location.search);

async function seed(): Promise<{ history: BusyYear | null }> {
  const { business: b, made } = await seedBusiness();
  if (!made) return { history: null };
  const d = currentDb();
  const now = Date.now();
  const base = (id: string) => ({ id, business_id: b.id, created_at: now, updated_at: now, deleted_at: null });
  const product = (id: string, name: string, price: number, barcode: string, category = "") => ({
    ...base(id), name, barcode, base_unit: "pc", sell_price: price, cost_price: price / 2, low_stock_level: 0,
    track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category,
  });
  const rows = [product("p-soda", "Soda", 60, "6001001", "Drinks"), product("p-bread", "Bread", 65, "7001001", "Food"), product("p-sugar", "Sugar", 150, "", "Food")];
  const bulk = Number(params.get("products") ?? 20_000) - 3;
  for (let i = 1; i <= bulk; i++) {
    const n = String(i).padStart(5, "0");
    rows.push(product(`p-bulk-${n}`, `Item ${n}`, 10 + (i % 90), String(900000000 + i), `Cat ${i % 12}`));
  }
  await d.products.bulkPut(rows);
  await d.stock_movements.bulkPut(
    rows.slice(0, 3).map((p) => ({ ...base(`m-${p.id}`), product_id: p.id, qty: 20, reason: "opening", ref_id: "", note: "", moved_at: now, expires_at: null, batch: "", created_by: "" })),
  );
  await d.customers.put({ ...base("c-achieng"), name: "Achieng", phone: "0712345678", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
  const scale = Number(params.get("history") ?? 1);
  const history = scale > 0 ? await seedBusyYearInto(d, b.id, scale) : null;
  await d.outbox.clear();
  return { history };
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

window.tillFloor = async (codes, tries) => {
  const d = currentDb();
  const lookupMs: number[] = [];
  for (let i = 0; i < tries; i++) {
    const t0 = performance.now();
    await d.products.where("barcode").equals(codes[i]).first();
    lookupMs.push(performance.now() - t0);
  }
  const writeMs: number[] = [];
  for (let i = 0; i < tries; i++) {
    const p = await d.products.where("barcode").equals(codes[tries + i]).first();
    if (!p) throw new Error(`no product ${codes[tries + i]}`);
    const line = { product_id: p.id, name: String(p.name), unit: "pc", factor: 1, qty: 1, price: Number(p.sell_price), line_total: Number(p.sell_price) };
    const t0 = performance.now();
    await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line], paid: line.price, method: "cash" });
    writeMs.push(performance.now() - t0);
  }
  return { lookup: median(lookupMs), write: median(writeMs) };
};

window.bareReads = async () => {
  const d = currentDb();
  await d.open();
  const idb = d.backendDB() as IDBDatabase;
  const time = (store: string) =>
    new Promise<number>((resolve, reject) => {
      const t = performance.now();
      const req = idb.transaction(store, "readonly").objectStore(store).getAll();
      req.onsuccess = () => resolve(performance.now() - t);
      req.onerror = () => reject(req.error);
    });
  return { salesMs: await time("sales"), productsMs: await time("products") };
};

seed().then(
  (r) => (window.tillSeeded = r),
  (error) => (window.tillSeeded = `failed: ${error}`),
);
