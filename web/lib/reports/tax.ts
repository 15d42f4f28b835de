// The tax month: which months may be chosen, whether one holds anything, and its eTIMS count.
import { isRealSale, type SaleLike } from "../money";
import { monthStarts, type TaxMonth } from "../insights";

/** This month and the eleven before it, newest first. */
export function taxMonthChoices(now: number): number[] {
  return monthStarts(now, 12);
}

export function nothingRecorded(tax: TaxMonth): boolean {
  return tax.salesCount === 0 && tax.received === 0 && tax.purchaseCount === 0 && tax.expensesByCategory.size === 0 && tax.returns === 0;
}

/** Real sales of [from, to) whose tax invoice went through. */
export function etimsSentCount(sales: readonly SaleLike[], invoices: { get(saleId: string): object | undefined }, from: number, to: number): number {
  let sent = 0;
  for (const s of sales) if (isRealSale(s) && s.sold_at >= from && s.sold_at < to && (invoices.get(s.id) as { status?: unknown } | undefined)?.status === "sent") sent += 1;
  return sent;
}
