// Both stocktake pages are open to helpers (who count) while the part is switched on.
import { useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate, type PageGate } from "../../data/rights";

export function useStocktakeGate(): PageGate {
  const role = useRole();
  const on = useFeature("stocktake");
  return pageGate({ role, partOn: on });
}
