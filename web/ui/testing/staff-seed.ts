// A salon's month: Mary (10 %) and Jane (5 %) on the staff list, Mary's two sales with one
// returned and one cancelled, Jane's one sale, and a sale of last month. ?role=helper makes the
// device Jane's, a helper. Served beside the built interface.
import { updateBusiness } from "../../data/business";
import { currentDb, setMeta } from "../../data/db";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    staffSeeded?: string;
  }
}

const helper = new URLSearchParams(location.search).get("role") === "helper";

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness("Salon Bora");
  await setMeta("role", helper ? "helper" : "owner");
  await setMeta("user_name", helper ? "Jane" : "Amani");
  if (made) {
    await updateBusiness((cur) => ({
      modules: { ...(cur.modules ?? {}), staff: true },
      settings: {
        ...(cur.settings ?? {}),
        staff: [
          { id: "m-mary", name: "Mary", commission: 10, user_id: null, left_at: null },
          { id: "m-jane", name: "Jane", commission: 5, user_id: null, left_at: null },
        ],
      },
    }));
    const now = Date.now();
    const base = (id: string, at: number) => ({ id, business_id: business.id, created_at: at, updated_at: at, deleted_at: null });
    const line = (total: number) => ({ product_id: null, name: "Braids", unit: "each", factor: 1, qty: 1, price: total, line_total: total });
    const sale = (id: string, n: number, total: number, who: string, at: number, status = "open") => ({
      ...base(id, at), kind: "sale", number: `INV-AA${String(n).padStart(4, "0")}`, customer_id: null, customer_name: "", items: [line(total)],
      subtotal: total, vat_rate: 0, vat_amount: 0, total, due_date: null, notes: "", status, converted_sale_id: null, sold_at: at,
      created_by: "Amani", receipt_token: `t${n}`, served_by: who, served_by_id: `m-${who.toLowerCase()}`,
    });
    const d = new Date(now);
    const monthStart = new Date(d.getFullYear(), d.getMonth(), 1).getTime();
    const minutes = (m: number) => Math.max(monthStart + 60_000 * m, now - 60_000 * (200 - m));
    await currentDb().sales.bulkPut([
      sale("s1", 1, 1000, "Mary", minutes(1)),
      sale("s2", 2, 500, "Mary", minutes(2)),
      sale("s3", 3, 2000, "Jane", minutes(3)),
      sale("s4", 4, 300, "Mary", minutes(4), "void"),
      sale("s0", 5, 9999, "Jane", monthStart - 86_400_000),
    ]);
    await currentDb().returns.put({
      ...base("r1", minutes(5)), sale_id: "s2", customer_id: null, sale_number: "INV-AA0002", items: [line(500)], total: 500, refund: 500,
      refund_method: "cash", note: "", returned_at: minutes(5), created_by: "Amani",
    });
  }
  return business.id;
}

seed().then(
  (id) => (window.staffSeeded = id),
  (error) => (window.staffSeeded = `failed: ${error}`),
);
