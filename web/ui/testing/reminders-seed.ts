// The shop of the debt reminders' browser test, against the local backend the page was built
// for: an owner signed up with ?email=, and two customers whose credit sales fell due, Baraka
// three days ago and Zawadi today, all pushed so the server knows the shop.
import { signUp } from "../../data/account";
import { setMeta } from "../../data/db";
import { runSync } from "../../data/scheduler";
import { saveCustomer } from "../../lib/customers/records";
import { saveProduct } from "../../lib/products/records";
import { makeSale } from "../../lib/selling";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    remindersSeeded?: string;
  }
}

const DAY = 86_400_000;
const bread = { name: "Bread", barcode: "", base_unit: "pc", sell_price: 50, cost_price: 25, low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "" };

async function seed(): Promise<string> {
  const { business } = await seedBusiness("Duka la Deni");
  await setMeta("user_name", "Amani");
  if ((await signUp(new URLSearchParams(location.search).get("email") ?? "", "pass-word-123")) !== "signed-in") throw new Error("sign-up failed");
  const product = await saveProduct(bread as never, null, 100);
  const line = (qty: number) => [{ product_id: product, name: "Bread", unit: "pc", factor: 1, qty, price: 50, line_total: qty * 50 }];
  const baraka = await saveCustomer({ name: "Baraka", phone: "0712000111", notes: "" });
  const zawadi = await saveCustomer({ name: "Zawadi", phone: "0722000333", notes: "" });
  await makeSale({ kind: "sale", customer_id: baraka, customer_name: "Baraka", items: line(6), paid: 0, method: "cash", due_date: Date.now() - 3 * DAY });
  await makeSale({ kind: "sale", customer_id: zawadi, customer_name: "Zawadi", items: line(4), paid: 0, method: "cash", due_date: Date.now() });
  await runSync();
  return business.id;
}

seed().then(
  (id) => (window.remindersSeeded = id),
  (error) => (window.remindersSeeded = `failed: ${error instanceof Error ? error.message : error}`),
);
