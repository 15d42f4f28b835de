// The shop's records of a period as sheets for an accountant: one header row, then data rows.
// Headers and status words are English whatever the interface language, since the files go to
// accounting programs; dates are local calendar days, amounts plain numbers, and the last
// column of every row is the currency.
import { expenseCategoryLabel } from "../expenses/categories";
import { dayText, saleDiscount } from "../insights";
import { customerBalances, isGiftCardSale, isRealSale, roundMoney, roundQuantity, type PaymentLike, type ReturnLike, type SaleLike } from "../money";
import { ownValue } from "../own";

export const EXPORT_PARTS = ["sales", "sale_lines", "payments", "expenses", "purchases", "customers", "stock", "returns"] as const;
export type ExportPart = (typeof EXPORT_PARTS)[number];

export const PART_NAME_KEYS: Record<ExportPart, string> = {
  sales: "otExSales",
  sale_lines: "otExSaleLines",
  payments: "otExPayments",
  expenses: "otExExpenses",
  purchases: "otExPurchases",
  customers: "otExCustomers",
  stock: "otExStock",
  returns: "otExReturns",
};

export type Cell = string | number;

export interface ExportSheet {
  part: ExportPart;
  /** The English name: the sheet's name and the CSV file's label. */
  name: string;
  header: string[];
  rows: Cell[][];
  /** Columns that hold amounts of money, for the workbook's number format. */
  money: number[];
}

type Row = Record<string, unknown> & { id: string; deleted_at?: number | null };

/** Every stored row of each table, deleted ones included (names are looked up among them). */
export interface ExportTables {
  sales: Row[];
  payments: Row[];
  expenses: Row[];
  purchases: Row[];
  customers: Row[];
  suppliers: Row[];
  products: Row[];
  movements: Row[];
  returns: Row[];
}

export interface ExportContext {
  from: number;
  to: number;
  currency: string;
  /** Texts in English. */
  t: (key: string) => string;
  /** The English label of a payment method. */
  method: (method: string) => string;
}

/** Labels for the stored methods; mobile money under the country's own service name. */
export function methodLabeller(mobileMoney: string): (method: string) => string {
  const labels: Record<string, string> = { cash: "Cash", bank: "Bank", mpesa: mobileMoney, gift_card: "Gift card" };
  return (method) => ownValue(labels, method) ?? String(method ?? "");
}

const live = (r: Row) => r.deleted_at == null;
const str = (v: unknown) => (typeof v === "string" ? v : v == null ? "" : String(v));
const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const collator = new Intl.Collator("en", { sensitivity: "base" });
const byName = (a: Row, b: Row) => collator.compare(str(a.name), str(b.name));

/**
 * The yyyy-mm-dd text of a time, remembering the last day found: rows come in time order, so
 * most rows fall on the day of the row before and need no date worked out.
 */
function dayTexts(): (time: number) => string {
  let start = Infinity;
  let end = -Infinity;
  let text = "";
  return (time) => {
    if (time < start || time >= end) {
      const d = new Date(time);
      start = new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
      end = new Date(d.getFullYear(), d.getMonth(), d.getDate() + 1).getTime();
      text = dayText(time);
    }
    return text;
  };
}

function inPeriod(rows: Row[], field: string, ctx: ExportContext, keep: (r: Row) => boolean = live): Row[] {
  const out = rows.filter((r) => keep(r) && num(r[field]) >= ctx.from && num(r[field]) < ctx.to && typeof r[field] === "number");
  // Stable, so rows of the same moment keep the order they were stored in.
  return out.sort((a, b) => num(a[field]) - num(b[field]));
}

function byId(rows: Row[]): Map<string, Row> {
  const map = new Map<string, Row>();
  for (const r of rows) map.set(r.id, r);
  return map;
}

const nameOf = (map: Map<string, Row>, id: unknown, field = "name") => (typeof id === "string" ? str(map.get(id)?.[field]) : "");

interface Lookups {
  sales: Map<string, Row>;
  customers: Map<string, Row>;
  suppliers: Map<string, Row>;
  purchases: Map<string, Row>;
}

/** What every open sale still owes, and what came back on it, as they stood at the end of the period. */
function standingAtEnd(tables: ExportTables, ctx: ExportContext) {
  const before = (field: string) => (r: Row) => num(r[field]) < ctx.to;
  const returns = tables.returns.filter(before("returned_at"));
  const balances = customerBalances(
    tables.sales.filter(before("sold_at")) as unknown as SaleLike[],
    tables.payments.filter(before("paid_at")) as unknown as PaymentLike[],
    returns as unknown as ReturnLike[],
  );
  const returned = new Map<string, number>();
  for (const r of returns) if (live(r)) returned.set(str(r.sale_id), num(returned.get(str(r.sale_id))) + num(r.total));
  return { balances, returned };
}

