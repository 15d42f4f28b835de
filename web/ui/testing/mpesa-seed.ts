// The shop of the M-Pesa inbox browser test, against the local backend the page was built for:
// an owner signed up with ?email=, the customer Achieng (0712 345 678) owing two credit sales,
// all pushed. `mpesaTakeIncoming()` then does what a shop does with the inbox: synchronises,
// takes the newest payment still to record, matches it to a customer and records it there when
// the match is by phone.
import { seedBusiness } from "./seed-business";
import { signUp } from "../../data/account";
import { currentDb } from "../../data/db";
import { runSync } from "../../data/scheduler";
import { saveCustomer } from "../../lib/customers";
import { customerBalances } from "../../lib/money";
import { ignoredCodes, incomingPayments, matchPaymentCustomers, recordMpesaPayment } from "../../lib/mpesa";
import { makeSale } from "../../lib/selling";

type Seeded = { business_id: string; customer_id: string; sales: string[] };

declare global {
  interface Window {
    mpesaSeeded?: Seeded | string;
    mpesaTakeIncoming?: () => Promise<{ code: string; customer: string; reason: string } | null>;
  }
}

const line = (name: string, price: number, qty: number) => ({ product_id: null, name, unit: "pc", factor: 1, qty, price, line_total: price * qty });

async function seed(): Promise<Seeded> {
  const params = new URLSearchParams(location.search);
  const { business } = await seedBusiness("Duka la Amani");
  if ((await signUp(params.get("email") ?? "", "pass-word-123")) !== "signed-in") throw new Error("sign-up failed");
  const customerId = await saveCustomer({ name: "Achieng Otieno", phone: "0712 345 678", notes: "" });
  await saveCustomer({ name: "John Kamau", phone: "0722 000 111", notes: "" });
  const sales: string[] = [];
  for (const [name, price] of [["Sugar 2 kg", 300], ["Cooking oil 1 L", 450]] as const) {
    const sale = await makeSale({ kind: "sale", customer_id: customerId, customer_name: "Achieng Otieno", items: [line(name, price, 1)], paid: 0, method: "cash" });
    sales.push(sale.id);
    // The second sale is plainly the newer one.
    await new Promise((r) => setTimeout(r, 20));
  }
  await runSync();
  if ((await currentDb().outbox.count()) > 0) throw new Error("the seed was not pushed");
  return { business_id: business.id, customer_id: customerId, sales };
}

window.mpesaTakeIncoming = async () => {
  await runSync();
  const db = currentDb();
  const payments = await db.payments.toArray();
  const [payment] = incomingPayments(await db.mpesa_inbox.toArray(), payments, await ignoredCodes());
  if (!payment) return null;
  const customers = (await db.customers.toArray()).sort((a, b) => String(a.name).localeCompare(String(b.name)));
  const balances = customerBalances((await db.sales.toArray()) as never, payments as never, (await db.returns.toArray()) as never);
  const [best] = matchPaymentCustomers(payment, customers as never, balances);
  if (best?.reason === "phone") {
    await recordMpesaPayment(payment, { customer_id: best.customer.id });
    await runSync();
  }
  return { code: payment.code, customer: best?.customer.id ?? "", reason: best?.reason ?? "" };
};

seed().then(
  (s) => (window.mpesaSeeded = s),
  (e) => (window.mpesaSeeded = String(e instanceof Error ? e.message : e)),
);
