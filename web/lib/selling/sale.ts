import { requireRight } from "../../data/right-check";
import { requireAmountsRight } from "./amount-right";
import { requirePriceRight } from "./price-right";
import { currentDb, documentNumber } from "../../data/db";
import { receiptToken } from "../../data/receipt-token";
import { derivedId } from "../../data/derived-id";
import { currentBusiness } from "../../data/business";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../data/writer";
import { logActivity, type ActivityInput } from "../activity";
import { roundMoney, saleTotals } from "../money";
import { SellingError } from "./errors";
import { redeemGiftCard } from "./gift-card";
import { saleDiscountFields } from "./lines";
import { paymentRecord } from "./payments";
import { addStockMovement, trackedProductIds } from "./stock";
import type { Delivery, Sale, SaleLine } from "./types";

export interface SaleRequest {
  kind: "sale" | "quote";
  customer_id: string | null;
  customer_name: string;
  items: SaleLine[];
  due_date?: number | null;
  notes?: string;
  /** Amount paid now, besides any gift card. */
  paid?: number;
  method?: string;
  reference?: string;
  served_by?: string;
  /** The staff member who served, when one was chosen from the staff list. */
  served_by_id?: string | null;
  discount?: number | null;
  discount_reason?: string | null;
  gift_card?: { id: string; amount: number } | null;
  from_quote_id?: string | null;
  from_booking_id?: string | null;
  delivery?: {
    place: string;
    rider: string;
    phone: string;
    due_at: number | null;
    containers_out?: number;
    containers_in?: number;
  } | null;
  /** The activity entries to write for the new sale, in order. */
  activity?: (sale: Sale) => ActivityInput[];
}

/**
 * The same day of the month `months` later, local time. A day the month lacks becomes its last
 * day: a warranty bought on 31 January ends in February, not on 3 March.
 */
export function addMonths(t: number, months: number): number {
  const day = new Date(t);
  const wanted = day.getDate();
  day.setDate(1);
  day.setMonth(day.getMonth() + months);
  const last = new Date(day.getFullYear(), day.getMonth() + 1, 0).getDate();
  day.setDate(Math.min(wanted, last));
  return day.getTime();
}

function isMoneyAtLeastZero(value: unknown): boolean {
  return typeof value === "number" && Number.isFinite(value) && value >= 0;
}

/**
 * Whatever built the lines, each must sell something at a price: a quantity that is not a
 * number above 0 would move stock the wrong way or none at all, and a price that is not a
 * number of 0 or more would make the total NaN (dropping the payment taken) or lower it.
 */
export function checkLines(items: SaleLine[]): void {
  for (const line of items) {
    if (!(typeof line.qty === "number" && Number.isFinite(line.qty) && line.qty > 0)) {
      throw new SellingError("bad_quantity", "sellBadQuantity", { name: line.name });
    }
    if (!(isMoneyAtLeastZero(line.price) && isMoneyAtLeastZero(line.line_total))) {
      throw new SellingError("bad_price", "sellBadPrice", { name: line.name });
    }
  }
}

function wholeCount(value: unknown): number {
  const n = Math.round(Number(value));
  return Number.isFinite(n) && n > 0 ? n : 0;
}

export function deliverySummary(items: SaleLine[]): string {
  return items.map((line) => `${line.qty} ${line.unit} ${line.name}`).join(", ");
}

/** The totals of a sale or quote with the business's VAT (off when there is no business). */
export function priceLines(
  business: { vat_enabled?: boolean; vat_rate?: number } | undefined,
  input: Pick<SaleRequest, "items" | "discount" | "discount_reason">,
) {
  const discountFields = saleDiscountFields(input);
  const totals = saleTotals(
    input.items,
    Boolean(business?.vat_enabled),
    business ? Number(business.vat_rate) || 0 : 0,
    discountFields.discount ?? 0,
  );
  return { discountFields, totals };
}

