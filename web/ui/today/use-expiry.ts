// Batches with expiry dates, only while expiry tracking is on: the stock movements are not read
// at all for a shop that does not track expiry.
import { useCallback, useMemo, useSyncExternalStore } from "react";
import { liveView, useProducts, useStockLevels } from "../../data/live";
import { expiryBatches, type ExpiryBatch } from "../../lib/insights";

export function useExpiryBatches(on: boolean): ExpiryBatch[] | undefined {
  const movementsView = liveView("useMovements");
  const subscribe = useCallback((listener: () => void) => (on ? movementsView.subscribe(listener) : () => {}), [on, movementsView]);
  const get = useCallback(() => (on ? movementsView.state.value : undefined), [on, movementsView]);
  const movements = useSyncExternalStore(subscribe, get, get);
  const products = useProducts();
  const levels = useStockLevels();
  return useMemo(
    () => (on && movements && products && levels ? expiryBatches(products as never, movements as never, levels) : undefined),
    [on, movements, products, levels],
  );
}
