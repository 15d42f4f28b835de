// How the admin console writes numbers, times, devices and the names of screens and events.
// The console is English only and keeps to Nairobi time.
import { ownValue } from "../lib/own";

const ZONE = "Africa/Nairobi";
const counts = new Intl.NumberFormat("en-KE", { maximumFractionDigits: 0 });

export function formatCount(n: number | null | undefined): string {
  return counts.format(Number(n ?? 0));
}

export function formatMoney(n: number | null | undefined, currency = "KES"): string {
  return `${currency} ${counts.format(Math.round(Number(n ?? 0)))}`;
}

function dateOf(value: string | number | null | undefined): Date | null {
  if (value === null || value === undefined || value === "") return null;
  const d = new Date(value);
  return Number.isNaN(d.getTime()) ? null : d;
}

export function formatDate(value: string | number | null | undefined): string {
  const d = dateOf(value);
  return d ? new Intl.DateTimeFormat("en-GB", { timeZone: ZONE, day: "numeric", month: "short", year: "numeric" }).format(d) : "–";
}

export function formatDateTime(value: string | number | null | undefined): string {
  const d = dateOf(value);
  return d
    ? new Intl.DateTimeFormat("en-GB", { timeZone: ZONE, day: "numeric", month: "short", year: "numeric", hour: "2-digit", minute: "2-digit", hour12: false }).format(d)
    : "–";
}

function nairobiDay(d: Date): number {
  const [y, m, day] = new Intl.DateTimeFormat("en-CA", { timeZone: ZONE, year: "numeric", month: "2-digit", day: "2-digit" }).format(d).split("-").map(Number);
  return Date.UTC(y, m - 1, day) / 86_400_000;
}

/** "today", "3 days ago", "in 2 days", months from 60 days on; "never" when there is no time. */
export function relativeDays(value: string | number | null | undefined, now = Date.now()): string {
  const d = dateOf(value);
  if (!d) return "never";
  const days = nairobiDay(d) - nairobiDay(new Date(now));
  if (days === 0) return "today";
  if (days === 1) return "tomorrow";
  if (days === -1) return "yesterday";
  const n = Math.abs(days);
  if (n >= 60) {
    const months = Math.round(n / 30);
    return days < 0 ? `${months} months ago` : `in ${months} months`;
  }
  return days < 0 ? `${n} days ago` : `in ${n} days`;
}

/** "{s} s" under a minute, "{m} min" under an hour, else "{h} h {mm} min". */
export function durationText(seconds: number | null | undefined): string {
  const s = Math.max(0, Math.round(Number(seconds ?? 0)));
  if (s < 60) return `${s} s`;
  if (s < 3600) return `${Math.floor(s / 60)} min`;
  return `${Math.floor(s / 3600)} h ${String(Math.floor((s % 3600) / 60)).padStart(2, "0")} min`;
}

const COUNTRIES: Record<string, string> = {
  KE: "Kenya", TZ: "Tanzania", UG: "Uganda", RW: "Rwanda", ET: "Ethiopia", NG: "Nigeria", ZA: "South Africa",
  US: "United States", GB: "United Kingdom", CA: "Canada", DE: "Germany", IN: "India", AE: "United Arab Emirates",
};

export function visitorCountryName(code: string | null | undefined): string {
  const c = (code ?? "").trim().toUpperCase();
  if (!c || c === "UNKNOWN" || c === "XX" || c === "T1") return "Unknown";
  return ownValue(COUNTRIES, c) ?? (code ?? "").trim();
}

export function languageName(code: string | null | undefined): string {
  const c = (code ?? "").slice(0, 2).toLowerCase();
  return c === "en" ? "English" : c === "sw" ? "Kiswahili" : (code ?? "");
}

export interface DeviceLike {
  device_model?: string | null;
  device_type?: string | null;
  os?: string | null;
  browser?: string | null;
}

/** Model (else device type), OS and browser, leaving out empty parts and "Other". */
export function deviceLine(d: DeviceLike): string {
  return [d.device_model || d.device_type, d.os, d.browser].filter((p): p is string => !!p && p !== "Other").join(" · ");
}

