// The check step of a page read from a photo: every row ticked, open to correction, and turned
// into what the debt and product writers take only once the owner saves.
import { parseAmount, parseQuantity, roundMoney } from "../money";
import type { OpeningRow } from "../selling";
import { findProductByName } from "./price-list";
import type { DebtRow, ProductPhotoRow } from "./photo-reader";
import type { ImportRow } from "./write";

export interface DebtReview {
  key: number;
  on: boolean;
  name: string;
  phone: string;
  amount: string;
  note: string;
  date: string;
  dateUnreadable: boolean;
  unsure: boolean;
}

export interface ProductReview {
  key: number;
  on: boolean;
  /** Update the product of the same name, when there is one. */
  update: boolean;
  name: string;
  unit: string;
  price: string;
  qty: string;
  unsure: boolean;
}

const shown = (n: number) => (n > 0 ? String(n) : "");

export function debtReviews(rows: DebtRow[], firstKey: number): DebtReview[] {
  return rows.map((r, i) => ({ key: firstKey + i, on: true, name: r.name, phone: r.phone, amount: shown(r.amount), note: r.note, date: r.date, dateUnreadable: r.dateUnreadable, unsure: r.unsure }));
}

export function productReviews(rows: ProductPhotoRow[], firstKey: number): ProductReview[] {
  return rows.map((r, i) => ({ key: firstKey + i, on: true, update: true, name: r.name, unit: r.unit, price: shown(r.price), qty: shown(r.qty), unsure: r.unsure }));
}

const amountOf = (text: string) => {
  const n = parseAmount(text);
  return Number.isFinite(n) && n > 0 ? roundMoney(n) : 0;
};

/** Noon local time of a yyyy-mm-dd date, so that no time zone moves it to another day. */
function noonOf(date: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!m) return null;
  const at = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12, 0, 0, 0).getTime();
  return Number.isFinite(at) ? at : null;
}

/** The ticked debts with a name and an amount above 0, for `importOpeningBalances`. */
export function debtsToSave(rows: DebtReview[], matched: (row: DebtReview) => string | null): OpeningRow[] {
  return rows
    .filter((r) => r.on && r.name.trim() && amountOf(r.amount) > 0)
    .map((r) => ({ customer_id: matched(r), name: r.name.trim(), phone: r.phone.trim(), amount: amountOf(r.amount), note: r.note.trim(), owed_since: noonOf(r.date) }));
}

export function debtsTotal(rows: DebtReview[]): number {
  return roundMoney(debtsToSave(rows, () => null).reduce((sum, r) => sum + r.amount, 0));
}

type Named = { id: string; name: string; deleted_at: number | null };

/** The live product a row would update, when its box is ticked. */
export function updatedProduct<P extends Named>(row: ProductReview, products: P[]): P | undefined {
  return findProductByName(products, row.name);
}

/**
 * The ticked rows with a name for `importProducts` (stock read in the numbers of the interface's
 * `language`), or the keys of those that would add a new product without a price above 0.
 */
export function productsToSave<P extends Named>(rows: ProductReview[], products: P[], language: string | null | undefined): { rows: ImportRow[] } | { needPrice: number[] } {
  const taken = rows.filter((r) => r.on && r.name.trim());
  const out: ImportRow[] = [];
  const needPrice: number[] = [];
  for (const r of taken) {
    const existing = r.update ? updatedProduct(r, products) : undefined;
    const price = amountOf(r.price);
    if (!existing && !(price > 0)) needPrice.push(r.key);
    const qty = parseQuantity(r.qty, language);
    out.push({ name: r.name.trim(), unit: r.unit.trim(), price, qty: Number.isFinite(qty) && qty > 0 ? qty : 0, update_id: existing?.id ?? null });
  }
  return needPrice.length ? { needPrice } : { rows: out };
}
