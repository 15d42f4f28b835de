// What the landing page computes apart from drawing: its head and structured data, the
// visitor's platform, the sample amounts and the Android download.
import { countryList } from "../../lib/region/countries";
import { siteConfig, type SiteConfig } from "../config";
import { NO_INDEX_ROBOTS, OG_IMAGE, organizationJsonLd, type HeadLink, type HeadMeta, type HeadTags } from "../meta";
import { landingCopy, type LandingLanguage } from "./copy";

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
  const { currency, factor } = landingDemoMoney[language];
  let value = amount * factor;
  value = factor === 1 ? Math.round(value) : Math.round(value / 50) * 50;
  return `${currency} ${String(value).replace(/\B(?=(\d{3})+(?!\d))/g, ",")}`;
}

const landingDemoMoney: Record<LandingLanguage, { currency: string; factor: number }> = {
  en: { currency: "KES", factor: 1 },
  sw: { currency: "KES", factor: 1 },
  fr: { currency: "XOF", factor: 5 },
  pt: { currency: "MZN", factor: 0.5 },
};