/** Saves a sale or a quote with everything that goes with it, all in one write. */
export async function makeSale(request: SaleRequest): Promise<Sale> {
  const ctx = await writeContext();
  const business = await currentBusiness();
  const isSale = request.kind === "sale";
  const items = request.items ?? [];
  checkLines(items);
  const { discountFields, totals } = priceLines(business, { ...request, items });
  const total = totals.total;
  const card = request.gift_card;
  const giftPart = isSale && card && card.amount > 0 ? roundMoney(Math.min(card.amount, total)) : 0;
  const paidNow = isSale ? roundMoney(Math.max(Math.min(Number(request.paid) || 0, total - giftPart), 0)) : 0;
  // Leaving part of a sale owed is selling on credit, which a helper may do only when allowed.
  if (isSale && roundMoney(paidNow + giftPart) < total) await requireRight("credit");
  const quoted = request.from_quote_id ? ((await currentDb().sales.get(request.from_quote_id)) as Sale | undefined) : undefined;
  await requirePriceRight(items, quoted?.kind === "quote" ? quoted.items : []);
  await requireAmountsRight({ items, total, source: quoted?.kind === "quote" ? { items: quoted.items, discount: quoted.discount ?? 0 } : undefined });

  return writeTransaction(async () => {
    const db = currentDb();
    const quote = request.from_quote_id ? ((await db.sales.get(request.from_quote_id)) as Sale | undefined) : undefined;
    if (isSale && quote && quote.kind === "quote" && (quote.status !== "open" || quote.deleted_at != null)) {
      // A quote becomes one sale only: a second conversion from a stale screen is refused.
      throw new SellingError("quote_not_open", "sellQuoteNotOpen", { number: quote.number });
    }

    // A quote becomes a sale once, and so does a booking each time it is open: two devices
    // converting it before either has synced make one sale, with its stock moved once. The
    // money each took is kept, being money that came in.
    const booking = isSale && request.from_booking_id ? await db.appointments.get(request.from_booking_id) : undefined;
    const onceId =
      isSale && quote && quote.kind === "quote"
        ? derivedId("quote-sale", quote.id)
        : booking && booking.deleted_at == null
          ? derivedId("booking-sale", booking.id, booking.updated_at)
          : null;
    const once = (kind: string, ...parts: (string | number)[]) => (onceId ? { id: derivedId(kind, onceId, ...parts) } : {});

    let lines = items;
    if (isSale) {
      const ids = [...new Set(items.map((line) => line.product_id).filter((id): id is string => !!id))];
      const products = ids.length ? await db.products.bulkGet(ids) : [];
      const warranty = new Map<string, number>();
      for (const product of products) {
        if (product?.track_serial && Number(product.warranty_months) > 0) {
          warranty.set(product.id, addMonths(ctx.now, Number(product.warranty_months)));
        }
      }
      if (warranty.size) {
        lines = items.map((line) =>
          line.product_id && warranty.has(line.product_id) ? { ...line, warranty_until: warranty.get(line.product_id)! } : line,
        );
      }
    }

    const base = baseFields(ctx);
    const saleId = onceId ?? base.id;
    const sale: Sale = {
      ...base,
      id: saleId,
      kind: request.kind,
      number: await documentNumber(request.kind),
      customer_id: request.customer_id ?? null,
      customer_name: String(request.customer_name ?? "").trim(),
      items: lines,
      ...totals,
      due_date: isSale && paidNow + giftPart < total ? (request.due_date ?? null) : null,
      notes: String(request.notes ?? "").trim(),
      status: "open",
      converted_sale_id: null,
      sold_at: ctx.now,
      created_by: ctx.created_by,
      receipt_token: receiptToken(ctx.business_id, saleId),
      served_by: isSale ? String(request.served_by ?? "").trim() : "",
      ...(isSale && request.served_by_id && String(request.served_by ?? "").trim() ? { served_by_id: request.served_by_id } : {}),
      ...(discountFields.discount != null ? discountFields : {}),
    };
    await putRecord("sales", sale);
    for (const [i, entry] of (request.activity?.(sale) ?? []).entries()) await logActivity(ctx, { ...once("sale-log", i), ...entry });
    if (!isSale) return sale;

    const tracked = await trackedProductIds(lines.map((line) => line.product_id));
    for (const [i, line] of lines.entries()) {
      if (!line.product_id || !tracked.has(line.product_id)) continue;
      await addStockMovement(ctx, {
        ...once("sale-stock", i),
        product_id: line.product_id,
        qty: -line.qty * line.factor,
        reason: "sale",
        ref_id: sale.id,
        note: sale.number,
      });
    }
    if (paidNow > 0) {
      await putRecord(
        "payments",
        paymentRecord(
          ctx,
          { direction: "in", customer_id: sale.customer_id, sale_id: sale.id },
          { amount: paidNow, method: request.method ?? "cash", reference: request.reference, note: "" },
        ),
      );
    }
    if (giftPart > 0 && card) await redeemGiftCard(ctx, sale, { id: card.id, amount: giftPart });
    if (quote && quote.kind === "quote") {
      await putRecord("sales", { ...quote, status: "converted", converted_sale_id: sale.id, updated_at: ctx.now });
    }
    if (booking && booking.deleted_at == null) {
      await putRecord("appointments", { ...booking, status: "done", sale_id: sale.id, updated_at: ctx.now });
    }
    if (request.delivery) {
      const d = request.delivery;
      const delivery: Delivery = {
        ...baseFields(ctx),
        ...once("sale-delivery"),
        sale_id: sale.id,
        sale_number: sale.number,
        customer_id: sale.customer_id,
        customer_name: sale.customer_name,
        phone: String(d.phone ?? ""),
        place: String(d.place ?? ""),
        rider: String(d.rider ?? "").trim(),
        status: "pending",
        due_at: d.due_at ?? null,
        delivered_at: null,
        summary: deliverySummary(lines),
        containers_out: wholeCount(d.containers_out),
        containers_in: wholeCount(d.containers_in),
        note: "",
        created_by: ctx.created_by,
      };
      await putRecord("deliveries", delivery);
    }
    return sale;
  });
}
