// What the landing page computes apart from drawing: its head and structured data, the
// visitor's platform, the sample amounts and the Android download.
import { countryList } from "../../lib/region/countries";
import { siteConfig, type SiteConfig } from "../config";
import { NO_INDEX_ROBOTS, OG_IMAGE, organizationJsonLd, type HeadLink, type HeadMeta, type HeadTags } from "../meta";
import { industryText, type IndustryId, type IndustryPreset, type ModuleId } from "../../lib/industries/presets";
import { landingCopy, landingDemoData, type LandingLanguage } from "./copy";
import type { CounterRowId } from "./copy/types";

export const landingLanguages: LandingLanguage[] = ["en", "sw", "fr", "pt"];
export const landingPathOf: Record<LandingLanguage, string> = { en: "/", sw: "/sw", fr: "/fr", pt: "/pt" };
export const languageNames: Record<LandingLanguage, string> = { en: "English", sw: "Kiswahili", fr: "Français", pt: "Português" };
const OG_LOCALE: Record<LandingLanguage, string> = { en: "en_KE", sw: "sw_KE", fr: "fr_FR", pt: "pt_PT" };

export interface Download {
  path: string;
  fileName: string;
  lowest: string;
  version: string;
  size: number;
}

export const androidDownload: Download = { path: "/downloads/Tellimoro.apk", fileName: "Tellimoro.apk", lowest: "7", version: "0.3.2", size: 7_337_936 };
const windowsSize = 3_966_889;
export const windowsDownload: Download = {
  path: windowsSize > 0 ? "/downloads/Tellimoro-Setup.exe" : "",
  fileName: "Tellimoro-Setup.exe",
  lowest: "10",
  version: "0.1.0",
  size: windowsSize,
};

export const shownMb = (bytes: number) => Math.max(1, Math.ceil(bytes / 1_000_000));

/** The site origin for absolute links: the site address, else the page's own origin. */
function originOf(config: SiteConfig): string {
  if (config.url) return config.url;
  return typeof window === "undefined" ? "" : window.location.origin;
}

export function landingHead(language: LandingLanguage, config = siteConfig): HeadTags {
  const copy = landingCopy[language].meta;
  const origin = originOf(config);
  const path = landingPathOf[language];
  const image = origin + OG_IMAGE;
  const name = (id: string, content: string): HeadMeta => ({ key: "name", id, content });
  const prop = (id: string, content: string): HeadMeta => ({ key: "property", id, content });
  const meta = [
    name("description", copy.description),
    name("robots", config.indexable ? "index, follow" : NO_INDEX_ROBOTS),
    prop("og:title", copy.title),
    prop("og:description", copy.description),
    prop("og:locale", OG_LOCALE[language]),
    prop("og:site_name", config.name),
    prop("og:url", origin + path),
    prop("og:image", image),
    prop("og:image:width", "1200"),
    prop("og:image:height", "630"),
    prop("og:image:alt", copy.title),
    name("twitter:card", "summary_large_image"),
    name("twitter:image", image),
  ];
  const links: HeadLink[] = [];
  if (config.url) {
    links.push({ rel: "canonical", href: config.url + path });
    for (const l of landingLanguages) links.push({ rel: "alternate", hreflang: l, href: config.url + landingPathOf[l] });
    links.push({ rel: "alternate", hreflang: "x-default", href: `${config.url}/` });
  }
  return { title: copy.title, meta, links };
}

export function landingJsonLd(language: LandingLanguage, faq: { q: string; a: string }[] = [], config = siteConfig): Record<string, unknown>[] {
  const origin = originOf(config);
  const path = landingPathOf[language];
  const copy = landingCopy[language].meta;
  const publisher = { "@type": "Organization", name: config.name, url: config.url || origin };
  const app: Record<string, unknown> = {
    "@context": "https://schema.org",
    "@type": "SoftwareApplication",
    name: config.name,
    description: copy.description,
    applicationCategory: "BusinessApplication",
    applicationSubCategory: "Point of sale, CRM and bookkeeping",
    image: origin + OG_IMAGE,
    screenshot: origin + OG_IMAGE,
    publisher,
    countriesSupported: countryList.map((c) => c.code).join(", "),
    operatingSystem: "Android, iOS, Web",
    inLanguage: ["en", "sw", "fr", "pt"],
  };
  if (androidDownload.path) app.downloadUrl = origin + androidDownload.path;
  if (config.url) app.url = config.url + path;
  const values: Record<string, unknown>[] = [
    organizationJsonLd(config),
    { "@context": "https://schema.org", "@type": "WebSite", name: config.name, url: origin + path, inLanguage: language, publisher },
    app,
  ];
  if (faq.length)
    values.push({
      "@context": "https://schema.org",
      "@type": "FAQPage",
      inLanguage: language,
      mainEntity: faq.map((f) => ({ "@type": "Question", name: f.q, acceptedAnswer: { "@type": "Answer", text: f.a } })),
    });
  return values;
}

