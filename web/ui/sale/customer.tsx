// Who the sale is for: a customer of the shop, a name typed for a walk-in (from a booking), or
// nobody; and the price level the customer buys at.
import { useState } from "react";
import { Button } from "../kit";
import type { SaleSearch } from "../../lib/sale-screen";
import type { Till } from "./till";

export function useTillCustomer(search: SaleSearch, till: Till) {
  const [customerId, setCustomerId] = useState<string | null>(search.customer ?? null);
  const [walkInName, setWalkInName] = useState("");
  const customer = customerId ? (till.customers ?? []).find((c) => c.id === customerId) ?? null : null;
  const levels = (till.business?.price_levels ?? []) as { id: string; name: string }[];
  const level = till.priceLevelsOn && customer?.price_level ? customer.price_level : "";
  return {
    customerId,
    setCustomerId,
    walkInName,
    setWalkInName,
    customer,
    level,
    levelName: level ? levels.find((l) => l.id === level)?.name ?? "" : "",
    /** A customer of the shop picked (or spoken) in place of whoever it was. */
    choose(id: string | null) {
      setCustomerId(id);
      setWalkInName("");
    },
  };
}

export type TillCustomer = ReturnType<typeof useTillCustomer>;

export function CustomerButton({ till, customer, onOpen }: { till: Till; customer: TillCustomer; onOpen: () => void }) {
  const { t } = till;
  return (
    <div className="sale-customer">
      <Button kind="secondary" onClick={onOpen}>
        {t("customer")}: {customer.customer?.name ?? (customer.walkInName || t("walkIn"))}
        {till.wide ? <kbd>F4</kbd> : null}
      </Button>
      {customer.levelName ? <p className="hint">{t("priceLevelApplied", { name: customer.levelName })}</p> : null}
    </div>
  );
}
