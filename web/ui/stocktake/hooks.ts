// Live stocktakes and their count rows. Stocktakes are few; counts are read by their index, so a
// count saved on another phone re-reads only that stocktake's rows.
import { currentDb } from "../../data/db";
import { useCachedQuery } from "../../data/live";
import type { Stocktake, StocktakeCount } from "../../lib/stocktake";

async function liveStocktakes(): Promise<Stocktake[]> {
  const rows = ((await currentDb().stocktakes.toArray()) as unknown as Stocktake[]).filter((r) => r.deleted_at == null);
  const open = (r: Stocktake) => (r.status === "counting" ? 0 : 1);
  return rows.sort((a, b) => open(a) - open(b) || b.started_at - a.started_at);
}

export const useStocktakes = () => useCachedQuery("useStocktakes", liveStocktakes);

export function useStocktake(id: string): Stocktake | null | undefined {
  return useCachedQuery(`useStocktake:${id}`, async () => {
    const row = (await currentDb().stocktakes.get(id)) as unknown as Stocktake | undefined;
    return row && row.deleted_at == null ? row : null;
  });
}

export function useStocktakeCounts(id: string): StocktakeCount[] | undefined {
  return useCachedQuery(`useStocktakeCounts:${id}`, async () =>
    ((await currentDb().stocktake_counts.where("stocktake_id").equals(id).toArray()) as unknown as StocktakeCount[]).filter((r) => r.deleted_at == null),
  );
}
