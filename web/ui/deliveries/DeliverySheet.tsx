// Adding a delivery alone, arranging one for a sale already saved, or changing one.
import { useState } from "react";
import { useCustomers, useDeliveries } from "../../data/live";
import { lastDeliveryPlace, linesSummary, saveDelivery, type Delivery } from "../../lib/deliveries/records";
import { useT } from "../../lib/i18n/useT";
import { clockTime, isoDay, joinDateTime } from "../../lib/region/dates";
import type { Sale } from "../../lib/selling/types";
import { Button, Field, Sheet, toast } from "../kit";
import { CustomerPicker } from "../customers/CustomerPicker";
import { DeliveryFields, type DeliveryFieldValues } from "./DeliveryFields";

type CustomerRow = { id: string; name: string; phone?: string };

const countText = (n: number | undefined) => (n && n > 0 ? String(n) : "");
/** What was typed as a bottle count, as stored: whole, 0 for anything not a number or below 0. */
const typedCount = (text: string) => Math.max(0, Math.round(Number(text) || 0));

function startFields(delivery: Delivery | undefined, sale: Sale | undefined, customer: CustomerRow | undefined, deliveries: readonly Delivery[]): DeliveryFieldValues {
  const due = delivery?.due_at ?? null;
  return {
    place: delivery?.place || lastDeliveryPlace(deliveries, customer?.id),
    rider: delivery?.rider ?? "",
    phone: delivery ? delivery.phone : (customer?.phone ?? ""),
    date: due != null ? isoDay(due) : "",
    time: due != null ? clockTime(due) : "",
    containersOut: countText(delivery?.containers_out),
    containersIn: countText(delivery?.containers_in),
  };
}

export function DeliverySheet({ open, onOpenChange, delivery, sale }: { open: boolean; onOpenChange: (open: boolean) => void; delivery?: Delivery; sale?: Sale }) {
  const t = useT();
  const customers = useCustomers() as CustomerRow[] | undefined;
  const deliveries = (useDeliveries() as Delivery[] | undefined) ?? [];
  const customerIdAtStart = delivery ? delivery.customer_id : (sale?.customer_id ?? null);
  const startCustomer = customerIdAtStart ? customers?.find((c) => c.id === customerIdAtStart) : undefined;
  const [customerId, setCustomerId] = useState<string | null>(customerIdAtStart);
  const [name, setName] = useState(delivery?.customer_name ?? sale?.customer_name ?? "");
  const [summary, setSummary] = useState(delivery?.summary ?? (sale ? linesSummary(sale.items) : ""));
  const [note, setNote] = useState(delivery?.note ?? "");
  const [fields, setFields] = useState(() => startFields(delivery, sale, startCustomer, deliveries));
  const [picking, setPicking] = useState(false);
  const [placeError, setPlaceError] = useState(false);
  const [whatError, setWhatError] = useState(false);
  const [saving, setSaving] = useState(false);
  const saleId = delivery ? delivery.sale_id : (sale?.id ?? null);
  const linked = Boolean(saleId);

  const change = (c: Partial<DeliveryFieldValues>) => setFields((f) => ({ ...f, ...c }));
  const pick = (id: string | null) => {
    const c = id ? customers?.find((x) => x.id === id) : undefined;
    if (!c) return;
    setCustomerId(c.id);
    setName(c.name);
    setFields((f) => ({ ...f, phone: f.phone || (c.phone ?? ""), place: f.place || lastDeliveryPlace(deliveries, c.id) }));
  };

  const save = async () => {
    const noPlace = !fields.place.trim();
    const noWhat = !linked && !summary.trim() && !name.trim();
    setPlaceError(noPlace);
    setWhatError(noWhat);
    if (noPlace || noWhat) return;
    setSaving(true);
    try {
      await saveDelivery(
        {
          sale_id: saleId,
          sale_number: delivery?.sale_number ?? sale?.number ?? "",
          customer_id: customerId,
          customer_name: name,
          phone: fields.phone,
          place: fields.place,
          rider: fields.rider,
          summary,
          note,
          due_at: joinDateTime(fields.date, fields.time) ?? null,
          containers_out: typedCount(fields.containersOut),
          containers_in: typedCount(fields.containersIn),
        },
        delivery?.id,
      );
      toast.success(t("saved"));
      onOpenChange(false);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setSaving(false);
    }
  };

  const title = delivery ? t("delEdit") : sale ? t("delArrange") : t("delAdd");
  return (
    <Sheet open={open} onOpenChange={onOpenChange} title={title}>
      <div className="delivery-sheet">
        {!linked ? (
          <>
            <Button kind="secondary" onClick={() => setPicking(true)}>
              {t("bookChooseCustomer")}
            </Button>
            <Field
              label={t("bookName")}
              value={name}
              onChange={(v) => {
                setName(v);
                setCustomerId(null);
              }}
              optional
            />
          </>
        ) : null}
        <Field label={t("delWhat")} value={summary} onChange={setSummary} optional={linked} error={whatError ? t("delWhatRequired") : undefined} />
        <DeliveryFields fields={fields} onChange={change} placeError={placeError} />
        <Field label={t("notes")} value={note} onChange={setNote} optional />
        <div className="sheet-actions">
          <Button onClick={() => void save()} disabled={saving}>
            {t("save")}
          </Button>
          <Button kind="secondary" onClick={() => onOpenChange(false)}>
            {t("cancel")}
          </Button>
        </div>
      </div>
      {!linked ? <CustomerPicker open={picking} onOpenChange={setPicking} onPick={pick} walkIn={false} /> : null}
    </Sheet>
  );
}
