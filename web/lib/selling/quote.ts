import { currentDb } from "../../data/db";
import { currentBusiness } from "../../data/business";
import { putRecord, writeContext, writeTransaction } from "../../data/writer";
import { logActivity, translateForLog } from "../activity";
import { formatMoney } from "../money";
import { QUOTE_NEEDS_ITEMS, QUOTE_NOT_EDITABLE } from "./errors";
import { requireAmountsRight } from "./amount-right";
import { requirePriceRight } from "./price-right";
import { checkLines, priceLines } from "./sale";
import type { Sale, SaleLine } from "./types";

export interface QuoteChange {
  customer_id: string | null;
  customer_name: string;
  items: SaleLine[];
  notes?: string;
  discount?: number | null;
  discount_reason?: string | null;
}

/** An open quote keeps its id, number, token and dates; everything it offers may change. */
export async function editQuote(id: string, input: QuoteChange): Promise<Sale> {
  const ctx = await writeContext();
  const business = await currentBusiness();
  const stored = (await currentDb().sales.get(id)) as Sale | undefined;
  await requirePriceRight(input.items ?? [], stored?.items ?? []);
  if (stored?.kind === "quote") {
    const items = input.items ?? [];
    await requireAmountsRight({
      items,
      total: priceLines(business, { ...input, items }).totals.total,
      earlier: stored.items,
      source: { items: stored.items, discount: stored.discount ?? 0 },
    });
  }
  return writeTransaction(async () => {
    const old = (await currentDb().sales.get(id)) as Sale | undefined;
    if (!old || old.kind !== "quote" || old.deleted_at != null || old.status !== "open") {
      throw new Error(QUOTE_NOT_EDITABLE);
    }
    const items = input.items ?? [];
    if (!items.length) throw new Error(QUOTE_NEEDS_ITEMS);
    checkLines(items);
    const { discountFields, totals } = priceLines(business, { ...input, items });
    const hadDiscount = old.discount != null && old.discount > 0;
    const quote: Sale = {
      ...old,
      customer_id: input.customer_id ?? null,
      customer_name: String(input.customer_name ?? "").trim(),
      items,
      ...totals,
      notes: String(input.notes ?? "").trim(),
      updated_at: ctx.now,
      // Removing a discount stores null in both fields rather than leaving the old one.
      ...(discountFields.discount != null || hadDiscount ? discountFields : {}),
    };
    await putRecord("sales", quote);
    await logActivity(ctx, {
      action: "sale_edit",
      target_type: "sale",
      target_id: quote.id,
      summary: translateForLog("otLogQuoteEdit", {
        number: quote.number,
        before: formatMoney(old.total),
        after: formatMoney(quote.total),
      }),
      details: {
        number: quote.number,
        before: { total: old.total, customer: old.customer_name, lines: old.items.length },
        after: { total: quote.total, customer: quote.customer_name, lines: quote.items.length },
      },
    });
    return quote;
  });
}
