// The shop of the customer pages' browser tests, served beside the built interface: two products
// in stock and the customer Achieng. With ?busy=1 a busy year instead (5,000 customers, 20,000
// products, 100,000 sales, 150,000 payments; fewer with ?customers=, ?products=, ?sales=,
// ?payments=), after which the page times the indexed lookups that the customer search and a
// customer's page stand for, for the benchmark to set beside the screens.
import { seedBusiness } from "./seed-business";
import { currentDb } from "../../data/db";

declare global {
  interface Window {
    customersSeeded?: { floor: { search: number[]; page: number[] } } | string;
  }
}

const params = new URLSearchParams(location.search);
const count = (key: string, fallback: number) => Number(params.get(key) ?? fallback);
const FIRST = ["Amina", "Baraka", "Chebet", "Daudi", "Esther", "Faraji", "Grace", "Hassan", "Imani", "Juma"];

type Base = { id: string; business_id: string; created_at: number; updated_at: number; deleted_at: null };

async function small(base: (id: string, t?: number) => Base): Promise<void> {
  const d = currentDb();
  const now = Date.now();
  const product = (id: string, name: string, price: number, barcode: string) => ({
    ...base(id), name, barcode, base_unit: "pc", sell_price: price, cost_price: price / 2, low_stock_level: 0,
    track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
  });
  await d.products.bulkPut([product("p-soda", "Soda", 60, "6001001"), product("p-bread", "Bread", 65, "7001001")]);
  await d.stock_movements.bulkPut(
    ["p-soda", "p-bread"].map((id) => ({ ...base(`m-${id}`), product_id: id, qty: 20, reason: "opening", ref_id: "", note: "", moved_at: now, expires_at: null, batch: "", created_by: "" })),
  );
  await d.customers.put({ ...base("c-achieng"), name: "Achieng", phone: "0712345678", email: "achieng@duka.ke", notes: "Stall 4, Gikomba", custom: {}, price_level: "", credit_limit: null });
}

async function busy(base: (id: string, t?: number) => Base): Promise<void> {
  const d = currentDb();
  const now = Date.now();
  const customers = count("customers", 5_000);
  const rows = [];
  for (let i = 0; i < customers; i++)
    rows.push({ ...base(`c-${i}`), name: `${FIRST[i % 10]} ${i}`, phone: `07${String(10_000_000 + i * 37).slice(0, 8)}`, email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
  await d.customers.bulkPut(rows);
  const products = [];
  for (let i = 1; i <= count("products", 20_000); i++)
    products.push({
      ...base(`p-${i}`), name: `Item ${String(i).padStart(5, "0")}`, barcode: String(900_000_000 + i), base_unit: "pc", sell_price: 10 + (i % 90), cost_price: 5,
      low_stock_level: 0, track_stock: false, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
    });
  await d.products.bulkPut(products);
  const sales = count("sales", 100_000);
  const customerOf = (i: number) => (i % 3 === 0 ? null : `c-${i % customers}`);
  for (let start = 0; start < sales; start += 10_000) {
    const batch = [];
    for (let i = start; i < Math.min(sales, start + 10_000); i++) {
      const c = customerOf(i);
      const t = now - i * 60_000;
      batch.push({
        ...base(`s-${i}`, t), number: `INV-AA${String(i).padStart(6, "0")}`, kind: "sale", status: "open", customer_id: c, customer_name: c ?? "",
        items: [{ product_id: "p-1", name: "Item 00001", unit: "pc", factor: 1, qty: 1, price: 110, line_total: 110 }],
        subtotal: 110, discount: 0, vat_rate: 0, vat_amount: 0, total: 110, due_date: null, sold_at: t, notes: "", receipt_token: "", created_by: "",
      });
    }
    await d.sales.bulkPut(batch);
  }
  // A payment with most sales, and the rest on account, as in the busy-year benchmarks.
  const payments = count("payments", 150_000);
  for (let start = 0; start < payments; start += 10_000) {
    const batch = [];
    for (let i = start; i < Math.min(payments, start + 10_000); i++) {
      const s = i % sales;
      const onAccount = i >= sales;
      const t = now - s * 60_000 + 1;
      batch.push({
        ...base(`pay-${i}`, t), direction: "in", customer_id: onAccount ? `c-${i % customers}` : customerOf(s), supplier_id: null, sale_id: onAccount ? null : `s-${s}`,
        purchase_id: null, layaway_id: null, amount: onAccount ? 50 : i % 5 === 0 ? 55 : 110, method: i % 2 ? "cash" : "mpesa", reference: "", note: "", paid_at: t, created_by: "",
      });
    }
    await d.payments.bulkPut(batch);
  }
}

// What database-backed screens would read: customers by name prefix for a keystroke, and for a
// customer's page the record and that customer's sales, payments and returns by index.
async function searchLookup(text: string): Promise<void> {
  await currentDb().customers.where("name").startsWithIgnoreCase(text).limit(40).toArray();
}

async function pageLookup(id: string): Promise<void> {
  const d = currentDb();
  await Promise.all([
    d.customers.get(id),
    d.sales.where("customer_id").equals(id).toArray(),
    d.payments.where("customer_id").equals(id).toArray(),
    d.returns.where("customer_id").equals(id).toArray(),
  ]);
}

async function run(): Promise<{ floor: { search: number[]; page: number[] } }> {
  const { business: b, made } = await seedBusiness();
  const base = (id: string, t = Date.now()) => ({ id, business_id: b.id, created_at: t, updated_at: t, deleted_at: null as null });
  if (made) {
    if (params.get("busy") === "1") await busy(base);
    else await small(base);
    await currentDb().outbox.clear();
  }
  const floor = { search: [] as number[], page: [] as number[] };
  for (const q of (params.get("queries") ?? "").split(",").filter(Boolean))
    for (let n = 1; n <= q.length; n++) {
      const t0 = performance.now();
      await searchLookup(q.slice(0, n));
      floor.search.push(performance.now() - t0);
    }
  for (const id of (params.get("pages") ?? "").split(",").filter(Boolean)) {
    const t0 = performance.now();
    await pageLookup(id);
    floor.page.push(performance.now() - t0);
  }
  return { floor };
}

run().then(
  (r) => (window.customersSeeded = r),
  (error) => (window.customersSeeded = `failed: ${error}`),
);
