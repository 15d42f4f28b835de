// The business record: the last months of a shop in the figures a lender asks for.
import { monthlySeries, type FigureExpense, type FigurePayment, type FigureReturn, type FigureSale, type MonthPoint } from "../insights";
import { dueBuckets, roundMoney, type ProductLike } from "../money";

export interface PaymentMix {
  cash: number;
  mpesa: number;
  bank: number;
}

export interface BusinessRecord {
  /** The first sale's time, or now without one. */
  first: number;
  /** Oldest first, from the month of the first sale on, at most six. */
  months: MonthPoint[];
  average: number;
  due: { overdue: number; dueThisWeek: number };
  stockValue: number;
  /** Shares in whole percent. */
  mix: PaymentMix;
}

const MONTHS = 6;

const monthOf = (time: number) => {
  const d = new Date(time);
  return new Date(d.getFullYear(), d.getMonth(), 1).getTime();
};

/** Cash, mobile money and bank shares of the money paid in since `from`; gift cards are no part of it. */
export function paymentMix(payments: readonly FigurePayment[], from: number): PaymentMix {
  const sums: PaymentMix = { cash: 0, mpesa: 0, bank: 0 };
  for (const p of payments) {
    if (p.deleted_at != null || p.direction !== "in" || p.paid_at < from) continue;
    if (p.method === "cash" || p.method === "mpesa" || p.method === "bank") sums[p.method] += p.amount;
  }
  const all = sums.cash + sums.mpesa + sums.bank;
  const share = (x: number) => (all > 0 ? Math.round((x / all) * 100) : 0);
  return { cash: share(sums.cash), mpesa: share(sums.mpesa), bank: share(sums.bank) };
}

export function businessRecord(
  now: number,
  records: {
    sales: FigureSale[];
    payments: FigurePayment[];
    expenses: FigureExpense[];
    returns: FigureReturn[];
    products: (ProductLike & { cost_price?: number })[];
    levels: ReadonlyMap<string, number>;
    outstanding: Map<string, number>;
  },
): BusinessRecord {
  let first = Infinity;
  for (const s of records.sales) if (s.deleted_at == null && s.sold_at < first) first = s.sold_at;
  if (first === Infinity) first = now;
  const firstMonth = monthOf(first);
  const months = monthlySeries(now, MONTHS, records.sales, records.payments, records.expenses, records.returns).filter((m) => m.month >= firstMonth);
  const selling = months.filter((m) => m.salesCount > 0);
  const average = selling.length ? roundMoney(selling.reduce((sum, m) => sum + m.sales, 0) / selling.length) : 0;
  let stock = 0;
  for (const p of records.products) {
    if (p.deleted_at != null || !p.track_stock) continue;
    stock += Math.max(records.levels.get(p.id) ?? 0, 0) * (p.cost_price ?? 0);
  }
  return {
    first,
    months,
    average,
    due: dueBuckets(records.sales, records.outstanding, now),
    stockValue: roundMoney(stock),
    mix: paymentMix(records.payments, months.length ? months[0].month : now),
  };
}
