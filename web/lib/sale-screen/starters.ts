// What the till starts from: its mode, a quote to convert or edit, a booking, the paid amount.
import { productUnits, type SaleLine } from "../money";
import { addToCart, type CartProduct } from "./cart";
import { lineOffFromDiscount, type CartLine, type DiscountChoice } from "./discounts";
import type { PayMode } from "./checks";

export interface SaleSearch {
  kind?: "sale" | "quote";
  customer?: string;
  quote?: string;
  edit?: string;
  booking?: string;
  mpesa?: string;
  paid?: number;
  scan?: string;
}

/** An open quote is edited only by the owner with quotes on; otherwise the kind asked for, or a sale. */
export function saleMode(search: SaleSearch, quotesOn: boolean, isOwner: boolean): { kind: "sale" | "quote"; editing: boolean } {
  if (quotesOn && isOwner && search.edit) return { kind: "quote", editing: true };
  return { kind: quotesOn ? (search.kind ?? "sale") : "sale", editing: false };
}

interface QuoteLike {
  kind: string;
  customer_id: string | null;
  items: SaleLine[];
  discount?: number | null;
  discount_reason?: string | null;
  notes?: string;
}

export function fromQuote(quote: QuoteLike): { customerId: string | null; lines: CartLine[]; saleOff: DiscountChoice | null; notes: string } {
  const saleOff: DiscountChoice | null =
    quote.discount != null && quote.discount > 0 ? { kind: "amount", value: quote.discount, reason: quote.discount_reason ?? "" } : null;
  return { customerId: quote.customer_id ?? null, lines: (quote.items ?? []).map(lineOffFromDiscount), saleOff, notes: quote.notes ?? "" };
}

interface BookingLike {
  customer_id?: string | null;
  customer_name?: string;
  staff?: string;
  product_id?: string | null;
}

export function fromBooking(
  booking: BookingLike,
  products: Map<string, CartProduct>,
  lines: CartLine[],
): { customerId: string | null; walkInName: string; servedBy: string; lines: CartLine[] } {
  const product = booking.product_id ? products.get(booking.product_id) : undefined;
  const next = product && lines.length === 0 ? addToCart(lines, product, productUnits(product)[0], 1) : lines;
  return {
    customerId: booking.customer_id ?? null,
    walkInName: booking.customer_id ? "" : String(booking.customer_name ?? ""),
    servedBy: String(booking.staff ?? ""),
    lines: next,
  };
}

/** The `paid` amount against what is to pay: all of it is paid in full, less is a part payment. */
export function modeFromPaid(paid: number, toPay: number): { mode: PayMode; paidText: string } {
  if (paid >= toPay) return { mode: "full", paidText: String(paid) };
  return { mode: "part", paidText: String(paid) };
}

function pad(n: number): string {
  return String(n).padStart(2, "0");
}

export function dayText(t: number): string {
  const d = new Date(t);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

export function defaultDueDay(now: number): string {
  const d = new Date(now);
  d.setDate(d.getDate() + 7);
  return dayText(d.getTime());
}

/** The end of a local day given as yyyy-mm-dd; null when empty or unreadable. */
export function endOfDay(day: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day.trim());
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 23, 59, 59).getTime();
}

/** A delivery's date and time joined into a local time; null when either is missing. */
export function joinLocal(day: string, time: string): number | null {
  const d = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day.trim());
  const t = /^(\d{1,2}):(\d{2})$/.exec(time.trim());
  if (!d || !t) return null;
  return new Date(Number(d[1]), Number(d[2]) - 1, Number(d[3]), Number(t[1]), Number(t[2])).getTime();
}

export function wholeAtLeastZero(text: string): number {
  const n = Math.floor(Number(text));
  return Number.isFinite(n) && n > 0 ? n : 0;
}