type Standing = ReturnType<typeof standingAtEnd>;

function salesSheet(tables: ExportTables, ctx: ExportContext, standing: Standing): Cell[][] {
  const day = dayTexts();
  const sales = inPeriod(tables.sales, "sold_at", ctx, (s) => live(s) && s.kind === "sale" && !isGiftCardSale(s as unknown as SaleLike));
  return sales.map((s) => {
    const open = isRealSale(s as unknown as SaleLike);
    const balance = open ? num(standing.balances.outstanding.get(s.id)) : 0;
    const paid = open ? roundMoney(Math.max(0, num(s.total) - num(standing.returned.get(s.id)) - balance)) : 0;
    return [
      day(num(s.sold_at)),
      str(s.number),
      str(s.customer_name),
      str(s.served_by).trim() || str(s.created_by),
      num(s.subtotal),
      saleDiscount(s as unknown as SaleLike),
      num(s.vat_amount),
      num(s.total),
      paid,
      balance,
      open ? "Open" : "Cancelled",
      ctx.currency,
    ];
  });
}

function saleLinesSheet(tables: ExportTables, ctx: ExportContext): Cell[][] {
  const day = dayTexts();
  const rows: Cell[][] = [];
  for (const s of inPeriod(tables.sales, "sold_at", ctx, (r) => isRealSale(r as unknown as SaleLike))) {
    const date = day(num(s.sold_at));
    const number = str(s.number);
    for (const line of (s.items as Row[] | undefined) ?? []) {
      rows.push([date, number, str(line.name), str(line.unit), num(line.qty), num(line.price), num(line.discount), num(line.line_total), ctx.currency]);
    }
  }
  return rows;
}

function paymentsSheet(tables: ExportTables, ctx: ExportContext, look: Lookups): Cell[][] {
  const day = dayTexts();
  return inPeriod(tables.payments, "paid_at", ctx).map((p) => {
    const sale = typeof p.sale_id === "string" ? look.sales.get(p.sale_id) : undefined;
    return [
      day(num(p.paid_at)),
      p.direction === "out" ? "Money out" : "Money in",
      num(p.amount),
      ctx.method(str(p.method)),
      str(p.reference),
      nameOf(look.customers, p.customer_id) || str(sale?.customer_name),
      nameOf(look.suppliers, p.supplier_id),
      str(sale?.number),
      nameOf(look.purchases, p.purchase_id, "reference"),
      str(p.note),
      str(p.created_by),
      ctx.currency,
    ];
  });
}

function expensesSheet(tables: ExportTables, ctx: ExportContext): Cell[][] {
  const day = dayTexts();
  return inPeriod(tables.expenses, "spent_at", ctx).map((e) => [
    day(num(e.spent_at)),
    ctx.t(expenseCategoryLabel(str(e.category))),
    num(e.amount),
    ctx.method(str(e.method)),
    str(e.note),
    str(e.created_by),
    ctx.currency,
  ]);
}

function purchasesSheet(tables: ExportTables, ctx: ExportContext): Cell[][] {
  const day = dayTexts();
  const paidOut = new Map<string, number>();
  for (const p of tables.payments) {
    if (live(p) && p.direction === "out" && typeof p.purchase_id === "string") paidOut.set(p.purchase_id, num(paidOut.get(p.purchase_id)) + num(p.amount));
  }
  return inPeriod(tables.purchases, "purchased_at", ctx).map((p) => {
    const open = p.status === "open";
    return [
      day(num(p.purchased_at)),
      str(p.reference),
      str(p.supplier_name),
      ((p.items as unknown[] | undefined) ?? []).length,
      num(p.total),
      open ? roundMoney(num(paidOut.get(p.id))) : 0,
      open ? "Open" : "Cancelled",
      ctx.currency,
    ];
  });
}

function customersSheet(tables: ExportTables, ctx: ExportContext, standing: Standing): Cell[][] {
  const asOf = dayText(ctx.to - 1);
  return tables.customers
    .filter((c) => live(c) && num(c.created_at) < ctx.to)
    .sort(byName)
    .map((c) => [str(c.name), str(c.phone), str(c.email), num(standing.balances.customers.get(c.id)?.balance), asOf, ctx.currency]);
}

