// The shop of the Today screen's browser test, served beside the built interface, written
// through the real actions: yesterday a sale of 100; today a cash sale of 120, a credit sale of
// 200 to Baraka that fell due yesterday, the return of one soda (60 back in cash) and an
// expense. Soda runs low. ?role=helper makes the device a helper's.
import { currentDb, setMeta } from "../../data/db";
import { saveCustomer } from "../../lib/customers/records";
import { saveExpense } from "../../lib/expenses/records";
import { saveProduct } from "../../lib/products/records";
import { makeSale, recordReturn } from "../../lib/selling";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    todaySeeded?: string;
  }
}

const DAY = 86_400_000;
const product = (name: string, price: number, low: number) => ({
  name, barcode: "", base_unit: "pc", sell_price: price, cost_price: price / 2, low_stock_level: low, track_stock: true,
  units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
});
const line = (id: string, name: string, qty: number, price: number) => ({ product_id: id, name, unit: "pc", factor: 1, qty, price, line_total: qty * price });

async function record(): Promise<void> {
  await setMeta("user_name", "Amani");
  const soda = await saveProduct(product("Soda", 60, 5) as never, null, 3);
  const bread = await saveProduct(product("Bread", 50, 0) as never, null, 100);
  const baraka = await saveCustomer({ name: "Baraka", phone: "0712000111", notes: "" });
  // Yesterday's sale: made now, then moved to midday yesterday as a sale made then would be.
  const old = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line(bread, "Bread", 2, 50)], paid: 100, method: "cash" });
  const noon = new Date();
  noon.setHours(12, 0, 0, 0);
  await currentDb().sales.update(old.id, { sold_at: noon.getTime() - DAY });
  await currentDb().payments.where("sale_id").equals(old.id).modify({ paid_at: noon.getTime() - DAY });
  const cash = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line(soda, "Soda", 2, 60)], paid: 120, method: "cash" });
  await makeSale({ kind: "sale", customer_id: baraka, customer_name: "Baraka", items: [line(bread, "Bread", 4, 50)], paid: 0, method: "cash", due_date: Date.now() - DAY });
  await recordReturn({ sale_id: cash.id, items: [line(soda, "Soda", 1, 60)], refund: 60, refund_method: "cash" });
  await saveExpense({ category: "transport", amount: 100, method: "cash" });
}

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness();
  if (made) await record();
  await setMeta("role", new URLSearchParams(location.search).get("role") === "helper" ? "helper" : "owner");
  return business.id;
}

seed().then(
  (id) => (window.todaySeeded = id),
  (error) => (window.todaySeeded = `failed: ${error}`),
);
