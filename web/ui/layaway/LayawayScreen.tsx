// One layaway: who it is for, what is paid and left, the days to its end date, its items and
// payments, and taking a payment, finishing or cancelling it.
import { useState } from "react";
import { useAccount } from "../../data/account/session";
import { businessSetting } from "../../data/business";
import { useBusiness, useCancelledPayments, useCustomers, useLayaways, useMayDo, usePayments, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { scheduleSync } from "../../data/sync-hook";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate, formatDateTime } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { formatAmount, formatMoney, roundMoney } from "../../lib/money";
import { whatsappLink } from "../../lib/region";
import { queueEtims } from "../../lib/sale-screen";
import { finishLayaway, layawayDaysLeft, layawayState, type Layaway, type Payment, type Sale } from "../../lib/selling";
import { AppLink as Link } from "../app-link";
import { methodLabel } from "../customers/PaymentRow";
import { Button, ButtonLink, EmptyState, PageSkeleton, StatTile, StatusPill, showSavedMoment, toast, type Tone } from "../kit";
import { PageHeader } from "../page-header";
import { CancelSheet, PaySheet } from "./LayawaySheets";
import { LayawayOff } from "./LayawaysScreen";
import "./layaway.css";

export function LayawayScreen({ id }: { id: string }) {
  const t = useT();
  const language = useLanguage();
  const on = useFeature("layaway");
  const etimsOn = useFeature("etims");
  const role = useRole();
  const mayCredit = useMayDo("credit");
  const account = useAccount();
  const business = useBusiness();
  const layaways = useLayaways() as unknown as Layaway[] | undefined;
  const payments = usePayments() as unknown as Payment[] | undefined;
  const cancelled = useCancelledPayments() as unknown as Payment[] | undefined;
  const customers = useCustomers();
  const [paying, setPaying] = useState(false);
  const [cancelling, setCancelling] = useState(false);
  if (!on) return <LayawayOff title={t("headMoreLayawayId")} />;
  if (!layaways || !payments || !cancelled) return <PageSkeleton />;
  const layaway = layaways.find((l) => l.id === id);
  if (!layaway)
    return (
      <section className="page layaway-page">
        <PageHeader title={t("headMoreLayawayId")} back="/more/layaway" />
        <EmptyState title={t("lgNotFound")} />
      </section>
    );

  const money = (x: number) => formatMoney(x, business?.currency);
  const now = Date.now();
  const mine = payments.filter((p) => p.layaway_id === layaway.id);
  const state = layawayState(layaway, mine, now);
  const open = layaway.status === "open";
  const customer = customers?.find((c) => c.id === layaway.customer_id);
  const phone = String(customer?.phone ?? "") || layaway.phone;
  const days = open && state.balance > 0 ? layawayDaysLeft(layaway, now) : null;
  const refunded = roundMoney(mine.filter((p) => p.direction === "out").reduce((s, p) => s + p.amount, 0));
  const payIns = [...mine, ...cancelled.filter((p) => p.layaway_id === layaway.id)].filter((p) => p.direction === "in").sort((a, b) => b.paid_at - a.paid_at);
  const linesTotal = roundMoney(layaway.items.reduce((s, l) => s + l.line_total, 0));
  const badge: [string, Tone] = state.overdue
    ? ["lgOverdue", "bad"]
    : open
      ? ["lgStatusOpen", "warn"]
      : layaway.status === "completed"
        ? ["lgStatusCompleted", "good"]
        : ["lgStatusCancelled", "neutral"];
  const dueDate = layaway.due_at != null ? formatDate(layaway.due_at, language) : "";
  const remindText = t(layaway.due_at != null ? "lgRemindTextDue" : "lgRemindText", {
    name: layaway.customer_name,
    number: layaway.number,
    paid: money(state.paid),
    balance: money(state.balance),
    business: business?.name ?? "",
    date: dueDate,
  });

  const completed = async (sale: Sale) => {
    if (etimsOn && businessSetting(business, "etims_on") && account) {
      await queueEtims(sale).catch(() => {});
      scheduleSync(500);
    }
    showSavedMoment(t("lgCompletedToast"), money(sale.total), true);
  };
  const finish = async () => {
    try {
      await completed(await finishLayaway(layaway.id));
    } catch (e) {
      toast.error(t(e instanceof Error && e.message === "not_open" ? "lgErrNotOpen" : "lgErrGeneric"));
    }
  };

  return (
    <section className="page layaway-page" data-layaway={layaway.number}>
      <PageHeader title={`${t("lgLayawayTitle")} ${layaway.number}`} back="/more/layaway" />
      <div className="layaway-who">
        {customer ? <Link to={`/customers/${customer.id}`}>{layaway.customer_name}</Link> : <strong>{layaway.customer_name}</strong>}
        {phone ? <span className="hint">{phone}</span> : null}
        <span className="hint">{t("lgMade", { date: formatDate(layaway.made_at, language) })}</span>
        <StatusPill tone={badge[1]}>{t(badge[0])}</StatusPill>
      </div>
      <div className="tiles">
        <StatTile label={t("lgPaid")} value={money(state.paid)} />
        {open ? (
          <StatTile label={t("lgBalance")} value={money(state.balance)} tone={state.overdue ? "bad" : "neutral"} />
        ) : (
          <StatTile label={t("lgTotal")} value={money(layaway.total)} />
        )}
      </div>
      {open && layaway.due_at != null ? (
        <p className="layaway-due">
          {t("lgDueOn", { date: dueDate })}
          {days != null ? (
            <strong className={days < 0 ? "layaway-late" : undefined} data-days={days}>
              {" · "}
              {days < 0 ? t("lgDaysLate", { count: -days }) : t("lgDaysLeft", { count: days })}
            </strong>
          ) : null}
        </p>
      ) : null}
      {layaway.status === "completed" && layaway.closed_at != null ? <p className="hint">{t("lgCompletedInfo", { date: formatDate(layaway.closed_at, language) })}</p> : null}
      {layaway.status === "cancelled" && layaway.closed_at != null ? (
        <p className="hint">{t("lgCancelledInfo", { date: formatDate(layaway.closed_at, language), fee: money(layaway.cancel_fee), refund: money(refunded) })}</p>
      ) : null}
      {layaway.note ? <p className="hint">{layaway.note}</p> : null}

      <div className="layaway-actions">
        {open && state.balance > 0 ? (
          <>
            <Button onClick={() => setPaying(true)}>{t("lgTakePayment")}</Button>
            <a className="btn btn-secondary" href={whatsappLink(phone, remindText)} target="_blank" rel="noreferrer">
              {t("lgRemind")}
            </a>
          </>
        ) : null}
        {open && state.balance <= 0 ? (
          <>
            <p className="hint">{t("lgFinishHint")}</p>
            <Button onClick={() => void finish()}>{t("lgFinish")}</Button>
          </>
        ) : null}
        {layaway.status === "completed" && layaway.sale_id ? (
          <ButtonLink kind="secondary" to={`/sales/${layaway.sale_id}`}>
            {t("lgViewSale")}
          </ButtonLink>
        ) : null}
      </div>

      <h2 className="layaway-heading">{t("lgItems")}</h2>
      <div className="card layaway-items">
        {layaway.items.map((line, i) => (
          <div key={i} className="layaway-item">
            <div className="card-line">
              <span>
                <strong>{line.name}</strong>
              </span>
              <span className="card-figure">{money(line.line_total)}</span>
            </div>
            <div className="card-line hint">
              <span>{`${formatAmount(line.qty)} ${line.unit} × ${money(line.price)}`}</span>
            </div>
            {Number(line.discount) > 0 ? (
              <div className="card-line hint">
                <span>{t("discReceiptLine")}</span>
                <span className="card-figure">−{money(Number(line.discount))}</span>
              </div>
            ) : null}
          </div>
        ))}
        {linesTotal - layaway.total > 0.004 ? (
          <div className="card-line">
            <span>{t("discReceiptSale")}</span>
            <span className="card-figure">−{money(roundMoney(linesTotal - layaway.total))}</span>
          </div>
        ) : null}
        <div className="card-line layaway-total">
          <strong>{t("lgTotal")}</strong>
          <strong className="card-figure">{money(layaway.total)}</strong>
        </div>
      </div>

      <h2 className="layaway-heading">{t("lgPayIns")}</h2>
      {payIns.length === 0 ? (
        <p className="hint">{t("lgNoPayIns")}</p>
      ) : (
        <ul className="layaway-payments">
          {payIns.map((p) => (
            <li key={p.id} className={`row-link layaway-payment${p.deleted_at != null ? " is-cancelled" : ""}`}>
              <span className="row-text">
                <span className="row-title">{methodLabel(p.method, t)}</span>
                <span className="row-subtitle">{[formatDateTime(p.paid_at, language), p.reference].filter(Boolean).join(" · ")}</span>
              </span>
              <span className="row-trailing">
                {p.deleted_at != null ? <StatusPill>{t("statusVoid")}</StatusPill> : null}
                {money(p.amount)}
              </span>
            </li>
          ))}
        </ul>
      )}

      {open ? (
        role === "owner" || mayCredit ? (
          <Button kind="danger" onClick={() => setCancelling(true)}>
            {t("lgCancelLayaway")}
          </Button>
        ) : (
          <p className="hint">{t("lgCancelNotAllowed")}</p>
        )
      ) : null}

      {paying ? <PaySheet state={state} money={money} onClose={() => setPaying(false)} onCompleted={completed} /> : null}
      {cancelling ? (
        <CancelSheet state={state} owner={role === "owner"} setting={business?.settings?.layaway_cancel_fee as never} money={money} onClose={() => setCancelling(false)} />
      ) : null}
    </section>
  );
}
