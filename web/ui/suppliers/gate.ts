// The three buying pages are the owner's, and only while the shop buys from suppliers.
import { useBusiness, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate, type PageGate } from "../../data/rights";
import { moduleOn } from "../../lib/industries";

export function useSuppliersGate(): PageGate {
  const role = useRole();
  const feature = useFeature("suppliers");
  const business = useBusiness();
  const partOn = business === undefined ? null : feature && !!business && moduleOn(business, "suppliers");
  const gate = pageGate({ role, ownerOnly: true, partOn });
  return gate === "open" && business === undefined ? "loading" : gate;
}
