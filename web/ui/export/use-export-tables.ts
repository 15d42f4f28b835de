// The tables an export reads, taken once when the screen opens from the page's live tables
// (each read from the database once per page), deleted rows included: names of customers,
// suppliers, sales and purchases are looked up among every stored row.
import { useEffect, useState } from "react";
import type { SyncRecord, SyncTable } from "../../data/db";
import { LiveValue, liveStore, type LiveStore } from "../../data/live-tables";
import type { ExportTables } from "../../lib/export";

const TABLES: Record<keyof ExportTables, SyncTable> = {
  sales: "sales",
  payments: "payments",
  expenses: "expenses",
  purchases: "purchases",
  customers: "customers",
  suppliers: "suppliers",
  products: "products",
  movements: "stock_movements",
  returns: "returns",
};

/** Every stored row of a table, in the order the table holds them. */
class AllRows extends LiveValue<SyncRecord[]> {
  readonly tables: SyncTable[];
  constructor(store: LiveStore, table: SyncTable) {
    super(store);
    this.tables = [table];
  }
  protected build(): SyncRecord[] {
    return [...this.store.table(this.tables[0]).rows.values()];
  }
  protected update(): SyncRecord[] {
    return this.build();
  }
}

export type ExportTablesState = { tables: ExportTables; error?: undefined } | { tables?: undefined; error: unknown } | undefined;

export function useExportTables(): ExportTablesState {
  const [state, setState] = useState<ExportTablesState>();
  useEffect(() => {
    const store = liveStore();
    const values = (Object.keys(TABLES) as (keyof ExportTables)[]).map((key) => [key, store.value(`export:${TABLES[key]}`, (s) => new AllRows(s, TABLES[key]))] as const);
    let stops: (() => void)[] = [];
    const stop = () => {
      for (const s of stops) s();
      stops = [];
    };
    const check = () => {
      if (stops.length < values.length) return;
      const failed = values.find(([, v]) => v.state.failed);
      if (failed) {
        setState({ error: failed[1].state.error });
        stop();
        return;
      }
      if (values.some(([, v]) => v.state.value === undefined)) return;
      // Once: later changes are not followed, the export is of what was there when it opened.
      setState({ tables: Object.fromEntries(values.map(([k, v]) => [k, v.state.value])) as unknown as ExportTables });
      stop();
    };
    stops = values.map(([, v]) => v.subscribe(check));
    check();
    return stop;
  }, []);
  return state;
}
