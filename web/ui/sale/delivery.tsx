// A delivery planned with the sale: the switch, and the place and rider, whose place and phone
// follow the chosen customer.
import { useEffect, useState } from "react";
import { SwitchRow } from "../kit";
import { lastDeliveryPlace } from "../../lib/deliveries/records";
import { DeliveryFields, NO_DELIVERY_FIELDS, type DeliveryFieldValues } from "../deliveries/DeliveryFields";
import type { TillCustomer } from "./customer";
import type { Till } from "./till";

export function useTillDelivery(till: Till, chosen: TillCustomer) {
  const [deliveryOn, setDeliveryOn] = useState(false);
  const [delivery, setDelivery] = useState<DeliveryFieldValues>(NO_DELIVERY_FIELDS);
  const [placeError, setPlaceError] = useState(false);
  const { deliveries } = till;
  const { customer } = chosen;
  useEffect(() => {
    if (!deliveryOn || !deliveries || !customer) return;
    const place = lastDeliveryPlace(deliveries as never, customer.id);
    setDelivery((d) => ({ ...d, place: d.place || place, phone: customer.phone ?? d.phone }));
  }, [customer?.id, deliveryOn, deliveries]); // eslint-disable-line react-hooks/exhaustive-deps
  return {
    deliveryOn,
    setDeliveryOn,
    delivery,
    setDelivery,
    placeError,
    setPlaceError,
    /** Back to the business's default, with every field empty. */
    reset() {
      setDelivery(NO_DELIVERY_FIELDS);
      setDeliveryOn(till.business?.preset === "delivery");
    },
  };
}

export type TillDelivery = ReturnType<typeof useTillDelivery>;

export function DeliveryPart({ till, delivery }: { till: Till; delivery: TillDelivery }) {
  if (!(till.isSale && till.deliveriesOn)) return null;
  return (
    <section className="sale-delivery">
      <SwitchRow label={till.t("delSwitch")} checked={delivery.deliveryOn} onChange={delivery.setDeliveryOn} />
      {delivery.deliveryOn ? (
        <>
          <DeliveryFields fields={delivery.delivery} onChange={(change) => delivery.setDelivery((d) => ({ ...d, ...change }))} placeError={delivery.placeError} />
        </>
      ) : null}
    </section>
  );
}
