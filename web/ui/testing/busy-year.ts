// A shop's busy year written beside its products, as a first sync would store it: 5,000
// customers, 100,000 sales, 150,000 payments and 100,000 stock movements (scaled by `scale`).
// Shared by the benchmarks that run on the dev server and those beside the built interface.
import type { ShopDatabase } from "../../data/db";

export const BUSY_YEAR = { customers: 5_000, sales: 100_000, payments: 150_000, movements: 100_000 };

export type BusyYear = typeof BUSY_YEAR;

export async function seedBusyYearInto(d: ShopDatabase, businessId: string, scale = 1): Promise<BusyYear> {
  const n = Object.fromEntries(Object.entries(BUSY_YEAR).map(([k, v]) => [k, Math.round(v * scale)])) as BusyYear;
  const products = (await d.products.toCollection().primaryKeys()) as string[];
  const year = 365 * 86_400_000;
  const start = Date.now() - year;
  let seed = 7;
  const random = () => (seed = (seed * 1_103_515_245 + 12_345) % 2_147_483_648) / 2_147_483_648;
  const pick = (k: number) => Math.floor(random() * k);
  const id = (p: string, i: number) => `${p}${String(i).padStart(8, "0")}-4a1b-9c2d-${(i * 7919).toString(16).padStart(12, "0")}`;
  const base = (rid: string, at: number) => ({ id: rid, business_id: businessId, created_at: at, updated_at: at, deleted_at: null });
  const put = async (table: string, rows: unknown[]) => {
    for (let i = 0; i < rows.length; i += 5000) await d.table(table).bulkPut(rows.slice(i, i + 5000));
  };
  const customers = [];
  for (let i = 0; i < n.customers; i++)
    customers.push({ ...base(id("c", i), start), name: `Customer ${String(i).padStart(5, "0")}`, phone: `07${String(10_000_000 + i)}`, email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
  await put("customers", customers);
  const sales = [];
  const movements = [];
  for (let i = 0; i < n.sales; i++) {
    const at = start + Math.floor((i / n.sales) * year);
    const product = products[pick(products.length)];
    const qty = 1 + pick(4);
    const price = 50 + pick(500);
    const customer = random() < 0.4 ? id("c", pick(n.customers)) : null;
    sales.push({
      ...base(id("s", i), at), kind: "sale", number: `INV-AA${String(i).padStart(6, "0")}`, customer_id: customer, customer_name: customer ? "Customer" : "",
      items: [{ product_id: product, name: "Item", unit: "pc", factor: 1, qty, price, line_total: qty * price }],
      subtotal: qty * price, vat_rate: 0, vat_amount: 0, total: qty * price, due_date: null, notes: "", status: "open", sold_at: at, created_by: "Amani", receipt_token: "",
    });
    if (movements.length < n.movements) movements.push({ ...base(id("m", i), at), product_id: product, qty: -qty, reason: "sale", ref_id: id("s", i), note: "", moved_at: at, expires_at: null, batch: "", created_by: "" });
  }
  await put("sales", sales);
  const payments = [];
  for (let i = 0; i < n.payments; i++) {
    const sale = sales[i % sales.length];
    const onAccount = i >= sales.length;
    payments.push({
      ...base(id("p", i), sale.sold_at + 1), direction: "in", customer_id: onAccount ? id("c", pick(n.customers)) : sale.customer_id, supplier_id: null,
      sale_id: onAccount ? null : sale.id, purchase_id: null, layaway_id: null, amount: onAccount ? 50 + pick(2000) : random() < 0.8 ? sale.total : Math.floor(sale.total / 2),
      method: random() < 0.5 ? "cash" : "mpesa", reference: "", note: "", paid_at: sale.sold_at + 1, created_by: "Amani",
    });
  }
  await put("payments", payments);
  for (let i = movements.length; i < n.movements; i++) {
    const at = start + pick(year);
    movements.push({ ...base(id("m", i), at), product_id: products[pick(products.length)], qty: 24, reason: "purchase", ref_id: "", note: "", moved_at: at, expires_at: null, batch: "", created_by: "" });
  }
  await put("stock_movements", movements);
  await d.outbox.clear();
  return n;
}
