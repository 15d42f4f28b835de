// Parked carts: a customer steps aside, the till serves the next one. Kept in the device's meta
// only; they never sync.
import { getMeta, newId, setMeta } from "../../data/db";
import { roundMoney } from "../money";
import type { CartLine, DiscountChoice } from "./discounts";

export const PARKED_KEY = "parked_sales";

export interface ParkedSale {
  id: string;
  parked_at: number;
  customer_id: string | null;
  label: string;
  items: CartLine[];
  notes: string;
  discount: DiscountChoice | null;
}

export function parkLabel(typed: string, customerName: string | null | undefined, walkIn: string): string {
  return typed.trim() || String(customerName ?? "").trim() || walkIn;
}

export function readParked(value: unknown): ParkedSale[] {
  return Array.isArray(value) ? value.filter((p): p is ParkedSale => !!p && typeof p === "object" && Array.isArray(p.items)) : [];
}

export function parkedSummary(p: ParkedSale): { count: number; amount: number } {
  let sum = 0;
  for (const line of p.items) sum += Number(line.line_total) || 0;
  return { count: p.items.length, amount: roundMoney(sum) };
}

export async function parkSale(entry: Omit<ParkedSale, "id" | "parked_at">, now = Date.now()): Promise<ParkedSale> {
  const parked: ParkedSale = { ...entry, id: newId(), parked_at: now };
  const list = readParked(await getMeta(PARKED_KEY));
  await setMeta(PARKED_KEY, [...list, parked]);
  return parked;
}

/** Takes a parked sale off the list; the cart it held is returned to be put back. */
export async function unparkSale(id: string): Promise<ParkedSale | undefined> {
  const list = readParked(await getMeta(PARKED_KEY));
  const found = list.find((p) => p.id === id);
  await setMeta(
    PARKED_KEY,
    list.filter((p) => p.id !== id),
  );
  return found;
}
