// Choosing the customer of a sale or another record: search, walk-in, or a new customer, who is
// picked as soon as they are saved.
import { useMemo, useState } from "react";
import { UserPlus } from "lucide-react";
import { useCustomers } from "../../data/live";
import { pickCustomers, type Customer } from "../../lib/customers";
import { useT } from "../../lib/i18n/useT";
import { Button, SearchBox, Sheet, ShowMore, useWindowedRows } from "../kit";
import "../sale/sale.css";
import { CustomerForm } from "./CustomerForm";

export interface CustomerPickerProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** A customer's id, or null for a walk-in customer. */
  onPick: (id: string | null) => void;
  walkIn?: boolean;
}

export function CustomerPicker({ open, onOpenChange, onPick, walkIn = true }: CustomerPickerProps) {
  const t = useT();
  const customers = (useCustomers() as Customer[] | undefined) ?? [];
  const [query, setQuery] = useState("");
  const [adding, setAdding] = useState(false);
  const shown = useMemo(() => pickCustomers(customers, query), [customers, query]);
  const windowed = useWindowedRows(shown as Customer[], query.trim().toLowerCase());
  const pick = (id: string | null) => {
    setQuery("");
    onPick(id);
    onOpenChange(false);
  };
  return (
    <>
      <Sheet open={open} onOpenChange={onOpenChange} title={t("chooseCustomer")}>
        <SearchBox placeholder={t("searchCustomers")} value={query} onChange={setQuery} autoFocus />
        <ul className="sale-pick-list">
          {walkIn && (
            <li>
              <button type="button" className="sale-pick-row" onClick={() => pick(null)}>
                <span className="sale-pick-name">{t("walkIn")}</span>
              </button>
            </li>
          )}
          {windowed.visible.map((c) => (
            <li key={c.id}>
              <button type="button" className="sale-pick-row" onClick={() => pick(c.id)}>
                <span className="sale-pick-name">{c.name}</span>
                <span className="hint">{c.phone}</span>
              </button>
            </li>
          ))}
        </ul>
        <ShowMore windowed={windowed} />
        <Button kind="secondary" onClick={() => setAdding(true)}>
          <UserPlus aria-hidden="true" /> {t("addCustomer")}
        </Button>
      </Sheet>
      <CustomerForm open={adding} onOpenChange={setAdding} onSaved={(id) => pick(id)} />
    </>
  );
}