/** A sign-in or password link that landed on the home page continues in the app. */
export function authCallbackForward(target: string, location: { search: string; hash: string }): string | null {
  const fragment = /[#&](access_token|error_description|error_code)=/.test(location.hash);
  const params = new URLSearchParams(location.search);
  const query = ["code", "token_hash", "error_description"].some((p) => params.has(p));
  return fragment || query ? target + location.search + location.hash : null;
}

export type Platform = "android" | "ios" | "windows" | "other";

export function devicePlatform(userAgent: string, touchPoints: number): Platform {
  const ua = userAgent.toLowerCase();
  if (ua.includes("android")) return "android";
  if (/iphone|ipad|ipod/.test(ua) || (ua.includes("macintosh") && touchPoints > 1)) return "ios";
  if (ua.includes("windows nt")) return "windows";
  return "other";
}

export function isApkFile(first: Uint8Array | undefined, size: number): boolean {
  return size > 1_000_000 && !!first && first.length >= 2 && first[0] === 80 && first[1] === 75;
}

/** Fetches the Android package with progress and hands it to the browser's save mechanism. */
export async function downloadApk(onProgress: (percent: number) => void, download = androidDownload): Promise<void> {
  const response = await fetch(download.path, { cache: "no-store" });
  if (!response.ok || !response.body) throw new Error("download failed");
  const total = Number(response.headers.get("content-length")) || download.size;
  const reader = response.body.getReader();
  const chunks: Uint8Array[] = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    received += value.length;
    onProgress(Math.min(99, Math.floor((received / total) * 100)));
  }
  if (!isApkFile(chunks[0], received)) throw new Error("not an Android package");
  const blob = new Blob(chunks as BlobPart[], { type: "application/vnd.android.package-archive" });
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = download.fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

/** An amount of the sample shop in the page's currency: KES 18,400; XOF 92,000. */
export function demoMoney(amount: number, language: LandingLanguage): string {
  const { currency, factor } = landingDemoData[language];
  let value = amount * factor;
  value = factor === 1 ? Math.round(value) : Math.round(value / 50) * 50;
  return `${currency} ${String(value).replace(/\B(?=(\d{3})+(?!\d))/g, ",")}`;
}

export interface DemoBusiness {
  name: string;
  initials: string;
  sales: number;
  count: number;
  owed: number;
}

const business = (name: string, initials: string, sales: number, count: number, owed: number): DemoBusiness => ({ name, initials, sales, count, owed });

/** The counter demonstration's made-up business of each kind. */
export const landingDemoBusinesses: Record<IndustryId, DemoBusiness> = {
  retail: business("Baraka Shop", "BS", 18400, 47, 3950),
  wholesale: business("Mwangi Wholesalers", "MW", 148500, 23, 86400),
  salon: business("Glow Beauty Salon", "GB", 9800, 14, 2300),
  clothes: business("Zawadi Fashions", "ZF", 21400, 11, 6500),
  electronics: business("Kilele Electronics", "KE", 64000, 7, 18000),
  hardware: business("Imara Hardware", "IH", 97300, 19, 54200),
  chemist: business("Afya Chemist", "AC", 17650, 31, 1900),
  dental: business("Tabasamu Dental", "TD", 38500, 9, 12000),
  food: business("Mama Oliech Kitchen", "MO", 26300, 58, 1450),
  bar: business("Jirani Bar", "JB", 48700, 96, 7800),
  water: business("Safi Water Refill", "SW", 8900, 44, 3100),
  delivery: business("Haraka Deliveries", "HD", 4600, 17, 1200),
  manufacturer: business("Jua Kali Works", "JK", 73500, 12, 41000),
  market: business("Soko Fresh", "SF", 6750, 39, 2150),
  repairs: business("Fundi Joe Repairs", "FJ", 5200, 6, 3800),
  services: business("Nuru Services", "NS", 12000, 4, 9500),
  custom: business("", "TL", 15200, 21, 4700),
};

/** Initials of a name: the first letters of its first two words, upper case. */
export const initialsOf = (name: string) =>
  name
    .split(/\s+/)
    .filter(Boolean)
    .slice(0, 2)
    .map((w) => w[0].toUpperCase())
    .join("");

/** The business the counter shows: French and Portuguese shops are the page's own sample shop. */
export function counterBusiness(industry: IndustryId, language: LandingLanguage): { name: string; initials: string } {
  if (industry === "retail" && (language === "fr" || language === "pt")) {
    const shop = landingDemoData[language].shop;
    return { name: shop, initials: initialsOf(shop) };
  }
  const b = landingDemoBusinesses[industry];
  return { name: b.name || landingCopy[language].counter.yourBusiness, initials: b.initials };
}

// The kinds whose customers keep the business's bottles (water refill).
const COUNTS_CONTAINERS = new Set<IndustryId>(["water"]);

export type IndustryChip = { kind: "module"; module: ModuleId } | { kind: "containers" } | { kind: "wording"; wording: "services" | "menu" } | { kind: "price"; name: string } | { kind: "simple" } | { kind: "custom" };

/** What a kind of business gets switched on, as the industry card's chips (at most four). */
export function industryChips(preset: IndustryPreset, language: LandingLanguage, max = 4): IndustryChip[] {
  if (preset.id === "custom") return [{ kind: "custom" }];
  const on = (m: ModuleId) => preset.modules[m];
  const chips: IndustryChip[] = [];
  for (const m of ["bookings", "deliveries", "staff", "serials", "variants", "production"] as const) {
    if (!on(m)) continue;
    chips.push({ kind: "module", module: m });
    if (m === "deliveries" && COUNTS_CONTAINERS.has(preset.id)) chips.push({ kind: "containers" });
  }
  if (preset.wording !== "goods") chips.push({ kind: "wording", wording: preset.wording });
  for (const level of preset.price_levels) chips.push({ kind: "price", name: industryText(level, language) });
  for (const m of ["barcode", "expiry", "quotes", "suppliers", "stock"] as const) if (on(m)) chips.push({ kind: "module", module: m });
  if (!chips.length) chips.push({ kind: "simple" });
  return chips.slice(0, max);
}

export function chipLabel(chip: IndustryChip, language: LandingLanguage): string {
  const copy = landingCopy[language].industries;
  switch (chip.kind) {
    case "module":
      return copy.modules[chip.module];
    case "containers":
      return copy.containers;
    case "wording":
      return copy.wording[chip.wording];
    case "price":
      return copy.priceLevel.replace("{name}", chip.name);
    case "simple":
      return copy.simple;
    case "custom":
      return copy.custom;
  }
}

export interface CounterRow {
  id: CounterRowId;
  value: number;
  money: boolean;
}

const COUNTER_ROWS: { id: CounterRowId; module: ModuleId | null; value: number; money?: boolean }[] = [
  { id: "bookings", module: "bookings", value: 6 },
  { id: "deliveries", module: "deliveries", value: 4 },
  { id: "production", module: "production", value: 120 },
  { id: "staff", module: "staff", value: 4350, money: true },
  { id: "serials", module: "serials", value: 5 },
  { id: "variants", module: "variants", value: 48 },
  { id: "expiry", module: "expiry", value: 2 },
  { id: "low", module: "stock", value: 3 },
  { id: "quotes", module: "quotes", value: 2 },
  { id: "customers", module: null, value: 38 },
];

/** The counter's rows for a kind of business: those of its switched-on modules, customers always. */
export function counterRows(preset: IndustryPreset, max = 3): CounterRow[] {
  return COUNTER_ROWS.filter((r) => r.module === null || preset.modules[r.module])
    .slice(0, max)
    .map((r) => ({ id: r.id, value: r.value, money: r.money === true }));
}
