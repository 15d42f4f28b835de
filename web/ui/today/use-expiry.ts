// Batches with expiry dates, only while expiry tracking is on and some product tracks its
// expiry: the stock movements are not read at all (nor followed at every sale) otherwise.
import { useCallback, useSyncExternalStore } from "react";
import type { SyncRecord } from "../../data/db";
import { liveView, useProducts, useStockLevels } from "../../data/live";
import { expiryBatches, type ExpiryBatch } from "../../lib/insights";
import { remembered } from "./remembered";

const NONE: ExpiryBatch[] = [];

const anyTracked = remembered((products: SyncRecord[]) => products.some((p) => p.track_expiry && p.deleted_at == null));

const batchesOf = remembered((products: SyncRecord[], movements: SyncRecord[], levels: ReadonlyMap<string, number>) => expiryBatches(products as never, movements as never, levels));

export function useExpiryBatches(on: boolean): ExpiryBatch[] | undefined {
  const products = useProducts();
  const levels = useStockLevels();
  const tracked = on && products !== undefined && anyTracked(products);
  const movementsView = liveView("useMovements");
  const subscribe = useCallback((listener: () => void) => (tracked ? movementsView.subscribe(listener) : () => {}), [tracked, movementsView]);
  const get = useCallback(() => (tracked ? movementsView.state.value : undefined), [tracked, movementsView]);
  const movements = useSyncExternalStore(subscribe, get, get);
  if (!on || !products || !levels) return undefined;
  if (!tracked) return NONE;
  return movements ? batchesOf(products, movements, levels) : undefined;
}
