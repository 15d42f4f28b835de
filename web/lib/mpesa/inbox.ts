// The payments the backend has seen arrive (`mpesa_inbox`, pulled only) that the shop has not
// recorded or set aside yet, and recording or ignoring one of them.
import { currentDb, getMeta, setMeta } from "../../data/db";
import { recordCustomerPayment, recordSalePayment, type Payment } from "../selling";
import type { PaymentCandidate } from "./match";
import type { MpesaMessage } from "./parse";

export const IGNORED_KEY = "mpesa_ignored";
export const IGNORED_KEPT = 500;

interface InboxRow {
  receipt?: unknown;
  amount?: unknown;
  name?: unknown;
  phone?: unknown;
  paid_at?: unknown;
  deleted_at?: number | null;
}

interface ReferencedPayment {
  reference?: unknown;
  deleted_at?: number | null;
}

const codeKey = (v: unknown) => String(v ?? "").trim().toUpperCase();
const text = (v: unknown) => (typeof v === "string" ? v : "");
const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : Number(v) || 0);

/** The transaction codes already on live payments, trimmed and upper-cased. */
export function usedReferences(payments: readonly ReferencedPayment[]): Set<string> {
  const used = new Set<string>();
  for (const p of payments) {
    if (p.deleted_at != null) continue;
    const ref = codeKey(p.reference);
    if (ref) used.add(ref);
  }
  return used;
}

export function inboxCandidate(row: InboxRow): PaymentCandidate {
  const at = row.paid_at == null ? null : num(row.paid_at);
  return { code: text(row.receipt), amount: num(row.amount), name: text(row.name), phone: text(row.phone), at };
}

export function messageCandidate(message: MpesaMessage): PaymentCandidate {
  return { code: message.code, amount: message.amount, name: message.name, phone: message.phone, at: message.at };
}

/** The inbox payments still to record, newest first. */
export function incomingPayments(rows: readonly InboxRow[], payments: readonly ReferencedPayment[], ignored: readonly string[]): PaymentCandidate[] {
  const used = usedReferences(payments);
  const skipped = new Set(ignored.map(codeKey));
  return rows
    .filter((r) => r.deleted_at == null && !used.has(codeKey(r.receipt)) && !skipped.has(codeKey(r.receipt)))
    .sort((a, b) => num(b.paid_at) - num(a.paid_at))
    .map(inboxCandidate);
}

export async function ignoredCodes(): Promise<string[]> {
  const v = await getMeta<unknown>(IGNORED_KEY);
  return Array.isArray(v) ? v.filter((c): c is string => typeof c === "string") : [];
}

/** Sets a payment aside for good; the list keeps the last 500 codes set aside. */
export async function ignoreMpesaCode(code: string): Promise<void> {
  const key = codeKey(code);
  if (!key) return;
  const db = currentDb();
  await db.transaction("rw", db.meta, async () => {
    const list = await ignoredCodes();
    if (list.some((c) => codeKey(c) === key)) return;
    await setMeta(IGNORED_KEY, [...list, key].slice(-IGNORED_KEPT), db);
  });
}

/**
 * Records a mobile-money payment under its transaction code: on a customer's account, where it
 * settles their oldest debts first, or on one sale.
 */
export function recordMpesaPayment(payment: PaymentCandidate, to: { customer_id: string } | { sale_id: string }, note = ""): Promise<Payment> {
  const entry = { amount: payment.amount, method: "mpesa", reference: payment.code.trim().toUpperCase(), note };
  return "customer_id" in to ? recordCustomerPayment(to.customer_id, entry) : recordSalePayment(to.sale_id, entry);
}
