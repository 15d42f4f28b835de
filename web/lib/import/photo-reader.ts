// A photo of a page of the shop's book, read by the server into debt or product rows. The rows
// come from outside: each is checked and given its fields' types here, so that the review and
// the writers only ever see names, numbers and flags.
import { getMeta } from "../../data/db";
import { photoStatus, readPhoto as readOnServer } from "../ai";

export type PhotoKind = "debts" | "products";

export interface DebtRow {
  name: string;
  phone: string;
  amount: number;
  note: string;
  /** yyyy-mm-dd, or empty. */
  date: string;
  /** A date was read but no such day exists (30 February, month 13): the date is left empty. */
  dateUnreadable: boolean;
  unsure: boolean;
}

export interface ProductPhotoRow {
  name: string;
  unit: string;
  /** 0 when none was read. */
  price: number;
  qty: number;
  unsure: boolean;
}

export interface PhotoAnswer {
  status: string;
  readable?: boolean;
  pages_left?: number | null;
  rows?: DebtRow[] | ProductPhotoRow[];
}

const str = (v: unknown, max = 200) => (typeof v === "string" ? v.trim().slice(0, max) : typeof v === "number" && Number.isFinite(v) ? String(v) : "");
function num(v: unknown): number {
  const n = typeof v === "number" ? v : typeof v === "string" ? Number(v.replace(/,/g, "").trim()) : NaN;
  return Number.isFinite(n) && n > 0 && n <= 1e9 ? n : 0;
}

/**
 * A yyyy-mm-dd text that names a day of the calendar, else empty. A reading of "2026-02-30" is
 * refused rather than taken as the day the calendar would roll it over to.
 */
export function calendarDate(text: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!m) return "";
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const day = new Date(Date.UTC(y, mo - 1, d));
  return day.getUTCFullYear() === y && day.getUTCMonth() === mo - 1 && day.getUTCDate() === d ? text : "";
}

export function debtRows(raw: unknown): DebtRow[] {
  if (!Array.isArray(raw)) return [];
  return raw
    .filter((r): r is Record<string, unknown> => !!r && typeof r === "object")
    .map((r) => {
      const read = str(r.date, 10);
      const date = calendarDate(read);
      return { name: str(r.name), phone: str(r.phone, 40), amount: num(r.amount), note: str(r.note), date, dateUnreadable: read !== "" && date === "", unsure: r.unsure === true };
    })
    .filter((r) => r.name || r.amount > 0);
}

export function productPhotoRows(raw: unknown): ProductPhotoRow[] {
  if (!Array.isArray(raw)) return [];
  return raw
    .filter((r): r is Record<string, unknown> => !!r && typeof r === "object")
    .map((r) => ({ name: str(r.name), unit: str(r.unit, 40), price: num(r.price), qty: num(r.qty), unsure: r.unsure === true }))
    .filter((r) => r.name);
}

export async function readPhoto(kind: PhotoKind, photo: Blob): Promise<PhotoAnswer> {
  const business = await getMeta<string>("business_id");
  if (!business) return { status: "no_business" };
  const answer = await readOnServer(business, kind, photo);
  if (answer.status !== "ok") return { status: answer.status === "not_configured" ? "not_configured" : String(answer.status ?? "") };
  const left = typeof answer.left === "number" ? answer.left : null;
  if (answer.readable === false) return { status: "ok", readable: false, pages_left: left, rows: [] };
  return { status: "ok", readable: true, pages_left: left, rows: kind === "debts" ? debtRows(answer.rows) : productPhotoRows(answer.rows) };
}

/** Photo pages the shop may still have read; null when the server does not say. */
export async function photoPagesLeft(): Promise<number | null> {
  const business = await getMeta<string>("business_id");
  if (!business) return null;
  return (await photoStatus(business)).left;
}
