// The shapes of the help library: index entries describe every tutorial; articles hold the text
// and load per category, so a screen's help button brings only the chunks it needs.
import type { ModuleId, Wording } from "../industries/presets";

export type HelpLang = "en" | "sw";
export type Bi = { en: string; sw: string };

export const helpCategories = [
  { id: "getting-started", title: { en: "Getting started", sw: "Kuanza" } },
  { id: "selling", title: { en: "Selling", sw: "Kuuza" } },
  { id: "customers", title: { en: "Customers and debts", sw: "Wateja na madeni" } },
  { id: "money", title: { en: "Money and M-Pesa", sw: "Pesa na M-Pesa" } },
  { id: "stock", title: { en: "Stock", sw: "Bidhaa" } },
  { id: "tools", title: { en: "Tools for your trade", sw: "Zana za biashara yako" } },
  { id: "quick-starts", title: { en: "Your first day", sw: "Siku yako ya kwanza" } },
  { id: "team-security", title: { en: "Helpers and security", sw: "Wasaidizi na usalama" } },
  { id: "devices-tax", title: { en: "Printers, phones and tax", sw: "Printa, simu na kodi" } },
  { id: "fix-a-problem", title: { en: "Fix a problem", sw: "Tatua tatizo" } },
] as const;
export type HelpCategory = (typeof helpCategories)[number]["id"];

export type TradeToolGate = "deliveries" | "bookings" | "staff" | "serials" | "variants" | "production";

export interface HelpGate {
  features?: string[];
  modules?: ModuleId[];
  wording?: Wording;
  tool?: TradeToolGate;
}

export interface TutorialEntry {
  slug: string;
  category: HelpCategory;
  title: Bi;
  video: boolean;
  audience: "everyone" | "owner";
  gates?: HelpGate[];
  routes: string[];
  related: string[];
  openSearch?: Record<string, string>;
  industries?: string[];
  needsMpesaApi?: boolean;
}

export interface TutorialStep {
  title: Bi;
  body?: Bi;
  tip?: Bi;
  warning?: Bi;
  see?: string;
  shot?: string;
}

export interface TutorialArticle {
  summary: Bi;
  before?: Bi[];
  steps: TutorialStep[];
  next?: Bi[];
  problems?: { problem: Bi; fix: Bi }[];
  keywords: Bi;
  checked: string;
}

/** One category's text chunk: articles by slug (quick starts by industry id, null for none). */
export interface HelpChunk {
  articles: Record<string, TutorialArticle | null>;
}

/** Tutorials come in English and Kiswahili; every other interface language reads English. */
export function helpLanguage(language: string | null | undefined): HelpLang {
  return language === "sw" ? "sw" : "en";
}
