// A day at the till, each step through the real actions: two cash sales (300 and 120), an M-Pesa
// sale of 240, one soda of the first sale returned with 60 back in cash, 50 of transport paid in
// cash and 100 paid to a supplier in cash. Served beside the built interface.
import { setMeta } from "../../data/db";
import { saveExpense } from "../../lib/expenses/records";
import { saveProduct } from "../../lib/products/records";
import { saveSupplier } from "../../lib/purchasing";
import { makeSale, recordReturn, writePayment } from "../../lib/selling";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    cashUpSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness();
  if (!made) return business.id;
  await setMeta("user_name", "Amani");
  const soda = {
    name: "Soda", barcode: "", base_unit: "pc", sell_price: 60, cost_price: 30, low_stock_level: 0, track_stock: true,
    units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "Drinks",
  };
  const id = await saveProduct(soda as never, null, 50);
  const line = (qty: number) => ({ product_id: id, name: "Soda", unit: "pc", factor: 1, qty, price: 60, line_total: qty * 60 });
  const sell = (qty: number, method: string) => makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line(qty)], paid: qty * 60, method });
  const first = await sell(5, "cash");
  await sell(2, "cash");
  await sell(4, "mpesa");
  await recordReturn({ sale_id: first.id, items: [line(1)], refund: 60, refund_method: "cash" });
  await saveExpense({ category: "transport", amount: 50, method: "cash", note: "boda to the wholesaler" });
  const supplier = await saveSupplier({ name: "Kapa Wholesalers" });
  await writePayment({ direction: "out", supplier_id: supplier }, { amount: 100, method: "cash" });
  return business.id;
}

seed().then(
  (id) => (window.cashUpSeeded = id),
  (error) => (window.cashUpSeeded = `failed: ${error}`),
);
