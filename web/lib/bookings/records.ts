// Bookings: a customer's time with a member of staff, the reminder they get, and the day view's
// arithmetic. A clash is a warning to the person booking, never a refusal by the writer.
import { currentDb } from "../../data/db";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, softDelete, writeContext, writeTransaction } from "../../data/writer";
import { formatDay, formatTime } from "../region/dates";

export const DAY_MS = 86_400_000;
export const DEFAULT_MINUTES = 60;

export type AppointmentStatus = "booked" | "done" | "missed" | "cancelled";

export interface Appointment {
  id: string;
  business_id: string;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
  status: AppointmentStatus;
  sale_id: string | null;
  customer_id: string | null;
  customer_name: string;
  phone: string;
  product_id: string | null;
  service: string;
  staff: string;
  starts_at: number;
  minutes: number;
  note: string;
  created_by: string;
}

export interface AppointmentInput {
  customer_id?: string | null;
  customer_name: string;
  phone?: string;
  product_id?: string | null;
  service: string;
  staff?: string;
  starts_at: number;
  minutes?: number;
  note?: string;
}

const trimmed = (value: unknown) => String(value ?? "").trim();

/** A booking's length as stored: whole minutes, 60 when none or not above 0. */
export function bookingMinutes(value: unknown): number {
  const n = Math.round(Number(value));
  return Number.isFinite(n) && n > 0 ? n : DEFAULT_MINUTES;
}

/** Adds a booking, or changes the one with `id`; answers its id. */
export async function saveAppointment(fields: AppointmentInput, id?: string): Promise<string> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const old = id ? ((await currentDb().appointments.get(id)) as Appointment | undefined) : undefined;
    if (id && (!old || old.deleted_at != null)) return id;
    const record: Appointment = {
      ...(old ?? { ...baseFields(ctx), status: "booked" as const, sale_id: null }),
      customer_id: fields.customer_id ?? null,
      customer_name: trimmed(fields.customer_name),
      phone: trimmed(fields.phone),
      service: trimmed(fields.service),
      staff: trimmed(fields.staff),
      note: trimmed(fields.note),
      product_id: fields.product_id ?? null,
      starts_at: fields.starts_at,
      minutes: bookingMinutes(fields.minutes),
      created_by: old?.created_by ?? ctx.created_by,
      updated_at: ctx.now,
    };
    await putRecord("appointments", record);
    return record.id;
  });
}

export async function setAppointmentStatus(id: string, status: AppointmentStatus): Promise<void> {
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const old = (await currentDb().appointments.get(id)) as Appointment | undefined;
    if (!old || old.deleted_at != null) return;
    await putRecord("appointments", { ...old, status, updated_at: ctx.now });
  });
}

export async function deleteAppointment(id: string): Promise<void> {
  // Removing a booking is the owner's, on the screen and whatever else asks.
  await requireOwner();
  const ctx = await writeContext();
  await softDelete("appointments", id, ctx.now);
}

/** Local midnight of the day a moment falls on. */
export function dayStart(time: number): number {
  const d = new Date(time);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
}

/** The bookings starting on the day that begins at `start`, earliest first. */
export function appointmentsOfDay<T extends Pick<Appointment, "starts_at">>(bookings: readonly T[], start: number): T[] {
  return bookings.filter((b) => b.starts_at >= start && b.starts_at < start + DAY_MS).sort((a, b) => a.starts_at - b.starts_at);
}

export type ClashCandidate = { id?: string; staff: string; starts_at: number; minutes: number };

/** The first other live booking that has the same person busy at an overlapping time. */
export function bookingClash<T extends Pick<Appointment, "id" | "status" | "staff" | "starts_at" | "minutes">>(bookings: readonly T[], candidate: ClashCandidate): T | undefined {
  const staff = trimmed(candidate.staff).toLowerCase();
  if (!staff) return undefined;
  const end = candidate.starts_at + bookingMinutes(candidate.minutes) * 60_000;
  return bookings.find(
    (b) =>
      b.id !== candidate.id &&
      b.status === "booked" &&
      trimmed(b.staff).toLowerCase() === staff &&
      b.starts_at < end &&
      b.starts_at + bookingMinutes(b.minutes) * 60_000 > candidate.starts_at,
  );
}

/**
 * The later days to offer as chips: distinct local days, in start order, of booked bookings
 * from the day after tomorrow on; at most `max`.
 */
export function laterBookingDays(bookings: readonly Pick<Appointment, "status" | "starts_at">[], today: number, max = 5): number[] {
  const days: number[] = [];
  const from = today + 2 * DAY_MS;
  for (const b of [...bookings].filter((b) => b.status === "booked" && b.starts_at >= from).sort((a, b) => a.starts_at - b.starts_at)) {
    const day = dayStart(b.starts_at);
    if (days[days.length - 1] !== day) days.push(day);
    if (days.length === max) break;
  }
  return days;
}

/** The first free start of a new booking: the next full hour today (at most 23:00), else 09:00. */
export function defaultBookingTime(day: number, now: number): string {
  if (day !== dayStart(now)) return "09:00";
  const hour = Math.min(23, new Date(now).getHours() + 1);
  return `${String(hour).padStart(2, "0")}:00`;
}

type Translate = (key: string, vars?: Record<string, unknown>) => string;

/** The reminder a customer gets on WhatsApp or by SMS. */
export function bookingReminderText(b: Pick<Appointment, "customer_name" | "starts_at" | "service">, shopName: string, t: Translate, language: string): string {
  return t("bookReminderText", { name: b.customer_name, business: shopName, day: formatDay(b.starts_at, language), time: formatTime(b.starts_at, language), service: b.service });
}
