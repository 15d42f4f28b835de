// The reorder list's groups and each supplier's order message. Nothing is recorded: the shop
// enters the purchase when the goods come.
import type { ReorderSuggestion } from "../insights/reorder";

export interface ReorderGroup<S extends ReorderSuggestion> {
  supplierId: string | null;
  supplierName: string;
  lines: S[];
}

/** By supplier in order of first appearance, the group without a supplier last. */
export function reorderGroups<S extends ReorderSuggestion>(suggestions: S[], supplierNames: Map<string, string>): ReorderGroup<S>[] {
  const groups = new Map<string | null, ReorderGroup<S>>();
  for (const s of suggestions) {
    let g = groups.get(s.supplierId);
    if (!g) groups.set(s.supplierId, (g = { supplierId: s.supplierId, supplierName: (s.supplierId && supplierNames.get(s.supplierId)) || s.supplierName || "", lines: [] }));
    g.lines.push(s);
  }
  const none = groups.get(null);
  groups.delete(null);
  return none ? [...groups.values(), none] : [...groups.values()];
}

/** The lines of the message: only quantities that read, with commas removed, as above 0. */
export function orderLines(lines: { text: string; unit: string; name: string }[]): string[] {
  return lines.filter((l) => Number(l.text.replace(/,/g, "").trim()) > 0).map((l) => `• ${l.text} ${l.unit} ${l.name}`);
}
