// A busy year's shop for the desk search benchmark, served beside the built interface: 5,000
// customers, 20,000 products and 100,000 sales (fewer with ?customers=, ?products=, ?sales=).
// Once seeded it times the indexed lookups that the same typed queries would make, so that the
// benchmark can set the search beside them.
import { seedBusiness } from "./seed-business";
import { currentDb } from "../../data/db";

declare global {
  interface Window {
    busySeeded?: { floor: number[] } | string;
  }
}

const params = new URLSearchParams(location.search);
const count = (key: string, fallback: number) => Number(params.get(key) ?? fallback);
const FIRST = ["Amina", "Baraka", "Chebet", "Daudi", "Esther", "Faraji", "Grace", "Hassan", "Imani", "Juma"];

async function seed(): Promise<void> {
  const { business: b, made } = await seedBusiness("Duka Kubwa");
  if (!made) return;
  const d = currentDb();
  const now = Date.now();
  const base = (id: string, t: number) => ({ id, business_id: b.id, created_at: t, updated_at: t, deleted_at: null });
  const customers = count("customers", 5_000);
  const rows = [];
  for (let i = 0; i < customers; i++)
    rows.push({ ...base(`c-${i}`, now), name: `${FIRST[i % 10]} ${i}`, phone: `07${String(10_000_000 + i * 37).slice(0, 8)}`, email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
  await d.customers.bulkPut(rows);
  const products = [];
  for (let i = 1; i <= count("products", 20_000); i++)
    products.push({
      ...base(`p-${i}`, now), name: `Item ${String(i).padStart(5, "0")}`, barcode: String(900_000_000 + i), base_unit: "pc", sell_price: 10 + (i % 90), cost_price: 5,
      low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: `Cat ${i % 12}`,
    });
  await d.products.bulkPut(products);
  const sales = count("sales", 100_000);
  for (let start = 0; start < sales; start += 10_000) {
    const batch = [];
    for (let i = start; i < Math.min(sales, start + 10_000); i++) {
      const c = i % 3 === 0 ? null : i % customers;
      const t = now - i * 60_000;
      batch.push({
        ...base(`s-${i}`, t), number: `INV-AA${String(i).padStart(6, "0")}`, kind: "sale", status: "open", customer_id: c === null ? null : `c-${c}`,
        customer_name: c === null ? "" : `${FIRST[c % 10]} ${c}`, items: [{ product_id: "p-1", name: "Item 00001", unit: "pc", factor: 1, qty: 1, price: 11, line_total: 11 }],
        subtotal: 11, discount: 0, vat: 0, total: 11, sold_at: t, notes: "", receipt_token: "",
      });
    }
    await d.sales.bulkPut(batch);
  }
  await d.outbox.clear();
}

// What a database-backed search would read for one query: names by prefix, the barcode by
// value, and sales newest first through the time index until five match.
async function lookups(text: string): Promise<void> {
  const d = currentDb();
  await Promise.all([
    d.customers.where("name").startsWithIgnoreCase(text).limit(5).toArray(),
    d.products.where("name").startsWithIgnoreCase(text).limit(5).toArray(),
    d.products.where("barcode").equals(text).limit(5).toArray(),
    d.sales
      .orderBy("sold_at")
      .reverse()
      .filter((s) => `${s.number}\n${s.customer_name}`.toLowerCase().includes(text))
      .limit(5)
      .toArray(),
  ]);
}

async function run(): Promise<{ floor: number[] }> {
  await seed();
  const queries = (params.get("queries") ?? "").split(",").filter(Boolean);
  const floor: number[] = [];
  for (let round = 0; round < 3; round++)
    for (const q of queries)
      for (let n = 1; n <= q.length; n++) {
        const t0 = performance.now();
        await lookups(q.slice(0, n));
        floor.push(performance.now() - t0);
      }
  return { floor };
}

run().then(
  (r) => (window.busySeeded = r),
  (error) => (window.busySeeded = `failed: ${error}`),
);
