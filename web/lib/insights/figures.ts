// The figures of a period: profit, the day figures, months and the tax month. Every period is
// half-open, [from, to); only live records count.
import { isGiftCardSale, isRealSale, roundMoney, type PaymentLike, type SaleLike, type SaleLine } from "../money";

export interface FigureSale extends SaleLike {
  vat_amount?: number;
  vat_rate?: number;
  layaway_id?: string | null;
}

export interface FigurePayment extends PaymentLike {
  method: string;
  paid_at: number;
}

export interface FigureReturn {
  id: string;
  sale_id: string;
  total: number;
  items: SaleLine[];
  returned_at: number;
  deleted_at?: number | null;
}

export interface FigureExpense {
  amount: number;
  category: string;
  spent_at: number;
  deleted_at?: number | null;
}

export interface FigurePurchase {
  status: string;
  total: number;
  purchased_at: number;
  deleted_at?: number | null;
}

export interface FigureProduct {
  id: string;
  cost_price?: number;
}

export interface FigureMovement {
  product_id: string;
  qty: number;
  reason: string;
  moved_at: number;
  deleted_at?: number | null;
}

export interface FigureLayaway {
  status: string;
  closed_at?: number | null;
  cancel_fee?: number;
  deleted_at?: number | null;
}

export interface FigureGiftCard {
  id: string;
  sale_id?: string | null;
  deleted_at?: number | null;
}

const live = (r: { deleted_at?: number | null }) => r.deleted_at == null;
const within = (t: number | null | undefined, from: number, to: number) => typeof t === "number" && t >= from && t < to;

export interface DayFigures {
  sales: number;
  salesCount: number;
  cash: number;
  mpesa: number;
  bank: number;
  credit: number;
  expenses: number;
  returns: number;
  layaway: number;
  giftCardsSold: number;
  giftCardsUsed: number;
}

export function daySummary(from: number, to: number, sales: FigureSale[], payments: FigurePayment[], expenses: FigureExpense[], returns: FigureReturn[]): DayFigures {
  const f: DayFigures = { sales: 0, salesCount: 0, cash: 0, mpesa: 0, bank: 0, credit: 0, expenses: 0, returns: 0, layaway: 0, giftCardsSold: 0, giftCardsUsed: 0 };
  const inPeriod = sales.filter((s) => live(s) && within(s.sold_at, from, to));
  const real = new Set(inPeriod.filter(isRealSale).map((s) => s.id));
  const paid = new Map<string, number>();
  for (const p of payments) {
    if (!live(p) || p.direction !== "in" || !within(p.paid_at, from, to)) continue;
    if (p.method === "gift_card") f.giftCardsUsed += p.amount;
    else {
      if (p.method === "cash" || p.method === "mpesa" || p.method === "bank") f[p.method] += p.amount;
      if (p.layaway_id && !(p.sale_id && real.has(p.sale_id))) f.layaway += p.amount;
    }
    if (p.sale_id) paid.set(p.sale_id, (paid.get(p.sale_id) ?? 0) + p.amount);
  }
  for (const s of inPeriod) {
    if (s.kind === "sale" && s.status === "open" && isGiftCardSale(s)) f.giftCardsSold += s.total;
    else if (real.has(s.id)) {
      f.sales += s.total;
      f.salesCount += 1;
      if (!s.layaway_id) f.credit += Math.max(s.total - (paid.get(s.id) ?? 0), 0);
    }
  }
  for (const e of expenses) if (live(e) && within(e.spent_at, from, to)) f.expenses += e.amount;
  for (const r of returns) if (live(r) && within(r.returned_at, from, to)) f.returns += r.total;
  for (const k of Object.keys(f) as (keyof DayFigures)[]) if (k !== "salesCount") f[k] = roundMoney(f[k]);
  return f;
}

