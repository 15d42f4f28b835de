// A month of a shop for the export's browser tests, each step through the real actions: names
// with commas, quotes and line breaks, a customer named like a formula, sales on credit and in
// cash, a cancelled sale, a return, a customer's payment, an expense, a purchase partly paid at
// once, a payment to the supplier and a cancelled payment. Served beside the built interface.
import { setMeta } from "../../data/db";
import { saveCustomer } from "../../lib/customers";
import { saveExpense } from "../../lib/expenses/records";
import { saveProduct } from "../../lib/products/records";
import { savePurchase, saveSupplier } from "../../lib/purchasing";
import { cancelPayment, makeSale, recordCustomerPayment, recordReturn, voidSale, writePayment } from "../../lib/selling";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    exportSeeded?: string;
  }
}

const product = (name: string, price: number, cost: number) => ({
  name, barcode: "", base_unit: "pc", sell_price: price, cost_price: cost, low_stock_level: 0, track_stock: true,
  units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "Food, dry",
});

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness("Duka la Amani");
  if (!made) return business.id;
  await setMeta("user_name", "Amani");
  const sugar = await saveProduct(product("Sugar 2kg", 150, 100) as never, null, 40);
  const salt = await saveProduct(product('Salt "Kensalt", fine', 40, 25) as never, null, 30);
  const line = (id: string, name: string, qty: number, price: number) => ({ product_id: id, name, unit: "pc", factor: 1, qty, price, line_total: qty * price });
  const pendo = await saveCustomer({ name: 'Mama "Pendo", Kisumu', phone: "0712345678", notes: "" });
  const otieno = await saveCustomer({ name: "Otieno\nJuma", phone: "", notes: "" });
  const formula = await saveCustomer({ name: "=1+1", phone: "", notes: "" });

  const credit = await makeSale({ kind: "sale", customer_id: pendo, customer_name: 'Mama "Pendo", Kisumu', items: [line(sugar, "Sugar 2kg", 2, 150), line(salt, 'Salt "Kensalt", fine', 3, 40)], paid: 100, method: "mpesa", reference: "QX12AB" });
  await makeSale({ kind: "sale", customer_id: formula, customer_name: "=1+1", items: [line(salt, 'Salt "Kensalt", fine', 1, 40)], paid: 40, method: "cash" });
  await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line(sugar, "Sugar 2kg", 1, 150)], paid: 150, method: "cash", served_by: "Wanjiru" });
  const cancelled = await makeSale({ kind: "sale", customer_id: otieno, customer_name: "Otieno\nJuma", items: [line(sugar, "Sugar 2kg", 5, 150)], paid: 0 });
  await voidSale(cancelled.id);
  await recordReturn({ sale_id: credit.id, items: [line(salt, 'Salt "Kensalt", fine', 1, 40)], refund: 0, refund_method: "cash", note: "torn, wet" });
  await recordCustomerPayment(pendo, { amount: 60, method: "bank", reference: "-REF 7" });
  const slip = await recordCustomerPayment(otieno, { amount: 10, method: "cash", reference: "" });
  await cancelPayment(slip.id, "typed by mistake");

  await saveExpense({ category: "transport", amount: 50, method: "cash", note: "boda, town\nand back" });
  const supplier = await saveSupplier({ name: "Kapa Wholesalers, Ltd" });
  await savePurchase({
    supplier_id: supplier, supplier_name: "Kapa Wholesalers, Ltd", reference: "", notes: "", paid: 500, method: "cash",
    items: [{ product_id: sugar, name: "Sugar 2kg", unit: "pc", factor: 1, qty: 10, cost: 100, line_total: 1000 }],
  });
  await writePayment({ direction: "out", supplier_id: supplier }, { amount: 200, method: "mpesa" });
  return business.id;
}

seed().then(
  (id) => (window.exportSeeded = id),
  (error) => (window.exportSeeded = `failed: ${error}`),
);
