// A till opened from a record starts from it, once, when its data is there: a quote to convert or
// change, a booking to serve, a code scanned elsewhere; and the business's own defaults (the
// delivery switch, the person serving).
import { useEffect, useRef } from "react";
import { useSearchParams } from "react-router";
import { fromBooking, fromQuote, type SaleSearch } from "../../lib/sale-screen";
import type { Cart } from "./cart";
import type { TillCustomer } from "./customer";
import type { TillDelivery } from "./delivery";
import type { ServedBy } from "./served-by";
import type { Till } from "./till";

export function useStarters(search: SaleSearch, till: Till, parts: { chosen: TillCustomer; cart: Cart; served: ServedBy; delivery: TillDelivery }): void {
  const [, setParams] = useSearchParams();
  const { sales, appointments, products, productMap, business, userName, myStaff, editing } = till;
  const { setCustomerId, setWalkInName } = parts.chosen;
  const { setLines, setSaleOff, setNotes, takeCode } = parts.cart;
  const { setServedBy } = parts.served;
  const { setDeliveryOn } = parts.delivery;

  const started = useRef<Set<string>>(new Set());
  const once = (name: string) => {
    if (started.current.has(name)) return false;
    started.current.add(name);
    return true;
  };
  useEffect(() => {
    const id = search.edit && editing ? search.edit : search.quote;
    if (!id || !sales) return;
    const quote = sales.find((s) => s.id === id && s.kind === "quote");
    if (!quote || !once(`quote:${id}`)) return;
    const start = fromQuote(quote);
    setCustomerId(start.customerId);
    setLines(start.lines);
    setSaleOff(start.saleOff);
    setNotes(start.notes);
  }, [sales, search.edit, search.quote, editing]);
  useEffect(() => {
    if (!search.booking || !appointments || !products) return;
    const booking = appointments.find((a) => a.id === search.booking);
    if (!booking || !once(`booking:${search.booking}`)) return;
    setLines((l) => {
      const start = fromBooking(booking as never, productMap, l);
      setCustomerId(start.customerId);
      setWalkInName(start.walkInName);
      setServedBy(start.servedBy);
      return start.lines;
    });
  }, [appointments, products, search.booking, productMap]);
  useEffect(() => {
    if (!business || userName === undefined || !once("business")) return;
    if (business.preset === "delivery") setDeliveryOn(true);
    if (myStaff) setServedBy(myStaff.name);
  }, [business, userName, myStaff]);
  useEffect(() => {
    if (!search.scan || !products || !once(`scan:${search.scan}`)) return;
    takeCode(search.scan);
    setParams(
      (p) => {
        p.delete("scan");
        return p;
      },
      { replace: true },
    );
  }, [search.scan, products, takeCode, setParams]);
}
