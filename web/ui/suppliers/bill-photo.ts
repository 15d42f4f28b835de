// A supplier's bill as the photo reader answered it, in the shape the invoice check sheet takes.
import type { BillLine, BillReading } from "../../lib/purchasing";

const text = (v: unknown, max = 200) => (typeof v === "string" ? v.trim().slice(0, max) : "");
const amount = (v: unknown) => {
  const n = typeof v === "number" ? v : typeof v === "string" ? Number(v.replace(/,/g, "")) : NaN;
  return Number.isFinite(n) && n >= 0 ? n : 0;
};

/** The bill as read, with every field given its type; lines without a name are left out. */
export function billFromAnswer(raw: unknown): BillReading {
  const read = (raw && typeof raw === "object" ? raw : {}) as Record<string, unknown>;
  const lines: BillLine[] = (Array.isArray(read.lines) ? read.lines : [])
    .filter((l): l is Record<string, unknown> => !!l && typeof l === "object")
    .map((l) => ({ name: text(l.name), unit: text(l.unit, 40), qty: amount(l.qty) || 1, cost: amount(l.cost), unsure: l.unsure === true }))
    .filter((l) => l.name);
  return { lines, total: amount(read.total), supplier: text(read.supplier), reference: text(read.reference, 60) };
}
