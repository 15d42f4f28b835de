// The shop's layaways: what is held on the open ones, the lists by state, and the owner's
// cancel fee.
import { useMemo, useState } from "react";
import { CalendarClock, Plus, PowerOff } from "lucide-react";
import { updateSettings } from "../../data/business";
import { useBusiness, useLayaways, usePayments, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, parseAmount } from "../../lib/money";
import { groupLayaways, layawaysHeld, type CancelFeeSetting, type Layaway, type LayawayState, type Payment } from "../../lib/selling";
import { Button, ChoiceGroup, EmptyState, Field, ListSkeleton, RowLink, RowList, Sheet, ShowMore, StatTile, StatusPill, toast, useWindowedRows } from "../kit";
import { FloatingAction, PageHeader } from "../page-header";
import "./layaway.css";

type Tab = "open" | "completed" | "cancelled";

export function LayawayOff({ title }: { title: string }) {
  const t = useT();
  return (
    <section className="page layaway-page">
      <PageHeader title={title} back="/more" />
      <EmptyState icon={PowerOff} title={t("lgOff")} />
    </section>
  );
}

export function LayawaysScreen() {
  const t = useT();
  const language = useLanguage();
  const on = useFeature("layaway");
  const role = useRole();
  const business = useBusiness();
  const layaways = useLayaways() as unknown as Layaway[] | undefined;
  const payments = usePayments() as unknown as Payment[] | undefined;
  const [tab, setTab] = useState<Tab>("open");
  const [feeOpen, setFeeOpen] = useState(false);
  const groups = useMemo(() => (layaways && payments ? groupLayaways(layaways, payments, Date.now()) : undefined), [layaways, payments]);
  const rows = groups?.[tab];
  const windowed = useWindowedRows(rows, tab);
  if (!on) return <LayawayOff title={t("headMoreLayaway")} />;
  const money = (x: number) => formatMoney(x, business?.currency);
  const fee = business?.settings?.layaway_cancel_fee as CancelFeeSetting | undefined;
  const feeNow = !fee || !(fee.value > 0) ? t("lgFeeNone") : fee.kind === "percent" ? `${fee.value}%` : money(fee.value);

  return (
    <section className="page layaway-page">
      <PageHeader title={t("headMoreLayaway")} back="/more" />
      {!groups || !rows ? (
        <ListSkeleton />
      ) : (
        <>
          <div className="tiles">
            <StatTile label={t("lgHeldNow")} value={money(layawaysHeld(groups.open))} />
            <StatTile label={t("lgOpenCount")} value={groups.open.length} tone={groups.open.some((s) => s.overdue) ? "bad" : "neutral"} />
          </div>
          <ChoiceGroup<Tab>
            label={t("headMoreLayaway")}
            options={[
              { value: "open", label: t("lgTabOpen") },
              { value: "completed", label: t("lgTabCompleted") },
              { value: "cancelled", label: t("lgTabCancelled") },
            ]}
            value={tab}
            onChange={setTab}
          />
          {rows.length === 0 ? (
            <EmptyState icon={CalendarClock} title={t(tab === "open" ? "lgEmptyOpen" : "lgEmptyOther")} hint={tab === "open" ? t("lgEmptyOpenHint") : undefined} />
          ) : (
            <RowList label={t("headMoreLayaway")}>
              {windowed.visible.map((s) => (
                <LayawayRow key={s.layaway.id} state={s} money={money} language={language} />
              ))}
            </RowList>
          )}
          <ShowMore windowed={windowed} />
          {role === "owner" ? (
            <button type="button" className="row-link layaway-fee-row" onClick={() => setFeeOpen(true)}>
              <span className="row-text">
                <span className="row-title">{t("lgFeeSetting")}</span>
                <span className="row-subtitle">{feeNow}</span>
              </span>
            </button>
          ) : null}
          <FloatingAction label={t("lgNewLayaway")} icon={Plus} to="/sales/new" />
        </>
      )}
      {feeOpen ? <FeeSheet fee={fee} currency={business?.currency ?? ""} onClose={() => setFeeOpen(false)} /> : null}
    </section>
  );
}

function LayawayRow({ state, money, language }: { state: LayawayState; money: (x: number) => string; language: string }) {
  const t = useT();
  const l = state.layaway;
  const open = l.status === "open";
  const parts = [t("lgRowPaid", { paid: money(state.paid), total: money(l.total) })];
  if (open) {
    if (state.balance > 0) parts.push(`${t("lgBalance")} ${money(state.balance)}`);
    parts.push(l.due_at != null ? t("lgRowDue", { date: formatDate(l.due_at, language) }) : t("lgRowNoDue"));
  } else if (l.closed_at != null) {
    parts.push(formatDate(l.closed_at, language));
  }
  return (
    <RowLink
      to={`/more/layaway/${l.id}`}
      icon={CalendarClock}
      title={`${l.customer_name} · ${l.number}`}
      subtitle={parts.join(" · ")}
      trailing={state.overdue ? <StatusPill tone="bad">{t("lgOverdue")}</StatusPill> : undefined}
    />
  );
}

function FeeSheet({ fee, currency, onClose }: { fee: CancelFeeSetting | undefined; currency: string; onClose: () => void }) {
  const t = useT();
  const [kind, setKind] = useState<"none" | "amount" | "percent">(fee && fee.value > 0 ? fee.kind : "none");
  const [text, setText] = useState(fee && fee.value > 0 ? String(fee.value) : "");
  const [error, setError] = useState("");
  const save = async () => {
    const value = parseAmount(text);
    if (kind !== "none" && (!(value > 0) || (kind === "percent" && value > 100))) return setError(t("lgErrAmount"));
    try {
      await updateSettings((s) => {
        const next = { ...s };
        if (kind === "none") delete next.layaway_cancel_fee;
        else next.layaway_cancel_fee = { kind, value };
        return next;
      });
      toast.success(t("lgFeeSaved"));
      onClose();
    } catch {
      setError(t("lgErrGeneric"));
    }
  };
  return (
    <Sheet open onOpenChange={(o) => !o && onClose()} title={t("lgFeeSetting")} description={t("lgFeeSettingHint")}>
      <div className="layaway-form">
        <ChoiceGroup<"none" | "amount" | "percent">
          label={t("lgFeeSetting")}
          options={[
            { value: "none", label: t("lgFeeNone") },
            { value: "amount", label: t("lgFeeAmount") },
            { value: "percent", label: t("lgFeePercent") },
          ]}
          value={kind}
          onChange={setKind}
        />
        {kind !== "none" ? (
          <Field label={kind === "percent" ? "%" : currency} value={text} onChange={setText} inputMode="decimal" error={error || undefined} />
        ) : null}
        <Button onClick={() => void save()}>{t("save")}</Button>
      </div>
    </Sheet>
  );
}
