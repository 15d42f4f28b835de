// The bookings page: one day at a time, today first, with chips for the days that have bookings.
import { useMemo, useState } from "react";
import { CalendarDays, Plus } from "lucide-react";
import { useAppointments, useBusiness, useCustomers, useRole } from "../../data/live";
import { appointmentsOfDay, DAY_MS, dayStart, laterBookingDays, type Appointment } from "../../lib/bookings/records";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatDay, isoDay } from "../../lib/region/dates";
import { ChipRow, EmptyState, Field, ListSkeleton, ToggleChip } from "../kit";
import { FloatingAction, PageHeader } from "../page-header";
import { BookingCard } from "./BookingCard";
import { BookingForm } from "./BookingForm";
import "./bookings.css";

type FormState = { booking?: Appointment } | null;

export function BookingsScreen({ customerId }: { customerId?: string }) {
  const t = useT();
  const language = useLanguage();
  const bookings = useAppointments() as Appointment[] | undefined;
  const business = useBusiness();
  const customers = useCustomers() as { id: string; phone?: string }[] | undefined;
  const role = useRole();
  const today = dayStart(Date.now());
  const [day, setDay] = useState(today);
  // Reached from a customer's page, the form opens for that customer at once.
  const [form, setForm] = useState<FormState>(customerId ? {} : null);
  const phones = useMemo(() => new Map((customers ?? []).map((c) => [c.id, c.phone ?? ""])), [customers]);
  const shown = useMemo(() => (bookings ? appointmentsOfDay(bookings, day) : []), [bookings, day]);
  const later = useMemo(() => (bookings ? laterBookingDays(bookings, today) : []), [bookings, today]);
  const ready = bookings !== undefined && business !== undefined;
  const chips = [
    { day: today, label: t("bookToday") },
    { day: today + DAY_MS, label: t("bookTomorrow") },
    ...later.map((d) => ({ day: d, label: formatDay(d, language) })),
  ];

  return (
    <section className="page bookings-page" data-ready={ready ? "" : undefined}>
      <PageHeader title={t("menuBookings")} back="/app" />
      {!ready ? (
        <ListSkeleton />
      ) : (
        <>
          <ChipRow label={t("bookDay")}>
            {chips.map((c) => (
              <ToggleChip key={c.day} pressed={c.day === day} onChange={() => setDay(c.day)}>
                {c.label}
              </ToggleChip>
            ))}
          </ChipRow>
          <Field
            className="bookings-day"
            label={t("bookDay")}
            type="date"
            value={isoDay(day)}
            onChange={(v) => {
              const [y, m, d] = v.split("-").map(Number);
              if (y && m && d) setDay(new Date(y, m - 1, d).getTime());
            }}
          />
          {shown.length === 0 ? (
            <EmptyState icon={CalendarDays} title={t("bookEmpty")} hint={t("bookEmptyHint")} />
          ) : (
            <div className="booking-list">
              {shown.map((b) => (
                <BookingCard
                  key={b.id}
                  booking={b}
                  customerPhone={b.customer_id ? (phones.get(b.customer_id) ?? "") : ""}
                  shopName={business?.name ?? ""}
                  owner={role === "owner"}
                  language={language}
                  onEdit={() => setForm({ booking: b })}
                />
              ))}
            </div>
          )}
          <FloatingAction label={t("bookAdd")} icon={Plus} onClick={() => setForm({})} />
        </>
      )}
      {form && ready && (customers || !customerId) ? (
        <BookingForm
          booking={form.booking}
          customerId={form.booking ? undefined : customerId}
          day={day}
          onClose={(savedAt) => {
            setForm(null);
            if (savedAt !== undefined) setDay(dayStart(savedAt));
          }}
        />
      ) : null}
    </section>
  );
}
