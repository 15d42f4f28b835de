// The owner's shop rules as the shop settings screen edits them: price levels, the credit
// block, reminder days, the daily summary's number and automatic digital receipts.
import { businessSetting, updateBusiness, type Business, type BusinessSettings } from "./business";

export interface PriceLevelDraft {
  id: string;
  name: string;
}

export interface ShopSettingsForm {
  levels: PriceLevelDraft[];
  creditBlock: boolean;
  remindersOn: boolean;
  /** The reminder days as typed. */
  reminderDays: string;
  summaryPhone: string;
  autoEmail: boolean;
  autoWhatsapp: boolean;
}

export type ShopSettingsError = "reminderDays" | "levels";

/**
 * The reminder days typed as "7, 0, 3": whole numbers from 0 to 365 separated by commas or
 * blanks, without repeats and in order. Anything else is none.
 */
export function parseReminderDays(text: string): number[] | null {
  const pieces = text.split(/[,\s]+/).filter((p) => p !== "");
  const days = new Set<number>();
  for (const piece of pieces) {
    if (!/^\d+$/.test(piece)) return null;
    const n = Number(piece);
    if (n > 365) return null;
    days.add(n);
  }
  return [...days].sort((a, b) => a - b);
}

export function shopSettingsForm(business: Business): ShopSettingsForm {
  return {
    levels: (business.price_levels ?? []).map((l) => ({ id: l.id, name: l.name })),
    creditBlock: businessSetting(business, "credit_block"),
    remindersOn: businessSetting(business, "reminders_on"),
    reminderDays: businessSetting(business, "reminder_days").join(", "),
    summaryPhone: businessSetting(business, "summary_phone"),
    autoEmail: businessSetting(business, "auto_receipt_email"),
    autoWhatsapp: businessSetting(business, "auto_receipt_whatsapp"),
  };
}

/** What stops the form being saved; the days are checked even while reminders are off. */
export function checkShopSettings(form: ShopSettingsForm): ShopSettingsError[] {
  const errors: ShopSettingsError[] = [];
  const days = parseReminderDays(form.reminderDays);
  if (!days || days.length === 0) errors.push("reminderDays");
  const seen = new Set<string>();
  for (const level of form.levels) {
    const name = level.name.trim().toLowerCase();
    if (!name) continue;
    if (seen.has(name)) {
      errors.push("levels");
      break;
    }
    seen.add(name);
  }
  return errors;
}

/** Saves a form that passed `checkShopSettings`, merging its keys into the stored settings. */
export async function saveShopSettings(form: ShopSettingsForm): Promise<Business> {
  const days = parseReminderDays(form.reminderDays);
  if (!days || days.length === 0 || checkShopSettings(form).length) throw new Error("The shop settings are not valid");
  const levels = form.levels.map((l) => ({ id: l.id, name: l.name.trim() })).filter((l) => l.name !== "");
  const change: Partial<BusinessSettings> = {
    credit_block: form.creditBlock,
    reminders_on: form.remindersOn,
    reminder_days: days,
    summary_phone: form.summaryPhone.trim(),
    auto_receipt_email: form.autoEmail,
    auto_receipt_whatsapp: form.autoWhatsapp,
  };
  return updateBusiness((cur) => ({ price_levels: levels, settings: { ...(cur.settings ?? {}), ...change } }));
}
