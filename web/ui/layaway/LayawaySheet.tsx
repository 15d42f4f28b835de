// Setting the cart aside for the chosen customer: a deposit now, the rest over time. The goods
// leave the shelf at once; a deposit that covers everything makes the sale straight away.
import { useState } from "react";
import { useNavigate } from "react-router";
import { scheduleSync } from "../../data/sync-hook";
import { useT } from "../../lib/i18n/useT";
import { parseAmount } from "../../lib/money";
import { mobileMoneyLabel } from "../../lib/region";
import { endOfDay, queueEtims, stripLineOff, type CartLine } from "../../lib/sale-screen";
import { createLayaway } from "../../lib/selling";
import { Button, ChoiceGroup, Field, Sheet, showSavedMoment, toast } from "../kit";
import "./layaway.css";

type Method = "cash" | "mpesa" | "bank";

export interface LayawaySheetProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  customer: { id: string; name: string } | null;
  lines: CartLine[];
  saleDiscount: number;
  total: number;
  money: (x: number) => string;
  /** Queue the tax invoice of a sale that comes out at once. */
  etims: boolean;
}

export function LayawaySheet(props: LayawaySheetProps) {
  const t = useT();
  const navigate = useNavigate();
  const [deposit, setDeposit] = useState("");
  const [method, setMethod] = useState<Method>("cash");
  const [reference, setReference] = useState("");
  const [day, setDay] = useState("");
  const [note, setNote] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const { money } = props;
  const amount = deposit.trim() ? parseAmount(deposit) : 0;

  const create = async () => {
    if (!Number.isFinite(amount)) return setError(t("lgErrAmount"));
    if (amount > props.total) return setError(t("lgDepositOver"));
    setError("");
    setBusy(true);
    try {
      const { layaway, sale } = await createLayaway({
        customer_id: props.customer?.id ?? null,
        items: props.lines.map(stripLineOff),
        discount: props.saleDiscount,
        deposit: amount,
        method,
        reference: reference.trim(),
        due_at: endOfDay(day),
        note,
      });
      props.onOpenChange(false);
      if (sale) {
        if (props.etims) {
          await queueEtims(sale).catch(() => {});
          scheduleSync(500);
        }
        showSavedMoment(t("lgCreatedPaid"), money(sale.total));
        navigate(`/sales/${sale.id}`, { replace: true });
      } else {
        showSavedMoment(t("lgCreated", { number: layaway.number }), money(layaway.total));
        navigate(`/more/layaway/${layaway.id}`, { replace: true });
      }
    } catch (e) {
      const message = e instanceof Error ? e.message : String(e);
      const text = t(message === "needs_customer" ? "lgNeedsCustomer" : "lgErrGeneric");
      setError(text);
      if (message !== "needs_customer") toast.error(text);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("lgSheetTitle")}>
      {!props.customer ? (
        <p className="hint">{t("lgNeedsCustomer")}</p>
      ) : (
        <div className="layaway-form">
          <p>{t("lgSheetIntro", { customer: props.customer.name, total: money(props.total) })}</p>
          <Field label={t("lgDeposit")} value={deposit} onChange={(v) => (setDeposit(v), setError(""))} inputMode="decimal" hint={t("lgDepositHint")} error={error || undefined} />
          {amount > 0 ? (
            <>
              <ChoiceGroup<Method>
                label={t("paymentMethod")}
                options={[
                  { value: "cash", label: t("methodCash") },
                  { value: "mpesa", label: mobileMoneyLabel(t) },
                  { value: "bank", label: t("methodBank") },
                ]}
                value={method}
                onChange={setMethod}
              />
              {method === "mpesa" ? <Field label={t("mpesaCode")} value={reference} onChange={(v) => setReference(v.toUpperCase())} optional /> : null}
              {method === "bank" ? <Field label={t("reference")} value={reference} onChange={setReference} optional /> : null}
            </>
          ) : null}
          <Field label={t("lgEndDate")} type="date" value={day} onChange={setDay} optional />
          <Field label={t("lgNote")} value={note} onChange={setNote} optional maxLength={200} />
          <Button onClick={() => void create()} disabled={busy}>
            {t("lgCreate", { amount: money(props.total) })}
          </Button>
        </div>
      )}
    </Sheet>
  );
}
