// Discount arithmetic of the till: what a choice takes off, line and cart totals, and how far a
// helper may go without the owner.
import { lineTotal, roundMoney, saleTotals, type SaleLine, type SaleTotals } from "../money";

export interface DiscountChoice {
  kind: "percent" | "amount";
  value: number;
  reason: string;
  saved_id?: string;
}

/** A sale line while it is on the screen: the discount as chosen rides along. */
export interface CartLine extends SaleLine {
  off?: DiscountChoice;
}

export interface CartTotals extends SaleTotals {
  gross: number;
  lineDiscounts: number;
  itemsTotal: number;
  saleDiscount: number;
  discountTotal: number;
}

export const DEFAULT_HELPER_CAP = 10;

export function discountOff(base: number, off: DiscountChoice | null | undefined): number {
  if (!off) return 0;
  const v = typeof off.value === "number" && Number.isFinite(off.value) ? Math.max(off.value, 0) : 0;
  const raw = off.kind === "percent" ? (base * Math.min(v, 100)) / 100 : v;
  return roundMoney(Math.min(Math.max(raw, 0), Math.max(base, 0)));
}

export function lineGross(line: Pick<SaleLine, "qty" | "price">): number {
  return lineTotal(line.qty, line.price);
}

/** `discount` and `line_total` follow from quantity, price and the choice; an amount is taken once per line. */
export function applyLineDiscount<L extends CartLine>(line: L): L {
  const gross = lineGross(line);
  const d = line.off ? discountOff(gross, line.off) : 0;
  const { discount: _old, ...rest } = line;
  if (d > 0) return { ...rest, discount: d, line_total: roundMoney(gross - d) } as L;
  return { ...rest, line_total: gross } as L;
}

export function stripLineOff(line: CartLine): SaleLine {
  const { off: _off, ...rest } = line;
  return rest;
}

/** A stored line back on the screen: its discount becomes an amount choice without a reason. */
export function lineOffFromDiscount(line: SaleLine): CartLine {
  if (line.discount != null && line.discount > 0) return { ...line, off: { kind: "amount", value: line.discount, reason: "" } };
  return { ...line };
}

export function cartTotals(lines: CartLine[], saleOff: DiscountChoice | null | undefined, vatOn: boolean, rate: number): CartTotals {
  let grossSum = 0;
  let itemsSum = 0;
  for (const line of lines) {
    grossSum += lineGross(line);
    itemsSum += line.line_total;
  }
  const gross = roundMoney(grossSum);
  const itemsTotal = roundMoney(itemsSum);
  const saleDiscount = saleOff ? discountOff(itemsTotal, saleOff) : 0;
  const totals = saleTotals(lines, vatOn, rate, saleDiscount);
  const lineDiscounts = roundMoney(Math.max(gross - itemsTotal, 0));
  return { ...totals, gross, lineDiscounts, itemsTotal, saleDiscount, discountTotal: roundMoney(lineDiscounts + saleDiscount) };
}

export function helperDiscountCap(settings: { helper_max_discount_pct?: unknown } | null | undefined): number {
  const v = settings?.helper_max_discount_pct;
  return typeof v === "number" && Number.isFinite(v) ? v : DEFAULT_HELPER_CAP;
}

export function overHelperCap(base: number, off: DiscountChoice | null | undefined, cap: number): boolean {
  if (!off || off.saved_id) return false;
  return discountOff(base, off) > roundMoney((base * cap) / 100) + 0.005;
}

/** The first refusal: a line's name, or an empty name for the whole sale (alone or all together). */
export function helperDiscountCheck(lines: CartLine[], saleOff: DiscountChoice | null | undefined, cap: number): { line: string } | null {
  for (const line of lines) {
    if (overHelperCap(lineGross(line), line.off, cap)) return { line: line.name };
  }
  let items = 0;
  let grossSum = 0;
  let typed = 0;
  for (const line of lines) {
    items += line.line_total;
    const gross = lineGross(line);
    grossSum += gross;
    if (line.off && !line.off.saved_id) typed += gross - line.line_total;
  }
  const itemsTotal = roundMoney(items);
  if (overHelperCap(itemsTotal, saleOff, cap)) return { line: "" };
  if (saleOff && !saleOff.saved_id) typed += discountOff(itemsTotal, saleOff);
  if (typed > roundMoney((grossSum * cap) / 100) + 0.005) return { line: "" };
  return null;
}
