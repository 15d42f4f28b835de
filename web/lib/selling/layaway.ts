// Layaways: goods set aside for a customer who pays over time. The goods leave the shelf when
// the layaway is made; the payments wait unattached until they reach the total, and then the
// layaway becomes an ordinary sale.
import { currentBusiness } from "../../data/business";
import { currentDb, documentNumber, getMeta } from "../../data/db";
import { receiptToken } from "../../data/receipt-token";
import { derivedId } from "../../data/derived-id";
import { requireRight } from "../../data/right-check";
import { requireAmountsRight } from "./amount-right";
import { requirePriceRight } from "./price-right";
import { baseFields, putRecord, writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import { roundMoney, saleTotals } from "../money";
import { extendNote } from "./lines";
import { checkLines } from "./sale";
import { addStockMovement, trackedProductIds } from "./stock";
import type { Payment, Sale, SaleLine, StockMovement } from "./types";

export interface Layaway {
  id: string;
  business_id: string;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
  number: string;
  customer_id: string;
  customer_name: string;
  phone: string;
  items: SaleLine[];
  total: number;
  due_at: number | null;
  status: "open" | "completed" | "cancelled";
  sale_id: string | null;
  cancel_fee: number;
  note: string;
  made_at: number;
  closed_at: number | null;
  created_by: string;
}

export interface LayawayState {
  layaway: Layaway;
  paid: number;
  balance: number;
  overdue: boolean;
}

export interface CancelFeeSetting {
  kind: "percent" | "amount";
  value: number;
}

type PaymentLike = Pick<Payment, "layaway_id" | "direction" | "amount" | "deleted_at">;

const DAY_MS = 86_400_000;

function paidOn(id: string, payments: readonly PaymentLike[]): number {
  let paid = 0;
  for (const p of payments) if (p.deleted_at == null && p.layaway_id === id) paid += p.direction === "out" ? -p.amount : p.amount;
  return roundMoney(paid);
}

export function layawayState(layaway: Layaway, payments: readonly PaymentLike[], now: number): LayawayState {
  const paid = paidOn(layaway.id, payments);
  const open = layaway.status === "open";
  const balance = open ? roundMoney(Math.max(layaway.total - paid, 0)) : 0;
  return { layaway, paid, balance, overdue: open && balance > 0 && layaway.due_at != null && layaway.due_at < now };
}

export function groupLayaways(layaways: readonly Layaway[], payments: readonly PaymentLike[], now: number) {
  const byLayaway = new Map<string, PaymentLike[]>();
  for (const p of payments) {
    if (!p.layaway_id) continue;
    const list = byLayaway.get(p.layaway_id);
    if (list) list.push(p);
    else byLayaway.set(p.layaway_id, [p]);
  }
  const states = layaways.filter((l) => l.deleted_at == null).map((l) => layawayState(l, byLayaway.get(l.id) ?? [], now));
  const due = (s: LayawayState) => s.layaway.due_at ?? Number.POSITIVE_INFINITY;
  const open = states
    .filter((s) => s.layaway.status === "open")
    .sort((a, b) => Number(b.overdue) - Number(a.overdue) || due(a) - due(b) || b.layaway.made_at - a.layaway.made_at);
  const closed = (status: Layaway["status"]) =>
    states.filter((s) => s.layaway.status === status).sort((a, b) => (b.layaway.closed_at ?? 0) - (a.layaway.closed_at ?? 0));
  return { open, completed: closed("completed"), cancelled: closed("cancelled") };
}

export function layawaysHeld(open: readonly LayawayState[]): number {
  return roundMoney(open.reduce((sum, s) => sum + s.paid, 0));
}

export function layawayCancelFee(setting: CancelFeeSetting | null | undefined, total: number, paid: number): number {
  const v = Number(setting?.value);
  if (!setting || !(v > 0)) return 0;
  const fee = setting.kind === "percent" ? (total * Math.min(v, 100)) / 100 : v;
  return roundMoney(Math.min(Math.max(fee, 0), Math.max(paid, 0)));
}

function localDay(t: number): number {
  const d = new Date(t);
  // Noon of the local day, so a day of 23 or 25 hours still counts as one.
  return Math.round(new Date(d.getFullYear(), d.getMonth(), d.getDate(), 12).getTime() / DAY_MS);
}

/**
 * Calendar days from today to the end day, counted in local days: the end day itself is 0
 * days left all day, the day after is 1 day late (−1).
 */
export function layawayDaysLeft(layaway: Pick<Layaway, "due_at">, now: number): number | null {
  if (layaway.due_at == null) return null;
  return localDay(layaway.due_at) - localDay(now);
}

// ---- writers ----

/**
 * A layaway is completed, or cancelled, once each time it is open. Its openings are numbered:
 * the first, then one more for each sale of it that was voided (which opens it again). What
 * completing or cancelling writes takes its id from the layaway and the opening, so two
 * devices paying off or cancelling one layaway before they sync write it once.
 */
export function layawaySaleId(layawayId: string, opening: number): string {
  return derivedId("layaway-sale", layawayId, opening);
}

/** The number of the layaway's present opening, as this device knows its sales. */
export async function layawayOpening(layawayId: string): Promise<number> {
  const db = currentDb();
  for (let n = 0; ; n++) {
    const sale = (await db.sales.get(layawaySaleId(layawayId, n))) as Sale | undefined;
    if (!sale || (sale.deleted_at == null && sale.status !== "void")) return n;
  }
}

function cancellingId(layawayId: string, opening: number, ...parts: string[]): string {
  return derivedId("layaway-cancel", layawayId, opening, ...parts);
}

export async function paidSoFar(layaway: Layaway): Promise<{ paid: number; payments: Payment[] }> {
  const payments = (await currentDb().payments.where("customer_id").equals(layaway.customer_id).toArray()) as Payment[];
  const mine = payments.filter((p) => p.layaway_id === layaway.id);
  return { paid: paidOn(layaway.id, mine), payments: mine };
}

function layawayPayment(ctx: WriteContext, layaway: Layaway, entry: { amount: number; method: string; reference?: string; note?: string }): Payment {
  return {
    ...baseFields(ctx),
    direction: "in",
    customer_id: layaway.customer_id,
    supplier_id: null,
    sale_id: null,
    purchase_id: null,
    amount: roundMoney(entry.amount),
    method: entry.method,
    reference: String(entry.reference ?? "").trim(),
    note: String(entry.note ?? "").trim(),
    paid_at: ctx.now,
    created_by: ctx.created_by,
    layaway_id: layaway.id,
    gift_card_id: null,
  };
}

/** The layaway becomes a sale; its goods already left the shelf, so no stock moves. */
async function complete(ctx: WriteContext, layaway: Layaway, vat: { on: boolean; rate: number }): Promise<{ layaway: Layaway; sale: Sale }> {
  const lines = roundMoney(layaway.items.reduce((sum, l) => sum + l.line_total, 0));
  const d = roundMoney(Math.max(lines - layaway.total, 0));
  const saleId = layawaySaleId(layaway.id, await layawayOpening(layaway.id));
  const sale: Sale = {
    ...baseFields(ctx),
    id: saleId,
    kind: "sale",
    number: await documentNumber("sale"),
    customer_id: layaway.customer_id,
    customer_name: layaway.customer_name,
    items: layaway.items,
    ...saleTotals(layaway.items, vat.on, vat.rate, d),
    due_date: null,
    notes: layaway.number,
    status: "open",
    converted_sale_id: null,
    sold_at: ctx.now,
    created_by: ctx.created_by,
    receipt_token: receiptToken(ctx.business_id, saleId),
    served_by: "",
    layaway_id: layaway.id,
    ...(d > 0 ? { discount: d, discount_reason: "" } : {}),
  };
  await putRecord("sales", sale);
  for (const p of (await paidSoFar(layaway)).payments) {
    if (p.deleted_at == null && !p.sale_id) await putRecord("payments", { ...p, sale_id: sale.id, updated_at: ctx.now });
  }
  const done: Layaway = { ...layaway, status: "completed", sale_id: sale.id, closed_at: ctx.now, updated_at: ctx.now };
  await putRecord("layaways", done);
  return { layaway: done, sale };
}

async function vatOfBusiness() {
  const b = await currentBusiness();
  return { on: Boolean(b?.vat_enabled), rate: b ? Number(b.vat_rate) || 0 : 0 };
}

async function liveOpen(id: string): Promise<Layaway> {
  const layaway = (await currentDb().layaways.get(id)) as Layaway | undefined;
  if (!layaway || layaway.deleted_at != null || layaway.status !== "open") throw new Error("not_open");
  return layaway;
}

export interface LayawayRequest {
  customer_id: string | null;
  items: (SaleLine & { off?: unknown })[];
  due_at?: number | null;
  note?: string;
  deposit?: number;
  method?: string;
  reference?: string;
  discount?: number | null;
}

export async function createLayaway(request: LayawayRequest): Promise<{ layaway: Layaway; sale: Sale | null }> {
  const ctx = await writeContext();
  const vat = await vatOfBusiness();
  const items: SaleLine[] = (request.items ?? [])
    .filter((l) => Number(l.qty) > 0)
    .map((l) => {
      const { off: _off, ...line } = l;
      return line;
    });
  // A price or line total that is not a number of 0 or more would leave the total NaN or too low.
  checkLines(items);
  const linesTotal = roundMoney(items.reduce((sum, l) => sum + l.line_total, 0));
  const d = roundMoney(Math.min(Math.max(Number(request.discount) || 0, 0), linesTotal));
  const total = saleTotals(items, vat.on, vat.rate, d).total;
  // The sale the layaway becomes keeps these lines, so they follow the prices right now.
  await requirePriceRight(items);
  await requireAmountsRight({ items, total });
  return writeTransaction(async () => {
    const db = currentDb();
    const customer = request.customer_id ? await db.customers.get(request.customer_id) : undefined;
    if (!customer || customer.deleted_at != null) throw new Error("needs_customer");
    if (!items.length) throw new Error("no_items");
    const deposit = roundMoney(Number(request.deposit ?? 0));
    if (!(Number.isFinite(deposit) && deposit >= 0) || deposit > total) throw new Error("bad_amount");

    const layaway: Layaway = {
      ...baseFields(ctx),
      number: await documentNumber("layaway"),
      customer_id: customer.id,
      customer_name: String(customer.name ?? ""),
      phone: String(customer.phone ?? ""),
      items,
      total,
      due_at: request.due_at ?? null,
      status: "open",
      sale_id: null,
      cancel_fee: 0,
      note: String(request.note ?? "").trim(),
      made_at: ctx.now,
      closed_at: null,
      created_by: ctx.created_by,
    };
    await putRecord("layaways", layaway);
    const tracked = await trackedProductIds(items.map((l) => l.product_id));
    for (const line of items) {
      if (!line.product_id || !tracked.has(line.product_id)) continue;
      await addStockMovement(ctx, { product_id: line.product_id, qty: -line.qty * line.factor, reason: "layaway", ref_id: layaway.id, note: layaway.number });
    }
    if (deposit > 0) await putRecord("payments", layawayPayment(ctx, layaway, { amount: deposit, method: request.method ?? "cash", reference: request.reference, note: "" }));
    if (deposit >= total) return complete(ctx, layaway, vat);
    return { layaway, sale: null };
  });
}

export async function payLayaway(id: string, entry: { amount: number; method: string; reference?: string; note?: string }): Promise<{ layaway: Layaway; sale: Sale | null }> {
  const ctx = await writeContext();
  const vat = await vatOfBusiness();
  return writeTransaction(async () => {
    const layaway = await liveOpen(id);
    const balance = roundMoney(layaway.total - (await paidSoFar(layaway)).paid);
    const amount = roundMoney(Number(entry.amount));
    if (!(amount > 0)) throw new Error("bad_amount");
    if (amount > balance) throw new Error("over_balance");
    await putRecord("payments", layawayPayment(ctx, layaway, { ...entry, amount }));
    if (amount >= balance) return complete(ctx, layaway, vat);
    return { layaway, sale: null };
  });
}

/** A layaway paid in full whose sale was voided gets its sale again. */
export async function finishLayaway(id: string): Promise<Sale> {
  const ctx = await writeContext();
  const vat = await vatOfBusiness();
  return writeTransaction(async () => {
    const layaway = await liveOpen(id);
    if (roundMoney(layaway.total - (await paidSoFar(layaway)).paid) > 0) throw new Error("not_paid");
    return (await complete(ctx, layaway, vat)).sale;
  });
}

/**
 * Puts the goods back and hands back what was paid less the fee. Cancelling is for the owner
 * and helpers with the credit right; a helper cannot change the shop's fee.
 */
export async function cancelLayaway(id: string, request: { fee: number; refund_method?: string; reason?: string }): Promise<Layaway> {
  await requireRight("credit");
  const helper = (await getMeta("role")) === "helper";
  const setting = (await currentBusiness())?.settings?.layaway_cancel_fee as CancelFeeSetting | undefined;
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const db = currentDb();
    const layaway = await liveOpen(id);
    const { paid } = await paidSoFar(layaway);
    const asked = Number(request.fee);
    if (!(Number.isFinite(asked) && asked >= 0)) throw new Error("bad_amount");
    const fee = roundMoney(Math.min(asked, Math.max(paid, 0)));
    if (helper && fee !== layawayCancelFee(setting, layaway.total, paid)) throw new Error("not_allowed");
    const refund = roundMoney(Math.max(paid - fee, 0));

    const opening = await layawayOpening(layaway.id);
    const moved = new Map<string, number>();
    for (const m of (await db.stock_movements.where("ref_id").equals(layaway.id).toArray()) as StockMovement[]) {
      if (m.deleted_at == null) moved.set(m.product_id, (moved.get(m.product_id) ?? 0) + m.qty);
    }
    for (const [product_id, sum] of moved) {
      if (sum < 0) {
        await addStockMovement(ctx, { id: cancellingId(layaway.id, opening, "stock", product_id), product_id, qty: -sum, reason: "layaway", ref_id: layaway.id, note: layaway.number });
      }
    }
    const method = request.refund_method ?? "cash";
    if (refund > 0) {
      await putRecord("payments", {
        ...layawayPayment(ctx, layaway, { amount: refund, method, note: `Refund ${layaway.number}` }),
        id: cancellingId(layaway.id, opening, "refund"),
        direction: "out",
      } satisfies Payment);
    }
    const why = String(request.reason ?? "").trim();
    const cancelled: Layaway = { ...layaway, status: "cancelled", cancel_fee: fee, note: extendNote(layaway.note, why), closed_at: ctx.now, updated_at: ctx.now };
    await putRecord("layaways", cancelled);
    const money = await summaryMoney();
    await logActivity(ctx, {
      id: cancellingId(layaway.id, opening, "log"),
      action: "layaway_cancel",
      target_type: "layaway",
      target_id: layaway.id,
      summary: translateForLog("otLogLayawayCancel", {
        number: layaway.number,
        customer: layaway.customer_name,
        paid: money(paid),
        fee: money(fee),
        refund: money(refund),
      }),
      details: { paid, fee, refund, refund_method: refund > 0 ? method : null, reason: why },
    });
    return cancelled;
  });
}
