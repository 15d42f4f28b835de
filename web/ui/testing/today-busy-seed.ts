// The Today benchmark's shop, served beside the built interface: 20,000 products and a busy
// year (5,000 customers, 100,000 sales, 150,000 payments, 100,000 movements; ?scale= for less).
// `todaySale` makes a one-line cash sale through the real action and answers when it committed.
import { currentDb } from "../../data/db";
import { makeSale } from "../../lib/selling";
import { seedBusyYearInto } from "./busy-year";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    todayBusySeeded?: string;
    todaySale?: (price: number) => Promise<number>;
  }
}

const params = new URLSearchParams(location.search);

async function seed(): Promise<void> {
  const { business: b, made } = await seedBusiness("Duka Kubwa");
  if (!made) return;
  const d = currentDb();
  const now = Date.now();
  const rows = [];
  for (let i = 1; i <= 20_000; i++) {
    const n = String(i).padStart(5, "0");
    rows.push({
      id: `p-${n}`, business_id: b.id, created_at: now, updated_at: now, deleted_at: null, name: `Item ${n}`, barcode: String(900000000 + i), base_unit: "pc",
      sell_price: 10 + (i % 90), cost_price: 5, low_stock_level: i % 50 === 0 ? 5 : 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: `Cat ${i % 12}`,
    });
  }
  await d.products.bulkPut(rows);
  await seedBusyYearInto(d, b.id, Number(params.get("scale") ?? 1));
}

window.todaySale = async (price: number) => {
  await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [{ product_id: "p-00001", name: "Item 00001", unit: "pc", factor: 1, qty: 1, price, line_total: price }], paid: price, method: "cash" });
  return performance.timeOrigin + performance.now();
};

seed().then(
  () => (window.todayBusySeeded = "ok"),
  (error) => (window.todayBusySeeded = `failed: ${error}`),
);
