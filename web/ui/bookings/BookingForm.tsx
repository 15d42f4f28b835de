// Adding or changing a booking, with a warning when the person serving is already busy then.
import { useMemo, useState } from "react";
import { useAppointments, useBusiness, useCustomers, useProducts, useStockLevels } from "../../data/live";
import { bookingClash, bookingMinutes, defaultBookingTime, saveAppointment, type Appointment } from "../../lib/bookings/records";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { clockTime, formatTime, isoDay, joinDateTime } from "../../lib/region/dates";
import type { CartProduct } from "../../lib/sale-screen";
import { Button, Field, Sheet, toast } from "../kit";
import { CustomerPicker } from "../customers/CustomerPicker";
import { NameChips } from "../deliveries/NameChips";
import { ProductPicker } from "../sale/sheets";

type CustomerRow = { id: string; name: string; phone?: string };
interface StaffRow {
  name?: string;
  left_at?: number | null;
}

export interface BookingFormProps {
  onClose: (savedAt?: number) => void;
  booking?: Appointment;
  /** The customer the page was opened for. */
  customerId?: string;
  /** Local midnight of the day the page shows. */
  day: number;
}

export function BookingForm({ onClose, booking, customerId, day }: BookingFormProps) {
  const t = useT();
  const language = useLanguage();
  const business = useBusiness();
  const customers = useCustomers() as CustomerRow[] | undefined;
  const products = useProducts() as CartProduct[] | undefined;
  const stock = useStockLevels();
  const bookings = (useAppointments() as Appointment[] | undefined) ?? [];
  const named = customerId ? customers?.find((c) => c.id === customerId) : undefined;
  const [customer, setCustomer] = useState<string | null>(booking ? booking.customer_id : (named?.id ?? null));
  const [name, setName] = useState(booking?.customer_name ?? named?.name ?? "");
  const [phone, setPhone] = useState(booking?.phone ?? named?.phone ?? "");
  const [productId, setProductId] = useState<string | null>(booking?.product_id ?? null);
  const [service, setService] = useState(booking?.service ?? "");
  const [staff, setStaff] = useState(booking?.staff ?? "");
  const [date, setDate] = useState(isoDay(booking?.starts_at ?? day));
  const [time, setTime] = useState(booking ? clockTime(booking.starts_at) : defaultBookingTime(day, Date.now()));
  const [minutes, setMinutes] = useState(String(booking?.minutes ?? 60));
  const [note, setNote] = useState(booking?.note ?? "");
  const [errors, setErrors] = useState<{ name?: boolean; service?: boolean; when?: boolean }>({});
  const [clash, setClash] = useState("");
  const [picking, setPicking] = useState<"customer" | "product" | null>(null);
  const [saving, setSaving] = useState(false);
  const staffNames = useMemo(
    () => ((business?.settings?.staff ?? []) as StaffRow[]).filter((s) => s.left_at == null && String(s.name ?? "").trim()).map((s) => String(s.name).trim()),
    [business],
  );
  // A changed person or time is a new question: the warning is about the old one.
  const changeWhen = (apply: () => void) => {
    apply();
    setClash("");
  };

  const save = async () => {
    const startsAt = joinDateTime(date, time);
    const missing = { name: !name.trim(), service: !service.trim(), when: startsAt === undefined };
    setErrors(missing);
    if (missing.name || missing.service || startsAt === undefined) return;
    const length = bookingMinutes(Number(minutes));
    if (!clash) {
      const other = bookingClash(bookings, { id: booking?.id, staff, starts_at: startsAt, minutes: length });
      if (other) {
        setClash(t("bookClash", { staff: staff.trim(), customer: other.customer_name, time: formatTime(other.starts_at, language) }));
        return;
      }
    }
    setSaving(true);
    try {
      await saveAppointment({ customer_id: customer, customer_name: name, phone, product_id: productId, service, staff, starts_at: startsAt, minutes: length, note }, booking?.id);
      toast.success(t("saved"));
      onClose(startsAt);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Sheet open onOpenChange={(open) => !open && onClose()} title={booking ? t("bookEdit") : t("bookAdd")}>
      <div className="booking-form">
        <Button kind="secondary" onClick={() => setPicking("customer")}>
          {t("bookChooseCustomer")}
        </Button>
        <Field
          label={t("bookName")}
          value={name}
          onChange={(v) => {
            setName(v);
            setCustomer(null);
          }}
          error={errors.name ? t("bookNameRequired") : undefined}
        />
        <Field label={t("phoneNumber")} type="tel" value={phone} onChange={setPhone} optional />
        <Field
          label={t("bookService")}
          value={service}
          onChange={(v) => {
            setService(v);
            setProductId(null);
          }}
          error={errors.service ? t("bookServiceRequired") : undefined}
        />
        <Button kind="secondary" onClick={() => setPicking("product")}>
          {t("bookFromList")}
        </Button>
        {staffNames.length ? (
          <div className="booking-staff">
            <span className="label">{t("bookStaff")}</span>
            <NameChips names={staffNames} chosen={staff} label={t("bookStaff")} onPick={(n) => changeWhen(() => setStaff(n === staff ? "" : n))} />
          </div>
        ) : null}
        <div className="field-pair">
          <Field label={t("bookDay")} type="date" value={date} onChange={(v) => changeWhen(() => setDate(v))} />
          <Field label={t("bookTime")} type="time" value={time} onChange={(v) => changeWhen(() => setTime(v))} />
        </div>
        {errors.when ? <p className="field-error" role="alert">{t("bookTimeRequired")}</p> : null}
        <Field label={t("bookMinutes")} inputMode="numeric" value={minutes} onChange={setMinutes} />
        <Field label={t("notes")} value={note} onChange={setNote} optional />
        {clash ? (
          <p className="notice tone-warning booking-clash" role="alert">
            {clash}
          </p>
        ) : null}
        <div className="sheet-actions">
          <Button onClick={() => void save()} disabled={saving}>
            {t("save")}
          </Button>
          <Button kind="secondary" onClick={() => onClose()}>
            {t("cancel")}
          </Button>
        </div>
      </div>
      <CustomerPicker
        open={picking === "customer"}
        onOpenChange={(o) => setPicking(o ? "customer" : null)}
        walkIn={false}
        onPick={(id) => {
          const c = id ? customers?.find((x) => x.id === id) : undefined;
          if (!c) return;
          setCustomer(c.id);
          setName(c.name);
          setPhone(c.phone ?? "");
        }}
      />
      <ProductPicker
        open={picking === "product"}
        onOpenChange={(o) => setPicking(o ? "product" : null)}
        products={products ?? []}
        stock={stock}
        level=""
        currency={business?.currency ?? ""}
        onPick={(p) => {
          setProductId(p.id);
          setService(p.name);
          setPicking(null);
        }}
      />
    </Sheet>
  );
}
