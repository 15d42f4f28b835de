// Each customer's sales, payments (cancelled ones too) and returns, kept from the live tables
// and brought up to date for the rows a change touched: a customer's page reads its own few
// records instead of passing over a year of the shop's history.
import type { SyncRecord, SyncTable } from "./db";
import { LiveValue, type Diffs, type LiveStore, type View } from "./live-tables";

export interface CustomerRecords {
  sales: SyncRecord[];
  payments: SyncRecord[];
  returns: SyncRecord[];
}

type Kind = keyof CustomerRecords;
const KINDS: [SyncTable, Kind][] = [
  ["sales", "sales"],
  ["payments", "payments"],
  ["returns", "returns"],
];

export const NO_RECORDS: CustomerRecords = { sales: [], payments: [], returns: [] };

// Sales and returns count only while they live; a payment shows in the history even cancelled.
const kept = (kind: Kind, r: SyncRecord) => kind === "payments" || r.deleted_at == null;

export class CustomerRecordsValue extends LiveValue<Map<string, CustomerRecords>> {
  readonly tables: SyncTable[] = ["sales", "payments", "returns"];

  constructor(store: LiveStore, ...views: View[]) {
    super(store);
    this.inputs.push(...views);
  }

  protected build(): Map<string, CustomerRecords> {
    const map = new Map<string, CustomerRecords>();
    for (const [table, kind] of KINDS)
      for (const r of this.store.table(table).rows.values()) {
        const c = r.customer_id;
        if (typeof c !== "string" || !c || !kept(kind, r)) continue;
        let entry = map.get(c);
        if (!entry) map.set(c, (entry = { sales: [], payments: [], returns: [] }));
        entry[kind].push(r);
      }
    return map;
  }

  protected update(value: Map<string, CustomerRecords>, diffs: Diffs): Map<string, CustomerRecords> {
    let next: Map<string, CustomerRecords> | null = null;
    // A customer's entry is copied once per flush, then changed in place.
    const copied = new Set<string>();
    const entryOf = (c: string): CustomerRecords => {
      next ??= new Map(value);
      let entry = next.get(c);
      if (!copied.has(c)) {
        entry = entry ? { sales: [...entry.sales], payments: [...entry.payments], returns: [...entry.returns] } : { sales: [], payments: [], returns: [] };
        next.set(c, entry);
        copied.add(c);
      }
      return entry!;
    };
    for (const [table, kind] of KINDS)
      for (const d of diffs.get(table) ?? []) {
        const before = d.before?.customer_id;
        if (typeof before === "string" && before && (next ?? value).has(before)) {
          const list = entryOf(before)[kind];
          const i = list.findIndex((r) => r.id === d.id);
          if (i >= 0) list.splice(i, 1);
        }
        const after = d.after;
        if (after && typeof after.customer_id === "string" && after.customer_id && kept(kind, after)) entryOf(after.customer_id)[kind].push(after);
      }
    return next ?? value;
  }
}
