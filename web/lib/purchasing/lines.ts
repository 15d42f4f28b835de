// The purchase screen's arithmetic, apart from the screen: new lines, the line editor's
// changes and the checks before saving.
import { parseAmount, parseQuantity, productUnits, roundMoney } from "../money";
import type { Product } from "../products/types";
import type { PurchaseLine } from "./types";

/** A picked product comes in its base unit, one of it, at its buying price. */
export function newPurchaseLine(product: Product): PurchaseLine {
  const cost = roundMoney(Number(product.cost_price) || 0);
  return { product_id: product.id, name: product.name, unit: product.base_unit, factor: 1, qty: 1, cost, line_total: cost };
}

/** The cost of one `unit` of the product at its buying price per base unit. */
export function unitCost(product: Product, unit: string): { unit: string; factor: number; cost: number } {
  const choice = productUnits(product).find((u) => u.name === unit) ?? productUnits(product)[0];
  return { unit: choice.name, factor: choice.factor, cost: roundMoney((Number(product.cost_price) || 0) * choice.factor) };
}

/** A date field's "YYYY-MM-DD" as the end of that day here; empty or unreadable is no date. */
export function expiryFromDate(text: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!m) return null;
  const t = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 23, 59, 59).getTime();
  return Number.isFinite(t) ? t : null;
}

export function dateFieldValue(time: number | null | undefined): string {
  if (time == null) return "";
  const d = new Date(time);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

export interface LineEdit {
  unit: string;
  factor: number;
  qty: string;
  cost: string;
  /** Only for lines whose product tracks expiry while the expiry tool is on. */
  expiry?: { date: string; batch: string };
}

/**
 * "Done" of the line editor: the quantity only when it reads above 0 (in the numbers of the
 * interface's `language`), the cost when it reads (an empty field is 0), and the line total
 * worked out again.
 */
export function applyLineEdit(line: PurchaseLine, edit: LineEdit, language: string | null | undefined): PurchaseLine {
  const qty = parseQuantity(edit.qty, language);
  const costText = edit.cost.trim();
  const cost = costText === "" ? 0 : parseAmount(costText);
  const next: PurchaseLine = { ...line, unit: edit.unit, factor: edit.factor };
  if (Number.isFinite(qty) && qty > 0) next.qty = qty;
  if (Number.isFinite(cost)) next.cost = roundMoney(cost);
  next.line_total = roundMoney(next.qty * next.cost);
  if (edit.expiry) {
    const expires = expiryFromDate(edit.expiry.date);
    const batch = edit.expiry.batch.trim();
    delete next.expires_at;
    delete next.batch;
    if (expires != null) next.expires_at = expires;
    if (batch) next.batch = batch;
  }
  return next;
}

export function linesTotal(lines: PurchaseLine[]): number {
  return roundMoney(lines.reduce((sum, l) => sum + l.line_total, 0));
}

export type PaymentMode = "full" | "part" | "credit";

/** What the save button may send, or the key of the message that says why not. */
export function checkPurchase(opts: { lines: PurchaseLine[]; mode: PaymentMode; paidText: string; supplierId: string | null }): { error: string } | { paid: number; total: number } {
  if (opts.lines.length === 0) return { error: "addItemFirst" };
  const total = linesTotal(opts.lines);
  let paid = total;
  if (opts.mode === "credit") paid = 0;
  if (opts.mode === "part") {
    paid = parseAmount(opts.paidText);
    if (!Number.isFinite(paid) || paid <= 0) return { error: "amountRequired" };
  }
  if (paid < total && !opts.supplierId) return { error: "creditNeedsSupplier" };
  return { paid, total };
}
