// The count sheet of the product page: a count sets the stock to what is on the shelf, a loss
// takes stock out.
import { useState } from "react";
import { ChoiceGroup, Field, Sheet, toast, Button } from "../kit";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatAmount } from "../../lib/money";
import type { Product } from "../../lib/products";
import { adjustStock, countStock, readCountQuantity, type CountMode } from "../../lib/stock";

export function CountSheet({ product, onHand, open, onOpenChange }: { product: Product; onHand: number; open: boolean; onOpenChange: (open: boolean) => void }) {
  const t = useT();
  const language = useLanguage();
  const [mode, setMode] = useState<CountMode>("count");
  const [quantity, setQuantity] = useState("");
  const [note, setNote] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const unit = product.base_unit;

  const clear = () => {
    setMode("count");
    setQuantity("");
    setNote("");
    setError(null);
  };

  const save = async () => {
    const read = readCountQuantity(mode, quantity, language);
    if ("error" in read) {
      setError(read.error);
      return;
    }
    setBusy(true);
    try {
      if (mode === "loss") await adjustStock(product.id, read.quantity, note, "loss");
      else await countStock(product.id, read.quantity, note);
      toast(t("saved"));
      clear();
      onOpenChange(false);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet open={open} onOpenChange={onOpenChange} title={t("countStock")} description={t("countStockHint", { count: formatAmount(onHand), unit })}>
      <form
        className="form count-form" style={{ display: "grid", gap: "0.75rem" }}
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <ChoiceGroup
          label={t("countMode")}
          value={mode}
          onChange={(m) => {
            setMode(m);
            setError(null);
          }}
          options={[
            { value: "count", label: t("countModeCount") },
            { value: "loss", label: t("countModeLoss") },
          ]}
        />
        <Field
          label={mode === "loss" ? t("lossQuantity", { unit }) : t("countedQuantity", { unit })}
          hint={mode === "loss" ? t("lossHint") : undefined}
          value={quantity}
          onChange={setQuantity}
          inputMode="decimal"
          error={error ? t(error) : undefined}
          name="quantity"
        />
        <Field label={t("notes")} optional value={note} onChange={setNote} name="note" />
        <Button type="submit" disabled={busy}>
          {t("save")}
        </Button>
      </form>
    </Sheet>
  );
}
