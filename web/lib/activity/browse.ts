// Reading the activity log: filtering, day groups, the people and kinds present, and how an
// entry's details read on screen. Plain functions over the stored entries.
import { formatAmount } from "../money";
import { ownValue } from "../own";
import type { ActivityEntry } from "./index";

/** The label key of each kind of entry; a kind not listed shows as its own text. */
export const ACTION_LABEL_KEYS: Readonly<Record<string, string>> = {
  sale_void: "otKindSaleVoid",
  sale_edit: "otKindSaleEdit",
  refund: "otKindRefund",
  return: "otKindReturn",
  discount: "otKindDiscount",
  price_change: "otKindPriceChange",
  stock_adjust: "otKindStockAdjust",
  stocktake_approved: "otKindStocktake",
  product_delete: "otKindProductDelete",
  customer_delete: "otKindCustomerDelete",
  payment_delete: "otKindPaymentDelete",
  payment_edit: "otKindPaymentEdit",
  expense_delete: "otKindExpenseDelete",
  helper_change: "otKindHelperChange",
  cash_up_difference: "otKindCashUp",
  layaway_cancel: "otKindLayawayCancel",
  layaway_cancel_undone: "otKindLayawayCancelUndone",
  gift_card_void: "otKindGiftCardVoid",
};

/** Detail fields that have a label of their own; the key is `otField` + the name in camel case. */
const LABELLED_FIELDS = new Set([
  "sell_price", "cost_price", "qty", "status", "amount", "method", "reference", "total", "customer", "lines", "name",
  "can", "undone", "number", "reason", "note", "refund", "change", "person", "expected_cash", "counted_cash",
  "cash_difference", "expected_mpesa", "counted_mpesa", "mpesa_difference", "added", "changed", "removed", "category",
  "day", "items", "kind", "line", "net_value", "over_value", "short_value", "recorded_by", "refund_method", "sold_by",
  "spent_at", "uncounted", "value", "action",
]);

type Translate = (key: string) => string;

const spaced = (name: unknown) => String(name ?? "").replace(/_/g, " ");

export function actionLabel(t: Translate, action: string): string {
  const key = ownValue(ACTION_LABEL_KEYS, action);
  return key ? t(key) : spaced(action);
}

export function fieldLabel(t: Translate, field: string): string {
  if (!LABELLED_FIELDS.has(field)) return spaced(field);
  return t(`otField${field.replace(/(^|_)([a-z])/g, (_, _sep: string, c: string) => c.toUpperCase())}`);
}

export interface ActivityFilter {
  query?: string;
  person?: string;
  action?: string;
}

const personOf = (e: ActivityEntry) => (typeof e.created_by === "string" ? e.created_by.trim() : "");

/** The live entries that match, newest first. */
export function filterActivity(entries: readonly ActivityEntry[], filter: ActivityFilter): ActivityEntry[] {
  const query = filter.query?.trim().toLowerCase() ?? "";
  const person = filter.person?.trim().toLowerCase() ?? "";
  return entries
    .filter((e) => {
      if (e.deleted_at != null) return false;
      if (filter.action && e.action !== filter.action) return false;
      if (person && personOf(e).toLowerCase() !== person) return false;
      if (query && !`${e.summary ?? ""}`.toLowerCase().includes(query) && !`${e.created_by ?? ""}`.toLowerCase().includes(query)) return false;
      return true;
    })
    .sort((a, b) => b.at - a.at);
}

export interface DayGroup {
  /** Local midnight of the day. */
  day: number;
  entries: ActivityEntry[];
}

/** One group per run of entries of the same local day; the entries come newest first. */
export function groupByDay(entries: readonly ActivityEntry[]): DayGroup[] {
  const groups: DayGroup[] = [];
  for (const entry of entries) {
    const d = new Date(entry.at);
    const day = new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
    const last = groups.at(-1);
    if (last && last.day === day) last.entries.push(entry);
    else groups.push({ day, entries: [entry] });
  }
  return groups;
}

/** The people (first spelling met, in the language's order) and the kinds present among live entries. */
export function activityFacets(entries: readonly ActivityEntry[], locale?: string): { people: string[]; actions: string[] } {
  const people = new Map<string, string>();
  const actions = new Set<string>();
  for (const e of entries) {
    if (e.deleted_at != null) continue;
    actions.add(e.action);
    const name = personOf(e);
    if (name && !people.has(name.toLowerCase())) people.set(name.toLowerCase(), name);
  }
  const collator = new Intl.Collator(locale, { sensitivity: "base" });
  return { people: [...people.values()].sort(collator.compare), actions: [...actions].sort() };
}

// A number this large under a time field is a moment (milliseconds), not a count.
const MOMENT_FLOOR = 100_000_000_000;

export interface ValueText {
  t: Translate;
  dateTime: (time: number) => string;
}

/** A detail value as the entry sheet shows it. */
export function detailValue(field: string, value: unknown, fmt: ValueText): string {
  if (value === undefined || value === null || value === "") return "–";
  if (typeof value === "boolean") return fmt.t(value ? "otYes" : "otNo");
  if (typeof value === "number") {
    if ((field.endsWith("_at") || field === "day") && value > MOMENT_FLOOR) return fmt.dateTime(value);
    return Number.isFinite(value) ? formatAmount(value) : String(value);
  }
  if (Array.isArray(value)) return value.length ? value.map((v) => detailValue(field, v, fmt)).join(", ") : "–";
  if (typeof value === "object") {
    return Object.entries(value as Record<string, unknown>)
      .map(([k, v]) => `${fieldLabel(fmt.t, k)}: ${detailValue(k, v, fmt)}`)
      .join(" · ");
  }
  return String(value);
}

export interface EntryDetails {
  /** One row per field present before or after the change. */
  changes: { field: string; before: unknown; after: unknown }[];
  /** Every other detail, without ids and the replaced marker. */
  others: { field: string; value: unknown }[];
}

const asObject = (v: unknown): Record<string, unknown> | null => (v && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : null);

export function entryDetails(entry: Pick<ActivityEntry, "details">): EntryDetails {
  const details = asObject(entry.details) ?? {};
  const before = asObject(details.before);
  const after = asObject(details.after);
  const changes: EntryDetails["changes"] = [];
  if (before || after) {
    const fields = [...new Set([...Object.keys(before ?? {}), ...Object.keys(after ?? {})])];
    for (const field of fields) changes.push({ field, before: ownValue(before, field), after: ownValue(after, field) });
  }
  const others = Object.entries(details)
    .filter(([field]) => !((field === "before" && before) || (field === "after" && after)) && !field.endsWith("_id") && field !== "replaced")
    .map(([field, value]) => ({ field, value }));
  return { changes, others };
}
