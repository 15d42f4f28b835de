// The figures that need all of history, shared by every screen: the customers' and suppliers'
// balances (web/lib/figures/balances.ts) beside the stock levels of the live data, each brought
// up to date for the records that changed and kept on the device between starts.
import { followToday, keptFigure, liveStockLevels, liveView, readBusinessAtPageStart, useLive } from "../../data/live";
import { liveStore } from "../../data/live-tables";
import type { customerBalances, supplierBalances } from "../money";
import { BalancesValue, SupplierBalancesValue } from "./balances";

export function liveBalances(): BalancesValue {
  return liveStore().value("useBalances", (store) =>
    keptFigure(store, "balances", new BalancesValue(store, liveView("useSales"), liveView("usePayments"), liveView("useReturns"))),
  );
}

export function liveSupplierBalances(): SupplierBalancesValue {
  return liveStore().value("useSupplierBalances", (store) =>
    keptFigure(store, "suppliers", new SupplierBalancesValue(store, liveView("usePurchases"), liveView("usePayments"))),
  );
}

/**
 * Starts reading the balances and stock levels kept on the device, without reading any table:
 * the gate calls it as it mounts, so that the figures are in while its splash is still up.
 * Read only when the first screen asked for them, their unpacking waited behind that screen's
 * drawing and the till's (F2 a moment after the start), some 200-400 ms in the desktop view.
 */
export function readKeptFiguresEarly(): void {
  liveBalances();
  liveStockLevels();
  followToday();
}

/**
 * At an application page's start, as soon as this module is in: the business (which the gate
 * waits for) and the kept figures, rather than when the gate's larger code has come and run.
 */
export function readAtPageStart(): void {
  readBusinessAtPageStart();
  readKeptFiguresEarly();
}

export function useBalances(): ReturnType<typeof customerBalances> | undefined {
  return useLive(liveBalances());
}

export function useSupplierBalances(): ReturnType<typeof supplierBalances> | undefined {
  return useLive(liveSupplierBalances());
}
