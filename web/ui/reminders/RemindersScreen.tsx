// Debt reminders: the customers due one today, each with the message ready to send on WhatsApp
// or by SMS, or one the assistant writes. Sending (or noting a call) logs the step, which takes
// the card off the list.
import { useState } from "react";
import { MessageCircle, MessageSquare, PhoneCall, Sparkles } from "lucide-react";
import { useBusiness, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { useAiAvailability, type AiAvailability } from "../../lib/ai";
import { formatDate } from "../../lib/i18n";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { logReminder, reminderSteps, type DueReminder, type ReminderChannel } from "../../lib/insights";
import { formatMoney } from "../../lib/money";
import { normalizePhone, smsLink, whatsappLink } from "../../lib/region";
import { AppLink as Link } from "../app-link";
import { Button, EmptyState, ListSkeleton, StatusPill, toast } from "../kit";
import { PageGateView } from "../page-gate";
import { PageHeader } from "../page-header";
import { ReminderNotices } from "./ReminderNotices";
import { ReminderWriterSheet } from "./ReminderWriterSheet";
import { useDueReminders, type CustomerRecord } from "./use-due-reminders";
import "./reminders.css";

export function RemindersScreen() {
  const t = useT();
  const role = useRole();
  const on = useFeature("auto_reminders");
  const business = useBusiness();
  const due = useDueReminders();
  const writer = useAiAvailability("ai_messages");
  const gate = pageGate({ role, ownerOnly: true, partOn: on });
  if (gate !== "open" && gate !== "loading") return <PageGateView gate={gate} title={t("headMoreReminders")} back="/more" />;
  const steps = reminderSteps((business?.settings as { reminder_days?: unknown } | undefined)?.reminder_days).filter((d) => d >= 0).sort((a, b) => a - b);
  return (
    <section className="page reminders-page">
      <PageHeader title={t("headMoreReminders")} back="/more" />
      <p className="hint">{t("headMoreRemindersDesc")}</p>
      <p className="hint">
        {t("remHint", { days: steps.join(", ") })} <Link to="/more/settings">{t("remChangeSchedule")}</Link>
      </p>
      <ReminderNotices />
      {due === undefined ? (
        <ListSkeleton rows={3} />
      ) : due.length === 0 ? (
        <EmptyState title={t("remNone")} hint={t("remNoneHint")} />
      ) : (
        <div className="reminder-cards">
          {due.map((r) => (
            <ReminderCard key={`${r.customer.id}|${r.step}`} reminder={r} business={(business?.name as string) ?? ""} currency={business?.currency as string | undefined} writer={writer} />
          ))}
        </div>
      )}
    </section>
  );
}

function ReminderCard(props: { reminder: DueReminder<CustomerRecord>; business: string; currency?: string; writer: AiAvailability }) {
  const { reminder, business, currency, writer } = props;
  const t = useT();
  const language = useLanguage();
  const [writing, setWriting] = useState(false);
  const { customer, balance, dueDate, daysLate, step } = reminder;
  const vars = { name: customer.name, amount: formatMoney(balance, currency), business, date: formatDate(dueDate, language), days: Math.max(0, daysLate) };
  const message = daysLate <= 0 ? t("reminderWithDate", vars) : t("remLateMessage", vars);
  const phone = customer.phone?.trim() ?? "";
  const log = (channel: ReminderChannel) =>
    logReminder(customer.id, step, channel).then(
      () => toast.success(t("remLogged", { name: customer.name })),
      (error) => toast.error(String((error as Error)?.message ?? error)),
    );
  return (
    <article className="card reminder-card" data-customer={customer.name}>
      <Link to={`/customers/${customer.id}`} className="reminder-head">
        <strong>{customer.name}</strong>
        <span className="reminder-balance">{formatMoney(balance, currency)}</span>
      </Link>
      <StatusPill tone={daysLate <= 0 ? "warn" : "bad"}>{daysLate <= 0 ? t("remDueToday") : t("remDaysLate", { days: daysLate })}</StatusPill>
      <p className="reminder-message">{message}</p>
      <div className="reminder-actions">
        {phone ? (
          <>
            <a className="btn btn-primary" href={whatsappLink(phone, message)} target="_blank" rel="noreferrer" onClick={() => void log("whatsapp")}>
              <MessageCircle aria-hidden="true" />
              {t("remindWhatsapp")}
            </a>
            {normalizePhone(phone) && (
              <a className="btn btn-secondary" href={smsLink(phone, message)} onClick={() => void log("sms")}>
                <MessageSquare aria-hidden="true" />
                {t("remindSms")}
              </a>
            )}
            {writer !== "off" ? (
              <Button kind="secondary" onClick={() => setWriting(true)}>
                <Sparkles aria-hidden="true" />
                {t("msgWriteForMe")}
              </Button>
            ) : null}
          </>
        ) : (
          <p className="hint">{t("remNoPhone")}</p>
        )}
        <Button kind="secondary" onClick={() => void log("call")}>
          <PhoneCall aria-hidden="true" />
          {t("remMarkDone")}
        </Button>
      </div>
      {phone && writer !== "off" ? (
        <ReminderWriterSheet
          open={writing}
          onOpenChange={setWriting}
          availability={writer}
          phone={phone}
          late={daysLate > 0}
          blanks={vars}
          onSent={(channel) => {
            setWriting(false);
            void log(channel);
          }}
        />
      ) : null}
    </article>
  );
}
