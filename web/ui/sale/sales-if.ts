// The till's reads of the shop's sales. The wide till shows none of them: keeping a year's
// sales list up to date for it would cost every save a copy of that list, so it reads the list
// only where it is shown or needed (the phone's quick picks, a quote being opened, serial
// numbers), and asks the live table itself whether the shop has sold before.
import { useCallback, useSyncExternalStore } from "react";
import type { SyncRecord } from "../../data/db";
import { liveView } from "../../data/live";
import { liveStore, type LiveState } from "../../data/live-tables";

const NOT_READ: LiveState<SyncRecord[]> = { value: undefined, failed: false, error: undefined };

/** `useSales` when `wanted`, else undefined (and nothing kept up to date for this screen). */
export function useSalesIf(wanted: boolean): SyncRecord[] | undefined {
  return useViewIf("useSales", wanted);
}

/** `useReturns` when `wanted`: returned serial numbers can be sold again. */
export function useReturnsIf(wanted: boolean): SyncRecord[] | undefined {
  return useViewIf("useReturns", wanted);
}

function useViewIf(name: "useSales" | "useReturns", wanted: boolean): SyncRecord[] | undefined {
  const view = liveView(name);
  const subscribe = useCallback((listener: () => void) => (wanted ? view.subscribe(listener) : () => {}), [view, wanted]);
  const read = useCallback(() => (wanted ? view.state : NOT_READ), [view, wanted]);
  const state = useSyncExternalStore(subscribe, read, read);
  if (state.failed) throw state.error;
  return state.value;
}

/** Whether the shop has a live sale (quotes aside); undefined until its sales are read. */
export function hasSoldBefore(): boolean | undefined {
  const table = liveStore().table("sales");
  if (!table.ready) return undefined;
  for (const r of table.rows.values()) if (r.deleted_at == null && r.kind === "sale") return true;
  return false;
}
