// A shop whose day holds a customer's sale and payment and an expense, made through the real
// actions, beside rows as an older backend let them in and the device pulled them: a sale
// dated 1e20, a sale and a payment of "Infinity" (as the backend writes a non-finite amount),
// an expense of NaN and one spent at 1e20, an activity entry in the far future. Served beside
// the built interface.
import { currentDb, newId, setMeta } from "../../data/db";
import { saveCustomer } from "../../lib/customers/records";
import { saveExpense } from "../../lib/expenses/records";
import { makeSale } from "../../lib/selling";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    badValuesSeeded?: string;
  }
}

const FAR = 1e20;

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness();
  if (!made) return business.id;
  await setMeta("user_name", "Amani");
  const customer = await saveCustomer({ name: "Achieng", phone: "" } as never);
  const line = { product_id: null, name: "Sugar", unit: "kg", factor: 1, qty: 2, price: 250, line_total: 500 };
  const sale = await makeSale({ kind: "sale", customer_id: customer, customer_name: "Achieng", items: [line], paid: 500, method: "cash" });
  await saveExpense({ category: "transport", amount: 150, method: "cash", note: "boda" });

  const now = Date.now();
  const base = () => ({ id: newId(), business_id: business.id, created_at: now, updated_at: now, deleted_at: null });
  const pulled = { ...sale, customer_id: customer, customer_name: "Achieng", created_by: "Juma" };
  const db = currentDb();
  await db.sales.bulkPut([
    { ...pulled, ...base(), number: "INV-OLD0001", sold_at: FAR },
    { ...pulled, ...base(), number: "INV-OLD0002", total: "Infinity", subtotal: "Infinity" },
  ] as never);
  await db.payments.put({ ...base(), direction: "in", customer_id: customer, supplier_id: null, sale_id: null, purchase_id: null, amount: "Infinity", method: "cash", reference: "", note: "", paid_at: now, created_by: "Juma" } as never);
  await db.expenses.bulkPut([
    { ...base(), category: "rent", amount: "NaN", method: "cash", note: "old rent", spent_at: now, created_by: "Juma" },
    { ...base(), category: "power", amount: 300, method: "cash", note: "old power", spent_at: FAR, created_by: "Juma" },
  ] as never);
  await db.activity_log.put({ ...base(), action: "discount", target_type: "sale", target_id: sale.id, summary: "Discount far ahead", details: { amount: 1e300, spent_at: FAR }, at: FAR, created_by: "Juma" } as never);
  return business.id;
}

seed().then(
  (id) => (window.badValuesSeeded = id),
  (error) => (window.badValuesSeeded = `failed: ${error}`),
);
