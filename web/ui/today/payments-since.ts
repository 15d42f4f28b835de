// The live payments made since a moment (today's midnight), kept up to date from each change:
// today's line of money held needs a day's payments, not the year's list of them in order,
// which would be copied again at every sale.
import { useCallback, useSyncExternalStore } from "react";
import type { SyncRecord, SyncTable } from "../../data/db";
import { LiveValue, liveStore, type Diffs, type LiveStore } from "../../data/live-tables";

class PaymentsSince extends LiveValue<SyncRecord[]> {
  readonly tables: SyncTable[] = ["payments"];
  constructor(
    store: LiveStore,
    private readonly from: number,
  ) {
    super(store);
  }
  private counts(r: SyncRecord | undefined): r is SyncRecord {
    return r !== undefined && r.deleted_at == null && (r.paid_at as number) >= this.from;
  }
  protected build(): SyncRecord[] {
    const out: SyncRecord[] = [];
    for (const r of this.store.table("payments").rows.values()) if (this.counts(r)) out.push(r);
    return out;
  }
  protected update(list: SyncRecord[], diffs: Diffs): SyncRecord[] {
    const changed = diffs.get("payments") ?? [];
    if (!changed.some((d) => this.counts(d.before) || this.counts(d.after))) return list;
    const gone = new Set(changed.map((d) => d.id));
    const next = list.filter((r) => !gone.has(r.id));
    for (const d of changed) if (this.counts(d.after)) next.push(d.after);
    return next;
  }
}

/** The live payments with `paid_at` at or after `from`, in no particular order; undefined while loading or when `on` is false. */
export function usePaymentsSince(from: number, on: boolean): SyncRecord[] | undefined {
  const value = liveStore().value(`paymentsSince:${from}`, (store) => new PaymentsSince(store, from));
  const subscribe = useCallback((l: () => void) => (on ? value.subscribe(l) : () => {}), [on, value]);
  const get = useCallback(() => (on ? value.state.value : undefined), [on, value]);
  const state = useSyncExternalStore(subscribe, get, get);
  return state;
}
