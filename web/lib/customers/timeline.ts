// A customer's account as a list of dated entries with the running balance, the statement's
// body. Its last balance equals the customer's balance from web/lib/money.
import { isOwingSale, isUnattachedLayawayPayment, roundMoney } from "../money";
import type { PaymentLike, ReturnLike, SaleLike } from "../money";
import type { TimelineEntry } from "./types";

type TimelineSale = SaleLike & { number?: string };
type TimelinePayment = PaymentLike & { paid_at: number; method?: string; reference?: string };
type TimelineReturn = ReturnLike & { customer_id?: string | null; sale_number?: string; returned_at?: number };

export function customerTimeline(customerId: string, sales: TimelineSale[], payments: TimelinePayment[], returns: TimelineReturn[]): TimelineEntry[] {
  const entries: Omit<TimelineEntry, "balance">[] = [];
  for (const sale of sales) {
    if (sale.customer_id !== customerId || !isOwingSale(sale)) continue;
    entries.push({ at: sale.sold_at, kind: "sale", label: String(sale.number ?? ""), amount: sale.total });
  }
  for (const p of payments) {
    if (p.customer_id !== customerId || p.deleted_at != null || isUnattachedLayawayPayment(p)) continue;
    const method = String(p.method ?? "");
    if (p.direction === "in") {
      const reference = String(p.reference ?? "").trim();
      entries.push({ at: p.paid_at, kind: "payment", label: method === "mpesa" && reference ? reference : method, amount: -p.amount });
    } else if (p.direction === "out") {
      entries.push({ at: p.paid_at, kind: "refund", label: method, amount: p.amount });
    }
  }
  for (const r of returns) {
    if (r.customer_id !== customerId || r.deleted_at != null) continue;
    entries.push({ at: r.returned_at ?? 0, kind: "return", label: String(r.sale_number ?? ""), amount: -r.total });
  }
  // A stable sort: entries of the same moment keep the order above.
  entries.sort((a, b) => a.at - b.at);
  let balance = 0;
  return entries.map((e) => {
    balance = roundMoney(balance + e.amount);
    return { ...e, balance };
  });
}
