import { currentBusiness } from "../../data/business";
import { baseFields, putRecord, type WriteContext } from "../../data/writer";
import { getActiveIndustry, getStoredLanguage, translate, type TranslateVars } from "../i18n";
import { formatMoney } from "../money";

export type ActivityTarget =
  | "sale"
  | "product"
  | "payment"
  | "customer"
  | "expense"
  | "cash_up"
  | "gift_card"
  | "layaway"
  | "return"
  | "helper"
  | "staff"
  | "stocktake";

export interface ActivityInput {
  /** Given when the entry describes an act that happens once per record (derived-id.ts). */
  id?: string;
  action: string;
  target_type: ActivityTarget | string;
  target_id: string;
  summary: string;
  details?: Record<string, unknown>;
}

export interface ActivityEntry extends Required<ActivityInput> {
  id: string;
  business_id: string;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
  at: number;
  created_by: string;
}

/**
 * Writes one activity entry. Call it inside the write transaction of the change it describes,
 * so the entry exists exactly when the change does.
 */
export async function logActivity(ctx: WriteContext, input: ActivityInput): Promise<ActivityEntry> {
  const entry: ActivityEntry = {
    ...baseFields(ctx),
    ...(input.id ? { id: input.id } : {}),
    action: input.action,
    target_type: input.target_type,
    target_id: input.target_id,
    summary: input.summary,
    details: input.details ?? {},
    at: ctx.now,
    created_by: ctx.created_by,
  };
  return putRecord("activity_log", entry);
}

/**
 * A summary in this device's interface language (English when none is chosen). Summaries are
 * stored as written: the owner reads what the helper's phone wrote, in the helper's language.
 */
export function translateForLog(key: string, vars?: TranslateVars): string {
  return translate(getStoredLanguage() ?? "en", key, vars, getActiveIndustry());
}

/**
 * Amounts for summaries, in the business's own currency: a helper's phone set to another
 * country still writes the shop's money as the shop counts it.
 */
export async function summaryMoney(): Promise<(amount: number) => string> {
  const currency = (await currentBusiness())?.currency;
  return (amount) => formatMoney(amount, currency);
}