export interface ProfitReport {
  sales: number;
  discounts: number;
  returns: number;
  netSales: number;
  costOfGoods: number;
  grossProfit: number;
  expenses: number;
  expensesByCategory: Map<string, number>;
  stockLoss: number;
  netProfit: number;
  missingCost: number;
  layawayFees: number;
}

export function profitReport(
  from: number,
  to: number,
  sales: FigureSale[],
  returns: FigureReturn[],
  products: FigureProduct[],
  expenses: FigureExpense[],
  movements: FigureMovement[],
  layaways: FigureLayaway[],
  extra: { payments?: FigurePayment[]; giftCards?: FigureGiftCard[] } = {},
): ProfitReport {
  const cost = new Map(products.map((p) => [p.id, p.cost_price ?? 0]));
  const missing = new Set<string>();
  const lineCost = (line: SaleLine) => {
    if (!line.product_id) return 0;
    const c = cost.get(line.product_id) ?? 0;
    if (!(c > 0)) {
      missing.add(line.product_id);
      return 0;
    }
    return line.qty * (line.factor || 1) * c;
  };
  let salesSum = 0;
  let discounts = 0;
  let costOfGoods = 0;
  for (const s of sales) {
    if (!isRealSale(s) || !within(s.sold_at, from, to)) continue;
    salesSum += s.total;
    discounts += s.discount ?? 0;
    for (const line of s.items ?? []) {
      discounts += line.discount ?? 0;
      costOfGoods += lineCost(line);
    }
  }
  let returned = 0;
  for (const r of returns) {
    if (!live(r) || !within(r.returned_at, from, to)) continue;
    returned += r.total;
    for (const line of r.items ?? []) costOfGoods -= lineCost(line);
  }
  const byCategory = new Map<string, number>();
  let spent = 0;
  for (const e of expenses) {
    if (!live(e) || !within(e.spent_at, from, to)) continue;
    spent += e.amount;
    byCategory.set(e.category, (byCategory.get(e.category) ?? 0) + e.amount);
  }
  for (const [k, v] of byCategory) byCategory.set(k, roundMoney(v));
  let stockLoss = 0;
  for (const m of movements) if (live(m) && m.reason === "loss" && within(m.moved_at, from, to)) stockLoss += Math.abs(m.qty) * (cost.get(m.product_id) ?? 0);
  let layawayFees = 0;
  for (const l of layaways) if (live(l) && l.status === "cancelled" && within(l.closed_at, from, to)) layawayFees += l.cancel_fee ?? 0;
  // A card given away free brings in no money: what is spent from it is a discount, and what
  // goes back on it (a return of what it paid for) is that discount taken back.
  const free = new Set((extra.giftCards ?? []).filter((g) => live(g) && !g.sale_id).map((g) => g.id));
  for (const p of extra.payments ?? []) {
    if (!live(p) || !p.gift_card_id || !free.has(p.gift_card_id) || !within(p.paid_at, from, to)) continue;
    const spent = p.direction === "in" ? p.amount : p.direction === "out" ? -p.amount : 0;
    salesSum -= spent;
    discounts += spent;
  }
  const netSales = roundMoney(salesSum - returned);
  const cog = roundMoney(costOfGoods);
  const grossProfit = roundMoney(netSales - cog);
  const expensesTotal = roundMoney(spent);
  const loss = roundMoney(stockLoss);
  const fees = roundMoney(layawayFees);
  return {
    sales: roundMoney(salesSum),
    discounts: roundMoney(discounts),
    returns: roundMoney(returned),
    netSales,
    costOfGoods: cog,
    grossProfit,
    expenses: expensesTotal,
    expensesByCategory: byCategory,
    stockLoss: loss,
    netProfit: roundMoney(grossProfit + fees - expensesTotal - loss),
    missingCost: missing.size,
    layawayFees: fees,
  };
}

/** The first day of the month of `time`, local midnight. */
function monthStart(time: number): number {
  const d = new Date(time);
  return new Date(d.getFullYear(), d.getMonth(), 1).getTime();
}

