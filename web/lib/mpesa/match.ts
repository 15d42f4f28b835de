// Who a mobile-money payment is from: phone numbers compared by their last nine digits (masked
// digits left out), names by the words they share, and the customers worth offering.
import type { Balances } from "../money";

/** A payment as the matcher and the inbox see it. */
export interface PaymentCandidate {
  code: string;
  amount: number;
  name: string;
  phone: string;
  at: number | null;
}

export interface MatchableCustomer {
  id: string;
  name: string;
  phone?: string | null;
  deleted_at?: number | null;
}

export interface PaymentMatch<C extends MatchableCustomer = MatchableCustomer> {
  customer: C;
  owed: number;
  score: number;
  reason: "phone" | "name";
}

const TAIL = 9;
const FEWEST_COMPARED = 5;

/** The last nine digits or asterisks of a number; empty when it has fewer. */
export function phoneTail(text: string | null | undefined): string {
  const kept = String(text ?? "").replace(/[^0-9*]/g, "");
  return kept.length < TAIL ? "" : kept.slice(-TAIL);
}

/** The same number: every visible digit of the two tails agrees, and at least five were seen. */
export function phonesMatch(a: string | null | undefined, b: string | null | undefined): boolean {
  const x = phoneTail(a);
  const y = phoneTail(b);
  if (!x || !y) return false;
  let compared = 0;
  for (let i = 0; i < TAIL; i++) {
    if (x[i] === "*" || y[i] === "*") continue;
    if (x[i] !== y[i]) return false;
    compared++;
  }
  return compared >= FEWEST_COMPARED;
}

export function nameWords(text: string | null | undefined): string[] {
  return String(text ?? "")
    .toLowerCase()
    .replace(/[^a-z\s']/g, " ")
    .split(/\s+/)
    .filter((w) => w.length >= 2);
}

/** The share of words the two names have in common, counted on the shorter side. */
export function nameOverlap(a: string | null | undefined, b: string | null | undefined): number {
  const listA = nameWords(a);
  const setB = new Set(nameWords(b));
  if (listA.length === 0 || setB.size === 0) return 0;
  if (listA.length <= setB.size) return listA.filter((w) => setB.has(w)).length / listA.length;
  const wordsA = new Set(listA);
  let common = 0;
  for (const w of setB) if (wordsA.has(w)) common++;
  return common / setB.size;
}

const PHONE_SCORE = 100;
const NAME_SCORE = 60;
const LEAST_SCORE = 30;
const OWES_BONUS = 5;
const EXACT_DEBT_BONUS = 15;
const MOST_MATCHES = 5;

/** The customers the payment may be from, best first, at most five. */
export function matchPaymentCustomers<C extends MatchableCustomer>(payment: PaymentCandidate, customers: readonly C[], balances: Pick<Balances, "customers"> | null | undefined): PaymentMatch<C>[] {
  const out: PaymentMatch<C>[] = [];
  for (const customer of customers) {
    if (customer.deleted_at != null) continue;
    const owed = balances?.customers.get(customer.id)?.balance ?? 0;
    const phoneHit = !!payment.phone && !!customer.phone && phonesMatch(payment.phone, customer.phone);
    let score = (phoneHit ? PHONE_SCORE : 0) + Math.round(NAME_SCORE * nameOverlap(payment.name, customer.name));
    if (score < LEAST_SCORE) continue;
    if (owed > 0) {
      score += OWES_BONUS;
      if (Math.abs(owed - payment.amount) < 0.01) score += EXACT_DEBT_BONUS;
    }
    out.push({ customer, owed, score, reason: phoneHit ? "phone" : "name" });
  }
  // Array sort is stable: equal scores keep the customers' own order.
  return out.sort((a, b) => b.score - a.score).slice(0, MOST_MATCHES);
}

const wordCount = (text: string) => text.trim().split(/\s+/).filter(Boolean).length;

/** The one customer a person surely is: the same phone, else exactly the same name. */
export function autoMatchCustomer<C extends MatchableCustomer>(person: { name?: string | null; phone?: string | null }, customers: readonly C[]): C | undefined {
  const live = customers.filter((c) => c.deleted_at == null);
  if (person.phone) {
    const byPhone = live.find((c) => !!c.phone && phonesMatch(person.phone, c.phone));
    if (byPhone) return byPhone;
  }
  const name = String(person.name ?? "");
  return live.find((c) => nameOverlap(c.name, name) === 1 && wordCount(c.name) === wordCount(name));
}
