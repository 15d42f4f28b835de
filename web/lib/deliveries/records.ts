// Deliveries: what is to be taken to whom, by whom and by when, and the bottles left behind.
import { currentDb } from "../../data/db";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, softDelete, writeContext, writeTransaction } from "../../data/writer";
import { formatDayTime } from "../region/dates";
import { deliverySummary } from "../selling/sale";
import type { Delivery, SaleLine } from "../selling/types";

export type { Delivery };
export type DeliveryStatus = Delivery["status"];

export interface DeliveryFieldsInput {
  sale_id?: string | null;
  sale_number?: string;
  customer_id?: string | null;
  customer_name?: string;
  phone?: string;
  place: string;
  rider?: string;
  due_at?: number | null;
  summary?: string;
  containers_out?: number;
  containers_in?: number;
  note?: string;
}

const trimmed = (value: unknown) => String(value ?? "").trim();

/** A container count as stored: whole and never below 0. */
export function containerCount(value: unknown): number {
  const n = Math.round(Number(value));
  return Number.isFinite(n) && n > 0 ? n : 0;
}

/** What to take for a sale's lines, as the rider reads it: "2 bag Sugar, 1 pc Tray". */
export const linesSummary: (items: SaleLine[]) => string = deliverySummary;

/** Adds a delivery, or changes the one with `id`; answers its id. */
export async function saveDelivery(fields: DeliveryFieldsInput, id?: string): Promise<string> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const old = id ? ((await currentDb().deliveries.get(id)) as Delivery | undefined) : undefined;
    // An edit of a delivery removed meanwhile on another phone must not bring it back.
    if (id && (!old || old.deleted_at != null)) return id;
    const record: Delivery = {
      ...(old ?? { ...baseFields(ctx), status: "pending" as const, delivered_at: null }),
      sale_id: (fields.sale_id ?? null) as string,
      sale_number: fields.sale_id ? String(fields.sale_number ?? "") : "",
      customer_id: fields.customer_id ?? null,
      customer_name: trimmed(fields.customer_name),
      phone: trimmed(fields.phone),
      place: trimmed(fields.place),
      rider: trimmed(fields.rider),
      summary: trimmed(fields.summary),
      note: trimmed(fields.note),
      due_at: fields.due_at ?? null,
      containers_out: containerCount(fields.containers_out),
      containers_in: containerCount(fields.containers_in),
      created_by: old?.created_by ?? ctx.created_by,
      updated_at: ctx.now,
    };
    await putRecord("deliveries", record);
    return record.id;
  });
}

/** Moves a live delivery on; the first delivery time stays while it stays delivered. */
export async function setDeliveryStatus(id: string, status: DeliveryStatus, rider?: string): Promise<void> {
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const old = (await currentDb().deliveries.get(id)) as Delivery | undefined;
    if (!old || old.deleted_at != null) return;
    await putRecord("deliveries", {
      ...old,
      status,
      rider: rider !== undefined ? trimmed(rider) : old.rider,
      delivered_at: status === "delivered" ? (old.status === "delivered" && old.delivered_at != null ? old.delivered_at : ctx.now) : null,
      updated_at: ctx.now,
    });
  });
}

export async function deleteDelivery(id: string): Promise<void> {
  // Removing a delivery is the owner's, on the screen and whatever else asks.
  await requireOwner();
  const ctx = await writeContext();
  await softDelete("deliveries", id, ctx.now);
}

export function openDeliveries<T extends Pick<Delivery, "status">>(list: readonly T[]): T[] {
  return list.filter((d) => d.status === "pending" || d.status === "out");
}

/** Past its due time while still to be delivered. */
export function isLate(d: Pick<Delivery, "status" | "due_at">, now: number): boolean {
  return (d.status === "pending" || d.status === "out") && d.due_at != null && d.due_at < now;
}

/**
 * Names to offer as riders: who took deliveries lately (newest change first), then the extra
 * names; each once, whatever its case, in the form first seen.
 */
export function riderNames(deliveries: readonly Pick<Delivery, "rider" | "updated_at">[], extra: readonly string[] = []): string[] {
  const seen = new Set<string>();
  const names: string[] = [];
  const recent = [...deliveries].sort((a, b) => b.updated_at - a.updated_at).map((d) => d.rider);
  for (const raw of [...recent, ...extra]) {
    const name = trimmed(raw);
    const key = name.toLowerCase();
    if (!name || seen.has(key)) continue;
    seen.add(key);
    names.push(name);
  }
  return names;
}

/** The place of the customer's newest delivery that has one. */
export function lastDeliveryPlace(deliveries: readonly Pick<Delivery, "customer_id" | "place" | "created_at">[], customerId: string | null | undefined): string {
  if (!customerId) return "";
  let best: { place: string; created_at: number } | null = null;
  for (const d of deliveries) {
    if (d.customer_id !== customerId || !d.place) continue;
    if (!best || d.created_at >= best.created_at) best = d;
  }
  return best?.place ?? "";
}

/** Bottles each customer still holds: left minus brought back over delivered deliveries. */
export function containersOwed(deliveries: readonly Delivery[]): Map<string, number> {
  const owed = new Map<string, number>();
  for (const d of deliveries) {
    if (d.deleted_at != null || d.status !== "delivered" || !d.customer_id) continue;
    owed.set(d.customer_id, (owed.get(d.customer_id) ?? 0) + (Number(d.containers_out) || 0) - (Number(d.containers_in) || 0));
  }
  return owed;
}

/** Business kinds that lend bottles with their goods and count them back. */
const CONTAINER_KINDS = new Set(["water"]);

export function countsContainers(business: { preset?: string | null } | null | undefined): boolean {
  return CONTAINER_KINDS.has(String(business?.preset ?? ""));
}

type Translate = (key: string, vars?: Record<string, unknown>) => string;

/** The WhatsApp message that sends a rider on the way; `collect` is the amount still owed, as text. */
export function riderMessage(d: Delivery, shopName: string, collect: string | null, t: Translate, language: string): string {
  const lines = ["*" + t("delMsgTitle", { business: shopName }) + "*"];
  if (d.customer_name) lines.push(t("delMsgCustomer", { name: d.customer_name }));
  if (d.phone) lines.push(t("delMsgPhone", { phone: d.phone }));
  lines.push(t("delMsgPlace", { place: d.place }));
  if (d.summary) lines.push(t("delMsgTake", { items: d.summary }));
  if (d.due_at != null) lines.push(t("delMsgBy", { time: formatDayTime(d.due_at, language) }));
  if (d.sale_id) lines.push(collect ? t("delMsgCollect", { amount: collect }) : t("delMsgPaid"));
  if (d.note) lines.push(d.note);
  return lines.join("\n");
}