const SCREENS: Record<string, string> = {
  "/": "Website (English)", "/sw": "Website (Kiswahili)", "/fr": "Website (French)", "/pt": "Website (Portuguese)",
  "/app": "Today", "/sales/": "Sales", "/sales/new": "New sale or quote", "/sales/$id": "Sale",
  "/customers/": "Customers", "/customers/$id": "Customer", "/statement/$id": "Customer statement",
  "/stock/": "Stock", "/stock/$id": "Product", "/stock/new": "New product", "/stock/starter": "Starter products",
  "/stock/import": "Import products", "/stock/inventory": "Stock value", "/stock/labels": "Labels", "/stock/reorder": "Reorder list",
  "/stock/expiry": "Expiry dates", "/stock/serials": "Serial numbers", "/stock/production": "Production", "/stock/transfer": "Stock transfer",
  "/stock/purchases/new": "New purchase", "/stock/suppliers/": "Suppliers", "/stock/suppliers/$id": "Supplier",
  "/stock/stocktake/": "Stocktakes", "/stock/stocktake/$id": "Stocktake", "/bookings": "Bookings", "/deliveries": "Deliveries",
  "/money/": "Money", "/money/share": "Shared M-Pesa message", "/more/": "More", "/more/account": "Account",
  "/more/activity": "Activity log", "/more/business": "Business details", "/more/cashup": "Cash-up", "/more/discounts": "Discounts",
  "/more/etims": "eTIMS invoices", "/more/expenses": "Expenses", "/more/export": "Data export", "/more/gift-cards": "Gift cards",
  "/more/help/": "Help", "/more/help/$slug": "Help guide", "/more/import": "Import a list", "/more/layaway/": "Layaways",
  "/more/layaway/$id": "Layaway", "/more/messages": "Messages", "/more/performance": "Performance", "/more/phone-check": "Phone check",
  "/more/pin": "App lock", "/more/printer": "Printer", "/more/record": "Business record", "/more/reminders": "Debt reminders",
  "/more/reports": "Reports", "/more/settings": "Settings", "/more/shops": "Shops", "/more/staff": "Staff", "/more/tax": "Tax",
  "/more/team": "Helpers", "/more/till": "Till", "/join/$code": "Invite link page", "/partners": "Partner pages",
  "/blog/": "Blog", "/blog/$slug": "Blog post", "/guides/": "Guides", "/guides/$slug": "Guide", "/tools/": "Free tools",
};

/** The English name of a screen from its route, trying it with and without a final slash. */
export function screenLabels(route: string | null | undefined): string {
  const r = route ?? "";
  const other = r.endsWith("/") && r.length > 1 ? r.slice(0, -1) : `${r}/`;
  return ownValue(SCREENS, r) ?? ownValue(SCREENS, other) ?? r;
}

const TABLES: Record<string, string> = {
  businesses: "Business settings", customers: "Customers", suppliers: "Suppliers", products: "Products", sales: "Sales and quotes",
  payments: "Payments", stock_movements: "Stock changes", purchases: "Purchases", expenses: "Expenses", cash_ups: "Cash-ups",
  returns: "Returns", reminder_log: "Debt reminders", deliveries: "Deliveries", appointments: "Bookings", production_runs: "Production",
  layaways: "Layaways", gift_cards: "Gift cards", stocktakes: "Stocktakes", stocktake_counts: "Stocktake counts",
  activity_log: "Activity log", mpesa_inbox: "M-Pesa messages", etims_invoices: "eTIMS invoices",
};

const EVENTS: Record<string, string> = {
  installed: "Installed the app",
  "get:android": "Website: tapped Download for Android",
  "get:windows": "Website: tapped Download for Windows",
  "get:browser-install": "Website: tapped Install in the browser",
};

export function actionLabel(name: string): string {
  if (name.startsWith("save:")) return `Saved: ${ownValue(TABLES, name.slice(5)) ?? name.slice(5)}`;
  return ownValue(EVENTS, name) ?? name;
}

/** Kenyan numbers in national form grouped 4-3-3; others with a leading "+". */
export function phoneDisplay(digits: string | null | undefined): string {
  const d = (digits ?? "").replace(/\D/g, "");
  if (!d) return "";
  const ke = /^254([71]\d{8})$/.exec(d);
  if (ke) {
    const n = `0${ke[1]}`;
    return `${n.slice(0, 4)} ${n.slice(4, 7)} ${n.slice(7)}`;
  }
  return `+${d}`;
}

export function ownerContactLine(row: { owner_name?: string | null; owner_whatsapp?: string | null; contact_email?: string | null; owner_email?: string | null }): string {
  const parts = [row.owner_name, phoneDisplay(row.owner_whatsapp), row.contact_email || row.owner_email].filter((p): p is string => !!p && !!p.trim());
  return parts.length ? parts.join(" · ") : "No owner contact yet";
}

/** A CSV cell: formula-like text gets an apostrophe, and quotes, commas and line breaks are quoted. */
export function csvCell(value: unknown): string {
  let text = value === null || value === undefined ? "" : String(value);
  const numeric = typeof value === "number" || /^[-+]?\d+(\.\d+)?$/.test(text);
  if (!numeric && /^[=+\-@\t\r]/.test(text)) text = `'${text}`;
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

/** One decimal with "K" or "M" from a thousand and a million. */
export function compactNumber(n: number): string {
  const a = Math.abs(n);
  if (a >= 1_000_000) return `${(n / 1_000_000).toFixed(1)}M`;
  if (a >= 1_000) return `${(n / 1_000).toFixed(1)}K`;
  return formatCount(n);
}

/** A share as a whole percentage; "–" when the whole is 0. */
export function percent(part: number, whole: number): string {
  return whole ? `${Math.round((part / whole) * 100)}%` : "–";
}

/** A day written year-month-day, shown as day and short month. */
export function dayLabel(day: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!m) return day;
  return new Intl.DateTimeFormat("en-GB", { timeZone: "UTC", day: "numeric", month: "short" }).format(Date.UTC(+m[1], +m[2] - 1, +m[3]));
}

/** A round top for a chart's axis: 1, 2 or 5 times a power of ten, at least the value. */
export function niceCeiling(value: number): number {
  if (!(value > 0)) return 1;
  const power = 10 ** Math.floor(Math.log10(value));
  for (const step of [1, 2, 5, 10]) if (step * power >= value) return step * power;
  return 10 * power;
}
