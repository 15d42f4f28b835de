// The bottles a customer of a water round still holds, on their page.
import { useMemo } from "react";
import { useBusiness, useDeliveries } from "../../data/live";
import { useToolOn } from "../../data/remote-config";
import { containersOwed, countsContainers, type Delivery } from "../../lib/deliveries/records";
import { useT } from "../../lib/i18n/useT";
import { StatusPill } from "../kit";
import "./deliveries.css";

export function ContainersHeld({ customerId }: { customerId: string }) {
  const t = useT();
  const on = useToolOn("deliveries");
  const business = useBusiness();
  const deliveries = useDeliveries() as Delivery[] | undefined;
  const held = useMemo(() => (deliveries ? (containersOwed(deliveries).get(customerId) ?? 0) : 0), [deliveries, customerId]);
  if (!on || !countsContainers(business) || held === 0) return null;
  return (
    <p className="containers-held" data-containers={held}>
      <StatusPill tone={held > 0 ? "warn" : "neutral"}>
        {t("delContainersHeld")}: {held}
      </StatusPill>
    </p>
  );
}