export function nextMonthStart(time: number): number {
  const d = new Date(time);
  return new Date(d.getFullYear(), d.getMonth() + 1, 1).getTime();
}

/** This month's first day and the n − 1 before it, newest first. */
export function monthStarts(now: number, n: number): number[] {
  const d = new Date(now);
  return Array.from({ length: n }, (_, k) => new Date(d.getFullYear(), d.getMonth() - k, 1).getTime());
}

export interface MonthPoint {
  month: number;
  sales: number;
  received: number;
  expenses: number;
  salesCount: number;
}

export function monthlySeries(now: number, n: number, sales: FigureSale[], payments: FigurePayment[], expenses: FigureExpense[], returns: FigureReturn[]): MonthPoint[] {
  return monthStarts(now, n)
    .reverse()
    .map((month) => {
      const f = daySummary(month, nextMonthStart(month), sales, payments, expenses, returns);
      return { month, sales: roundMoney(f.sales - f.returns), received: roundMoney(f.cash + f.mpesa + f.bank), expenses: f.expenses, salesCount: f.salesCount };
    });
}

export interface TaxMonth {
  sales: number;
  salesCount: number;
  returns: number;
  netSales: number;
  /** The VAT of the period's real sales, the figure beside their total. */
  vat: number;
  /** The VAT inside the goods returned in the period, set out on its own line. */
  returnsVat: number;
  cash: number;
  mpesa: number;
  bank: number;
  received: number;
  credit: number;
  purchases: number;
  purchaseCount: number;
  expenses: number;
  expensesByCategory: Map<string, number>;
}

/** The VAT inside a returned amount, at the rate of the sale it came back from. */
function returnVat(r: FigureReturn, sale: FigureSale | undefined): number {
  if (!sale) return 0;
  const rate = sale.vat_rate ?? 0;
  if (rate > 0) return roundMoney((r.total * rate) / (100 + rate));
  const vat = sale.vat_amount ?? 0;
  return vat > 0 && sale.total > 0 ? roundMoney((r.total * vat) / sale.total) : 0;
}

/**
 * The month set out for the tax returns. The VAT stands beside the total of the sales it was
 * charged on; the VAT inside the period's returns is its own figure, for the owner to take off.
 */
export function taxSummary(
  from: number,
  to: number,
  sales: FigureSale[],
  payments: FigurePayment[],
  returns: FigureReturn[],
  expenses: FigureExpense[],
  purchases: FigurePurchase[],
): TaxMonth {
  const f = daySummary(from, to, sales, payments, expenses, returns);
  const byId = new Map<string, FigureSale>();
  let vat = 0;
  let returnsVat = 0;
  for (const s of sales) {
    byId.set(s.id, s);
    if (isRealSale(s) && within(s.sold_at, from, to)) vat += s.vat_amount ?? 0;
  }
  for (const r of returns) if (live(r) && within(r.returned_at, from, to)) returnsVat += returnVat(r, byId.get(r.sale_id));
  let bought = 0;
  let purchaseCount = 0;
  for (const p of purchases) {
    if (live(p) && p.status === "open" && within(p.purchased_at, from, to)) {
      bought += p.total;
      purchaseCount += 1;
    }
  }
  const byCategory = new Map<string, number>();
  for (const e of expenses) if (live(e) && within(e.spent_at, from, to)) byCategory.set(e.category, roundMoney((byCategory.get(e.category) ?? 0) + e.amount));
  return {
    sales: f.sales,
    salesCount: f.salesCount,
    returns: f.returns,
    netSales: roundMoney(f.sales - f.returns),
    vat: roundMoney(vat),
    returnsVat: roundMoney(returnsVat),
    cash: f.cash,
    mpesa: f.mpesa,
    bank: f.bank,
    received: roundMoney(f.cash + f.mpesa + f.bank),
    credit: f.credit,
    purchases: roundMoney(bought),
    purchaseCount,
    expenses: f.expenses,
    expensesByCategory: byCategory,
  };
}
