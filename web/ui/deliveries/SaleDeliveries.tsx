// A sale's deliveries on its page, each leading to the deliveries page; an open sale without
// one can have one arranged.
import { useMemo, useState } from "react";
import { Truck } from "lucide-react";
import { useDeliveries } from "../../data/live";
import { useToolOn } from "../../data/remote-config";
import type { Delivery } from "../../lib/deliveries/records";
import { useT } from "../../lib/i18n/useT";
import { ownValue } from "../../lib/own";
import type { Sale } from "../../lib/selling/types";
import { Button, RowLink } from "../kit";
import { DeliverySheet } from "./DeliverySheet";
import "./deliveries.css";

const STATE_KEYS: Record<Delivery["status"], string> = { pending: "delToDeliver", out: "delOnTheWay", delivered: "delDelivered", failed: "delStatusFailed" };

export function SaleDeliveries({ sale }: { sale: Sale }) {
  const t = useT();
  const on = useToolOn("deliveries");
  const deliveries = useDeliveries() as Delivery[] | undefined;
  const [arranging, setArranging] = useState(false);
  const mine = useMemo(() => (deliveries ?? []).filter((d) => d.sale_id === sale.id), [deliveries, sale.id]);
  if (!on || !deliveries || sale.kind !== "sale") return null;
  if (!mine.length) {
    if (sale.status !== "open") return null;
    return (
      <>
        <Button kind="secondary" onClick={() => setArranging(true)}>
          <Truck aria-hidden="true" /> {t("delArrange")}
        </Button>
        {arranging ? <DeliverySheet open onOpenChange={setArranging} sale={sale} /> : null}
      </>
    );
  }
  // A state written by a newer version shows as it was written.
  const stateText = (status: string) => {
    const key = ownValue(STATE_KEYS, status);
    return key ? t(key) : String(status ?? "");
  };
  return (
    <div className="row-list sale-deliveries" role="list" aria-label={t("menuDeliveries")}>
      {mine.map((d) => (
        <RowLink key={d.id} to="/deliveries" icon={Truck} title={`${t("delOne")} · ${stateText(d.status)}`} subtitle={[d.place, d.rider].filter(Boolean).join(" · ")} />
      ))}
    </div>
  );
}
