// Which product of the receiving shop a moved product is: the same barcode, else the same name
// sold by the same unit.
import type { SyncRecord } from "../../data/db";

const trimmed = (v: unknown) => String(v ?? "").trim();
const folded = (v: unknown) => trimmed(v).toLowerCase();

export function matchTransferProduct(theirs: SyncRecord[], product: SyncRecord): SyncRecord | undefined {
  const live = theirs.filter((p) => p.deleted_at == null);
  const code = trimmed(product.barcode);
  const byCode = code ? live.find((p) => trimmed(p.barcode) === code) : undefined;
  return byCode ?? live.find((p) => folded(p.name) === folded(product.name) && folded(p.base_unit) === folded(product.base_unit));
}

export interface MoveEntry {
  id: string;
  moved_at: number;
  out: boolean;
  note: string;
  lines: { product_id: string; qty: number }[];
}

/** One entry per move (the movements sharing a transfer id), newest first. */
export function transferHistory(movements: SyncRecord[]): MoveEntry[] {
  const entries = new Map<string, MoveEntry>();
  for (const m of movements) {
    if (m.reason !== "transfer" || m.deleted_at != null) continue;
    const id = typeof m.ref_id === "string" && m.ref_id ? m.ref_id : m.id;
    let entry = entries.get(id);
    if (!entry) {
      entry = { id, moved_at: Number(m.moved_at) || 0, out: Number(m.qty) < 0, note: String(m.note ?? ""), lines: [] };
      entries.set(id, entry);
    }
    entry.lines.push({ product_id: m.product_id, qty: Math.abs(Number(m.qty) || 0) });
  }
  return [...entries.values()].sort((a, b) => b.moved_at - a.moved_at);
}
