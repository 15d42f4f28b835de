// Carts set aside: parked on this device to serve the next customer and taken up again later, or
// goods set aside on layaway for a customer who pays over time.
import { useRef, useState } from "react";
import { Button, Field, Sheet, toast } from "../kit";
import { businessSetting } from "../../data/business";
import { helperDiscountCheck, parkLabel, parkSale, parkedSummary, readParked, unparkSale } from "../../lib/sale-screen";
import { LayawaySheet } from "../layaway/LayawaySheet";
import type { Cart } from "./cart";
import type { TillCustomer } from "./customer";
import type { TillMessage } from "./message";
import type { TillPayment } from "./payment";
import type { Till } from "./till";

export function useParking() {
  const [parkOpen, setParkOpen] = useState(false);
  const [parkedOpen, setParkedOpen] = useState(false);
  const [parkText, setParkText] = useState("");
  const [layawayOpen, setLayawayOpen] = useState(false);
  return { parkOpen, setParkOpen, parkedOpen, setParkedOpen, parkText, setParkText, layawayOpen, setLayawayOpen };
}

export type Parking = ReturnType<typeof useParking>;

export function ParkedButton({ till, parking }: { till: Till; parking: Parking }) {
  const parked = readParked(till.parkedRaw);
  if (!(till.parkOn && till.isSale && parked.length)) return null;
  return (
    <Button kind="secondary" onClick={() => parking.setParkedOpen(true)}>
      {till.t("parkedTitle")} · {till.t("parkedCount", { count: parked.length })}
    </Button>
  );
}

/** Layaway and park, under the cart. */
export function AsideButtons({ till, cart, parking, message }: { till: Till; cart: Cart; parking: Parking; message: TillMessage }) {
  const { t, cap } = till;
  const { lines } = cart;
  // A layaway keeps the helpers' discount limit as a sale does.
  const openLayaway = () => {
    const refused = cap != null && till.discountsOn ? helperDiscountCheck(lines, cart.saleOff, cap) : null;
    if (refused) {
      message.setError(
        refused.line
          ? { key: "discOverLimitOn", vars: { name: refused.line, percent: cap } }
          : { key: "discOverLimitOn", vars: { percent: cap }, keyVars: { name: "discWholeSale" } },
      );
      return;
    }
    parking.setLayawayOpen(true);
  };
  return (
    <>
      {till.layawayOn && till.isSale && !till.editing && lines.length ? (
        <Button kind="secondary" onClick={openLayaway}>
          {t("lgSheetTitle")}
        </Button>
      ) : null}
      {till.parkOn && till.isSale && lines.length ? (
        <Button kind="secondary" onClick={() => parking.setParkOpen(true)}>
          {t("parkButton")}
        </Button>
      ) : null}
    </>
  );
}

export function ParkingSheets(props: { till: Till; cart: Cart; chosen: TillCustomer; payment: TillPayment; parking: Parking; message: TillMessage }) {
  const { till, cart, chosen, payment, parking, message } = props;
  const { t, money } = till;
  const { lines } = cart;
  const parked = readParked(till.parkedRaw);
  // After a park the next customer comes: the focus goes where their first item is typed, and
  // stays there when the sheet goes, rather than back to the Park button, which went with the cart.
  const justParked = useRef(false);
  const parkingNow = useRef(false);
  const park = async () => {
    // Enter pressed twice parks the cart once.
    if (parkingNow.current || !lines.length) return;
    parkingNow.current = true;
    try {
      await parkSale({ customer_id: chosen.customerId, label: parkLabel(parking.parkText, chosen.customer?.name, t("walkIn")), items: lines, notes: cart.notes, discount: cart.saleOff });
    } catch (e) {
      parkingNow.current = false;
      throw e;
    }
    cart.setLines([]);
    cart.setSaleOff(null);
    chosen.setCustomerId(null);
    cart.setNotes("");
    payment.setPay((p) => ({ ...p, mode: "full", paidText: "", reference: "" }));
    message.setError(null);
    parking.setParkText("");
    justParked.current = true;
    parking.setParkOpen(false);
    // At once, not once the sheet has slid away: what is typed meanwhile is the next item.
    requestAnimationFrame(() => tillStart()?.focus());
    toast.success(t("parkSaved"));
  };
  const nextCustomerFocus = () => {
    parkingNow.current = false;
    if (!justParked.current) return null;
    justParked.current = false;
    return tillStart();
  };
  return (
    <>
      <Sheet open={parking.parkOpen} onOpenChange={parking.setParkOpen} title={t("parkButton")} focusOnClose={nextCustomerFocus}>
        <form
          onSubmit={(e) => {
            e.preventDefault();
            void park();
          }}
        >
          <Field label={t("parkLabel")} value={parking.parkText} onChange={parking.setParkText} hint={t("parkLabelHint")} optional autoFocus />
          <Button type="submit">{t("parkButton")}</Button>
        </form>
      </Sheet>
      <Sheet open={parking.parkedOpen} onOpenChange={parking.setParkedOpen} title={t("parkedTitle")} description={lines.length ? t("parkReplaceWarn") : undefined}>
        <ul className="sale-pick-list">
          {parked.map((p) => {
            const s = parkedSummary(p);
            return (
              <li key={p.id} className="sale-parked">
                <span className="sale-pick-name">{p.label}</span>
                <span className="hint">{t("parkItems", { count: s.count, amount: money(s.amount) })}</span>
                <Button
                  onClick={async () => {
                    const got = await unparkSale(p.id);
                    if (got) {
                      chosen.setCustomerId(got.customer_id);
                      cart.setLines(got.items);
                      cart.setSaleOff(got.discount);
                      cart.setNotes(got.notes);
                      message.clear();
                    }
                    parking.setParkedOpen(false);
                  }}
                >
                  {t("parkContinue")}
                </Button>
                <Button kind="secondary" onClick={() => void unparkSale(p.id)}>
                  {t("delete")}
                </Button>
              </li>
            );
          })}
        </ul>
      </Sheet>
      {till.layawayOn ? (
        <LayawaySheet
          open={parking.layawayOpen}
          onOpenChange={parking.setLayawayOpen}
          customer={chosen.customer ? { id: chosen.customer.id, name: chosen.customer.name } : null}
          lines={lines}
          saleDiscount={till.discountsOn ? cart.totals.saleDiscount : 0}
          total={cart.totals.total}
          money={money}
          etims={till.etimsOn && Boolean(businessSetting(till.business, "etims_on")) && till.account != null}
        />
      ) : null}
    </>
  );
}

/** Where a new cart starts: the shelf's search box on the desk, the Add item button on the phone. */
function tillStart(): HTMLElement | null {
  return document.querySelector<HTMLElement>(".sale-screen input[type=search], .sale-screen .sale-add-item .btn");
}
