// Writing products. Every price that reaches the database is rounded to the cent here, whoever
// calls: a price list or a bulk unit worked out as price × factor would otherwise store
// fractions of a cent that no till can give back.
import { requireOwner, requireRight } from "../../data/right-check";
import { currentBusiness } from "../../data/business";
import { currentDb } from "../../data/db";
import { baseFields, putRecord, putRecords, queuedWritesDone, softDelete, writeContext, writeTransaction } from "../../data/writer";
import { logActivity, translateForLog } from "../activity";
import { formatMoney, roundMoney, type UnitChoice } from "../money";
import { addMovement } from "../stock/movements";
import type { Product, ProductFields } from "./types";

function price(value: unknown): number {
  const n = Number(value);
  return Number.isFinite(n) ? roundMoney(n) : 0;
}

function text(value: unknown): string {
  return typeof value === "string" ? value.trim() : value == null ? "" : String(value).trim();
}

/** Only non-negative numbers are kept, each rounded to the cent. */
export function cleanLevelPrices(map: unknown): Record<string, Record<string, number>> {
  const out: Record<string, Record<string, number>> = {};
  if (!map || typeof map !== "object") return out;
  for (const [level, byUnit] of Object.entries(map as Record<string, unknown>)) {
    if (!byUnit || typeof byUnit !== "object") continue;
    const kept: Record<string, number> = {};
    for (const [unit, value] of Object.entries(byUnit as Record<string, unknown>)) {
      if (typeof value === "number" && Number.isFinite(value) && value >= 0) kept[unit] = roundMoney(value);
    }
    if (Object.keys(kept).length) out[level] = kept;
  }
  return out;
}

function cleanUnits(units: unknown): UnitChoice[] {
  if (!Array.isArray(units)) return [];
  return units
    .filter((u) => u && text(u.name) !== "" && Number(u.factor) > 0)
    .map((u) => ({ ...u, name: text(u.name), factor: Number(u.factor), price: price(u.price), barcode: text(u.barcode) }));
}

function roundedPrices<T extends ProductFields>(record: T): T {
  const out = { ...record };
  if ("sell_price" in out) out.sell_price = price(out.sell_price);
  if ("cost_price" in out) out.cost_price = price(out.cost_price);
  if (Array.isArray(out.units)) out.units = out.units.map((u) => ({ ...u, price: price(u.price) }));
  if ("level_prices" in out) out.level_prices = cleanLevelPrices(out.level_prices);
  return out;
}

/**
 * Saves a new product, or changes the one with `id`; an id that no longer exists gives a new
 * product under a new id. Returns the id written.
 */
export async function saveProduct(fields: ProductFields, id?: string | null, openingQty = 0, openingExpiry: number | null = null): Promise<string> {
  await requireRight("products");
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const existing = id ? ((await currentDb().products.get(id)) as Product | undefined) : undefined;
    const record = { ...(existing ?? baseFields(ctx)), ...fields } as Product;
    record.level_prices = cleanLevelPrices(fields.level_prices ?? existing?.level_prices ?? {});
    record.track_expiry = Boolean(fields.track_expiry ?? existing?.track_expiry ?? false);
    record.tax_code = fields.tax_code ?? existing?.tax_code ?? "";
    record.category = text(fields.category ?? existing?.category ?? "");
    record.name = text(record.name);
    record.barcode = text(record.barcode);
    record.base_unit = text(record.base_unit) || "pc";
    record.units = cleanUnits(record.units);
    record.sell_price = price(record.sell_price);
    record.cost_price = price(record.cost_price);
    record.updated_at = ctx.now;
    await putRecord("products", record);

    if (existing && existing.deleted_at == null && (existing.sell_price !== record.sell_price || existing.cost_price !== record.cost_price)) {
      const currency = (await currentBusiness())?.currency;
      await logActivity(ctx, {
        action: "price_change",
        target_type: "product",
        target_id: record.id,
        summary: translateForLog("otLogPriceChange", {
          name: record.name,
          before: formatMoney(existing.sell_price, currency),
          after: formatMoney(record.sell_price, currency),
        }),
        details: {
          name: record.name,
          before: { sell_price: existing.sell_price, cost_price: existing.cost_price },
          after: { sell_price: record.sell_price, cost_price: record.cost_price },
        },
      });
    }
    if (!existing && record.track_stock && openingQty > 0) {
      await addMovement(ctx, {
        product_id: record.id,
        qty: openingQty,
        reason: "opening",
        ref_id: null,
        note: "",
        expires_at: record.track_expiry ? openingExpiry : null,
      });
    }
    return record.id;
  });
}

/** Marks a live product deleted; its movements, sales and purchases stay as they are. Removing one is the owner's. */
export async function deleteProduct(id: string): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const product = (await currentDb().products.get(id)) as Product | undefined;
    if (!product || product.deleted_at != null) return;
    await softDelete("products", id, ctx.now);
    await logActivity(ctx, {
      action: "product_delete",
      target_type: "product",
      target_id: id,
      summary: translateForLog("otLogProductDelete", { name: product.name }),
      details: { name: product.name, sell_price: product.sell_price, cost_price: product.cost_price },
    });
  });
}

/**
 * New products in one write, with no stock movements and no activity entries. `onProgress`
 * hears how many are written as the write goes, `step` records at a time.
 */
export async function addProducts(list: ProductFields[], onProgress?: (done: number) => void, step = list.length): Promise<number> {
  await requireRight("products");
  const ctx = await writeContext();
  const records = list.map((entry) =>
    roundedPrices({
      ...baseFields(ctx),
      ...entry,
      name: text(entry.name),
      level_prices: entry.level_prices ?? {},
      track_expiry: entry.track_expiry ?? false,
      category: entry.category ?? "",
      tax_code: entry.tax_code ?? "",
    }),
  );
  return writeTransaction(async () => {
    for (let at = 0; at < records.length; at += step) {
      const part = records.slice(at, at + step);
      await putRecords("products", part);
      if (onProgress) {
        await queuedWritesDone();
        onProgress(at + part.length);
      }
    }
    return records.length;
  });
}
