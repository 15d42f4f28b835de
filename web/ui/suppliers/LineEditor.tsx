// One purchase line's editor: the unit bought, how many, what one cost, and for goods that
// expire the expiry date and batch.
import { useState } from "react";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { productUnits } from "../../lib/money";
import type { Product } from "../../lib/products";
import { applyLineEdit, dateFieldValue, unitCost, type PurchaseLine } from "../../lib/purchasing";
import { Button, ChoiceGroup, Field, Sheet } from "../kit";

export function LineEditor(props: {
  line: PurchaseLine | null;
  product: Product | undefined;
  expiryOn: boolean;
  onClose: () => void;
  onDone: (line: PurchaseLine) => void;
}) {
  return (
    <Sheet open={props.line !== null} onOpenChange={(o) => !o && props.onClose()} title={props.line?.name ?? ""}>
      {props.line && <EditorBody key={JSON.stringify(props.line)} {...props} line={props.line} />}
    </Sheet>
  );
}

function EditorBody({ line, product, expiryOn, onDone }: { line: PurchaseLine; product: Product | undefined; expiryOn: boolean; onDone: (line: PurchaseLine) => void }) {
  const t = useT();
  const language = useLanguage();
  const [unit, setUnit] = useState({ unit: line.unit, factor: line.factor });
  const [qty, setQty] = useState(String(line.qty));
  const [cost, setCost] = useState(String(line.cost));
  const [date, setDate] = useState(dateFieldValue(line.expires_at));
  const [batch, setBatch] = useState(line.batch ?? "");
  const units = product ? productUnits(product) : [];
  const withExpiry = expiryOn && !!product?.track_expiry;

  const chooseUnit = (name: string) => {
    if (!product) return;
    const next = unitCost(product, name);
    setUnit({ unit: next.unit, factor: next.factor });
    setCost(String(next.cost));
  };

  return (
    <form
      className="purchase-line-form"
      onSubmit={(e) => {
        e.preventDefault();
        onDone(applyLineEdit(line, { ...unit, qty, cost, expiry: withExpiry ? { date, batch } : undefined }, language));
      }}
    >
      {units.length > 1 && (
        <ChoiceGroup label={t("purUnit")} options={units.map((u) => ({ value: u.name, label: u.name }))} value={unit.unit} onChange={chooseUnit} />
      )}
      <Field label={t("quantityBought", { unit: unit.unit })} value={qty} onChange={setQty} inputMode="decimal" autoFocus />
      <Field label={t("costPerUnit", { unit: unit.unit })} value={cost} onChange={setCost} inputMode="decimal" />
      {withExpiry && (
        <>
          <Field label={t("expiryDate")} value={date} onChange={setDate} type="date" optional />
          <Field label={t("batchNumber")} value={batch} onChange={setBatch} optional />
        </>
      )}
      <Button type="submit">{t("done")}</Button>
    </form>
  );
}
