// One booking of the day: when, who, what and with whom; the next step as its button, reminders
// and the rest in its sheet.
import { useState } from "react";
import { deleteAppointment, setAppointmentStatus, bookingReminderText, type Appointment, type AppointmentStatus } from "../../lib/bookings/records";
import { useT } from "../../lib/i18n/useT";
import { formatDay, formatTime } from "../../lib/region/dates";
import { normalizePhone, smsLink, whatsappLink } from "../../lib/region";
import { Button, ButtonLink, ConfirmSheet, Sheet, StatusPill, toast } from "../kit";

export interface BookingCardProps {
  booking: Appointment;
  /** The phone of the booking's customer record, for a booking without one of its own. */
  customerPhone: string;
  shopName: string;
  owner: boolean;
  language: string;
  onEdit: () => void;
}

export function BookingCard({ booking: b, customerPhone, shopName, owner, language, onEdit }: BookingCardProps) {
  const t = useT();
  const [sheet, setSheet] = useState(false);
  const [removing, setRemoving] = useState(false);
  const time = formatTime(b.starts_at, language);
  const phone = b.phone.trim() || customerPhone;
  const reachable = normalizePhone(phone) !== undefined;
  const reminder = bookingReminderText(b, shopName, t, language);

  const move = async (status: AppointmentStatus) => {
    try {
      await setAppointmentStatus(b.id, status);
      toast.success(t("saved"));
      setSheet(false);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    }
  };

  const badge =
    b.status === "done" ? (
      <StatusPill tone="good">{t("bookStatusDone")}</StatusPill>
    ) : b.status === "missed" ? (
      <StatusPill tone="bad">{t("bookMissed")}</StatusPill>
    ) : b.status === "cancelled" ? (
      <StatusPill>{t("bookStatusCancelled")}</StatusPill>
    ) : null;

  return (
    <article className="card booking-card" data-booking={b.id} data-status={b.status}>
      <div className="booking-head">
        <strong className="booking-time">{time}</strong>
        <span className="booking-who">{b.customer_name}</span>
        {badge}
      </div>
      <p className="booking-line">{b.service}</p>
      {b.staff ? <p className="booking-line hint">{t("bookWith", { staff: b.staff })}</p> : null}
      {b.note ? <p className="booking-line hint">{b.note}</p> : null}
      <div className="booking-actions">
        {b.status === "booked" ? (
          <ButtonLink to={`/sales/new?booking=${encodeURIComponent(b.id)}`}>{t("bookStartSale")}</ButtonLink>
        ) : b.sale_id ? (
          <ButtonLink kind="secondary" to={`/sales/${encodeURIComponent(b.sale_id)}`}>
            {t("delOpenSale")}
          </ButtonLink>
        ) : (
          <Button kind="secondary" onClick={() => void move("booked")}>
            {t("bookAgain")}
          </Button>
        )}
        <Button kind="secondary" onClick={() => setSheet(true)}>
          {t("toolMore")}
        </Button>
      </div>

      <Sheet open={sheet} onOpenChange={setSheet} title={b.customer_name} description={`${formatDay(b.starts_at, language)}, ${time} · ${b.service}`}>
        <div className="sheet-actions">
          {b.status === "booked" ? (
            reachable ? (
              <>
                <a className="btn btn-whatsapp" href={whatsappLink(phone, reminder)} target="_blank" rel="noopener noreferrer">
                  {t("bookRemind")}
                </a>
                <a className="btn btn-secondary" href={smsLink(phone, reminder)}>
                  {t("bookRemindSms")}
                </a>
              </>
            ) : (
              <p className="hint">{t("bookNoPhone", { edit: t("bookEdit") })}</p>
            )
          ) : null}
          <Button
            kind="secondary"
            onClick={() => {
              setSheet(false);
              onEdit();
            }}
          >
            {t("bookEdit")}
          </Button>
          {b.status === "booked" ? (
            <>
              <Button kind="secondary" onClick={() => void move("missed")}>
                {t("bookMissed")}
              </Button>
              <Button kind="secondary" onClick={() => void move("cancelled")}>
                {t("bookCancel")}
              </Button>
            </>
          ) : null}
          {owner ? (
            <Button
              kind="danger"
              onClick={() => {
                setSheet(false);
                setRemoving(true);
              }}
            >
              {t("bookDelete")}
            </Button>
          ) : null}
        </div>
      </Sheet>
      <ConfirmSheet
        open={removing}
        onOpenChange={setRemoving}
        title={t("bookDelete")}
        body={t("bookDeleteBody")}
        confirmLabel={t("bookDelete")}
        onConfirm={async () => {
          await deleteAppointment(b.id);
          toast.success(t("saved"));
        }}
      />
    </article>
  );
}