function stockSheet(tables: ExportTables, ctx: ExportContext): Cell[][] {
  const onHand = new Map<string, number>();
  for (const m of tables.movements) {
    if (live(m) && num(m.moved_at) < ctx.to) onHand.set(str(m.product_id), num(onHand.get(str(m.product_id))) + num(m.qty));
  }
  const asOf = dayText(ctx.to - 1);
  return tables.products
    .filter((p) => live(p) && Boolean(p.track_stock))
    .sort(byName)
    .map((p) => {
      const qty = roundQuantity(num(onHand.get(p.id)));
      const cost = num(p.cost_price);
      return [str(p.name), str(p.category), str(p.base_unit), qty, cost, roundMoney(Math.max(0, qty) * cost), num(p.sell_price), asOf, ctx.currency];
    });
}

function returnsSheet(tables: ExportTables, ctx: ExportContext, look: Lookups): Cell[][] {
  const day = dayTexts();
  return inPeriod(tables.returns, "returned_at", ctx).map((r) => {
    const sale = look.sales.get(str(r.sale_id));
    const items = ((r.items as Row[] | undefined) ?? []).map((l) => `${num(l.qty)} ${str(l.unit)} ${str(l.name)}`.trim()).join("; ");
    const refundMethod = r.refund_method ? ctx.method(str(r.refund_method)) : "";
    return [
      day(num(r.returned_at)),
      str(sale?.number) || str(r.sale_number),
      nameOf(look.customers, r.customer_id) || str(sale?.customer_name),
      items,
      num(r.total),
      num(r.refund),
      refundMethod,
      str(r.note),
      str(r.created_by),
      ctx.currency,
    ];
  });
}

const HEADERS: Record<ExportPart, { header: string[]; money: string[] }> = {
  sales: {
    header: ["Date", "Number", "Customer", "Served by", "Subtotal", "Discount", "VAT", "Total", "Paid", "Balance", "Status", "Currency"],
    money: ["Subtotal", "Discount", "VAT", "Total", "Paid", "Balance"],
  },
  sale_lines: { header: ["Date", "Number", "Product", "Unit", "Quantity", "Price", "Discount", "Line total", "Currency"], money: ["Price", "Discount", "Line total"] },
  payments: {
    header: ["Date", "In or out", "Amount", "Method", "Reference", "Customer", "Supplier", "Sale", "Purchase", "Note", "Recorded by", "Currency"],
    money: ["Amount"],
  },
  expenses: { header: ["Date", "Category", "Amount", "Method", "Note", "Recorded by", "Currency"], money: ["Amount"] },
  purchases: { header: ["Date", "Reference", "Supplier", "Items", "Total", "Paid at purchase", "Status", "Currency"], money: ["Total", "Paid at purchase"] },
  customers: { header: ["Name", "Phone", "Email", "Balance owed", "As of", "Currency"], money: ["Balance owed"] },
  stock: {
    header: ["Product", "Category", "Unit", "On hand", "Buying price", "Value at buying price", "Selling price", "As of", "Currency"],
    money: ["Buying price", "Value at buying price", "Selling price"],
  },
  returns: { header: ["Date", "Sale", "Customer", "Items", "Total", "Refunded", "Refund method", "Note", "Recorded by", "Currency"], money: ["Total", "Refunded"] },
};

/** One sheet per chosen part, in the fixed order of the parts. */
export function exportSheets(tables: ExportTables, parts: readonly ExportPart[], ctx: ExportContext): ExportSheet[] {
  const chosen = EXPORT_PARTS.filter((p) => parts.includes(p));
  const look: Lookups = { sales: byId(tables.sales), customers: byId(tables.customers), suppliers: byId(tables.suppliers), purchases: byId(tables.purchases) };
  let standing: Standing | undefined;
  const atEnd = () => (standing ??= standingAtEnd(tables, ctx));
  const rowsOf: Record<ExportPart, () => Cell[][]> = {
    sales: () => salesSheet(tables, ctx, atEnd()),
    sale_lines: () => saleLinesSheet(tables, ctx),
    payments: () => paymentsSheet(tables, ctx, look),
    expenses: () => expensesSheet(tables, ctx),
    purchases: () => purchasesSheet(tables, ctx),
    customers: () => customersSheet(tables, ctx, atEnd()),
    stock: () => stockSheet(tables, ctx),
    returns: () => returnsSheet(tables, ctx, look),
  };
  return chosen.map((part) => {
    const { header, money } = HEADERS[part];
    return { part, name: ctx.t(PART_NAME_KEYS[part]), header, rows: rowsOf[part](), money: money.map((h) => header.indexOf(h)) };
  });
}
