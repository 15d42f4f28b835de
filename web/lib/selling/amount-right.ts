// Without the `prices` right a helper takes off a line or a sale only what the helpers' limit
// and the owner's saved discounts allow, or what the owner gave on the quote being sold. The
// till's discount sheet keeps a helper within this; the writers hold the same rule as the
// backend (whose check is the looser of the two, since a stored sale no longer says which
// discount was saved and which typed), so that nothing is written that the backend refuses.
import { currentBusiness } from "../../data/business";
import { currentDb } from "../../data/db";
import { deviceMayDo, NOT_ALLOWED } from "../../data/right-check";
import { lineTotal, roundMoney, type SaleLine } from "../money";
import { discountOff, helperDiscountCap } from "../sale-screen/discounts";
import { dayText } from "../sale-screen/starters";

export interface SavedDiscountLike {
  kind?: unknown;
  value?: unknown;
  applies_to?: unknown;
  product_ids?: unknown;
  categories?: unknown;
  on?: unknown;
  starts?: unknown;
  ends?: unknown;
}

const dayOf = (v: unknown) => (typeof v === "string" ? v : "");

/** Switched on, worth something, and today (a local day) inside its first and last days. */
export function isDiscountLive(d: SavedDiscountLike, now: number): boolean {
  if (d.on !== true || !(Number(d.value) > 0)) return false;
  const today = dayText(now);
  const starts = dayOf(d.starts);
  const ends = dayOf(d.ends);
  return !(starts && today < starts) && !(ends && today > ends);
}

export interface ProductForDiscount {
  id: string;
  category?: unknown;
  variant?: { group?: unknown } | null;
}

/** A saved item discount's products: by id, by the product's variant group, or by its category. */
export function savedDiscountApplies(d: SavedDiscountLike, product: ProductForDiscount): boolean {
  if (d.applies_to !== "items") return false;
  const ids = Array.isArray(d.product_ids) ? d.product_ids : [];
  const group = typeof product.variant?.group === "string" ? product.variant.group : "";
  if (ids.includes(product.id) || (group && ids.includes(group))) return true;
  const category = String(product.category ?? "").trim().toLowerCase();
  return !!category && Array.isArray(d.categories) && d.categories.some((c) => String(c).trim().toLowerCase() === category);
}

function offOf(base: number, d: SavedDiscountLike): number {
  const value = typeof d.value === "number" ? d.value : 0;
  return discountOff(base, { kind: d.kind === "percent" ? "percent" : "amount", value, reason: "" });
}

/** What a line takes off its price x quantity. */
export function lineOff(line: Pick<SaleLine, "qty" | "price" | "line_total" | "discount">): number {
  return Math.max(lineTotal(line.qty, line.price) - line.line_total, line.discount ?? 0, 0);
}

const sameTerms = (a: SaleLine, b: SaleLine) => a.product_id === b.product_id && a.unit === b.unit && Math.abs(a.price - b.price) < 0.005;

export interface AmountsInput {
  items: SaleLine[];
  total: number;
  /** Lines of the record as stored before, which keep their terms. */
  earlier?: SaleLine[];
  /** Lines and sale discount the owner gave (the quote being sold or changed). */
  source?: { items: SaleLine[]; discount: number };
}

export interface AmountsRules {
  cap: number;
  saved: SavedDiscountLike[];
  products: Map<string, ProductForDiscount>;
}

/** "discount" when the amounts take off more than the rules allow, else null. */
export function amountsRefusal(input: AmountsInput, rules: AmountsRules): "discount" | null {
  const source = input.source ?? { items: [], discount: 0 };
  let grossSum = 0;
  let items = 0;
  let extras = 0;
  for (const line of input.items) {
    const gross = lineTotal(line.qty, line.price);
    const off = lineOff(line);
    let extra: number;
    if (input.earlier?.some((old) => JSON.stringify(old) === JSON.stringify(line))) {
      extra = off;
    } else {
      const product = line.product_id ? rules.products.get(line.product_id) : undefined;
      extra = 0;
      if (product) for (const d of rules.saved) if (savedDiscountApplies(d, product)) extra = Math.max(extra, offOf(gross, d));
      for (const s of source.items) if (sameTerms(s, line)) extra = Math.max(extra, lineOff(s));
      if (off > Math.max(roundMoney((gross * rules.cap) / 100), extra) + 0.005) return "discount";
    }
    grossSum += gross;
    items += line.line_total;
    extras += extra;
  }
  const itemsTotal = roundMoney(items);
  let saleExtra = 0;
  for (const d of rules.saved) if (d.applies_to === "sale") saleExtra = Math.max(saleExtra, offOf(itemsTotal, d));
  if (source.items.some((s) => input.items.some((line) => sameTerms(s, line)))) saleExtra = Math.max(saleExtra, source.discount);
  const saleOff = itemsTotal - input.total;
  if (saleOff > Math.max(roundMoney((itemsTotal * rules.cap) / 100), saleExtra) + 0.005) return "discount";
  if (grossSum - input.total > roundMoney((grossSum * rules.cap) / 100) + extras + saleExtra + 0.005 * (input.items.length + 1)) return "discount";
  return null;
}

/** Throws "not_allowed" when a helper without the `prices` right takes off more than allowed. */
export async function requireAmountsRight(input: AmountsInput): Promise<void> {
  if (await deviceMayDo("prices")) return;
  const now = Date.now();
  const business = await currentBusiness();
  const settings = (business?.settings ?? {}) as { discounts?: unknown; helper_max_discount_pct?: unknown };
  const ids = [...new Set(input.items.map((l) => l.product_id).filter((id): id is string => !!id))];
  const products = new Map<string, ProductForDiscount>();
  if (ids.length) for (const p of await currentDb().products.bulkGet(ids)) if (p) products.set(p.id, p as unknown as ProductForDiscount);
  const rules: AmountsRules = {
    cap: Math.min(Math.max(helperDiscountCap(settings), 0), 100),
    // A discount switched off or outside its days allows no more than the till would offer.
    saved: Array.isArray(settings.discounts) ? (settings.discounts as SavedDiscountLike[]).filter((d) => d && isDiscountLive(d, now)) : [],
    products,
  };
  if (amountsRefusal(input, rules)) throw new Error(NOT_ALLOWED);
}
