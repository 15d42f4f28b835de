// The help library: category chunks loaded on demand and kept for the page's life, labels
// rendered in the reader's language and wording, and what a viewer may see.
import { translationDictionaries } from "../i18n/dictionaries";
import { translate } from "../i18n/translate";
import { industryPreset, isIndustryId, moduleOn, type BusinessModules } from "../industries/presets";
import { posterOf, shotOf, videoOf, type Image, type MediaManifest, type Video } from "./media";
import type { SearchDoc } from "./search";
import { entryBySlug, quickStartSlug, tutorialIndex } from "./tutorials";
import { helpCategories, type Bi, type HelpCategory, type HelpChunk, type HelpLang, type TutorialArticle, type TutorialEntry } from "./types";

const chunkFiles = import.meta.glob<{ default: HelpChunk }>(["./content/*.ts", "!./content/*.test.ts"]);
// A category whose media were never made has no manifest: it counts as empty.
const mediaFiles = import.meta.glob<{ default: MediaManifest }>("./content/*.media.json");

export interface LoadedCategory {
  chunk: HelpChunk;
  media: MediaManifest;
}
const cache = new Map<HelpCategory, Promise<LoadedCategory>>();

function loadCategory(category: HelpCategory): Promise<LoadedCategory> {
  let run = cache.get(category);
  if (!run) {
    const text = chunkFiles[`./content/${category}.ts`];
    const media = mediaFiles[`./content/${category}.media.json`];
    run = Promise.all([text ? text().then((m) => m.default) : { articles: {} }, media ? media().then((m) => m.default) : {}])
      .then(([chunk, manifest]) => ({ chunk, media: manifest }))
      .catch((err: unknown) => {
        cache.delete(category);
        throw err;
      });
    cache.set(category, run);
  }
  return run;
}

export interface Tutorial {
  entry: TutorialEntry;
  article: TutorialArticle;
}

export interface TutorialLibrary {
  article(slug: string): TutorialArticle | undefined;
  tutorial(slug: string): Tutorial | undefined;
  tutorials(): Tutorial[];
  /** Only for a tutorial whose entry says it has a video. */
  video(slug: string, lang: HelpLang): Video | undefined;
  poster(slug: string, lang: HelpLang): Image | undefined;
  shot(slug: string, shot: string, lang: HelpLang): Image | undefined;
}

const wordingPart = /\|wording=/;
const labelPattern = /\{\{t:([A-Za-z0-9_]+)((?:\|[A-Za-z0-9_]+=[^|}]*)*)\}\}/g;

/** A quick start always speaks in its own kind of business's words. */
function withWording(article: TutorialArticle, industry: string): TutorialArticle {
  const fix = (text: string) => text.replace(labelPattern, (label, _key, params: string) => (wordingPart.test(params) ? label : `${label.slice(0, -2)}|wording=${industry}}}`));
  const walk = (value: unknown): unknown => {
    if (typeof value === "string") return fix(value);
    if (Array.isArray(value)) return value.map(walk);
    if (value && typeof value === "object") return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, k === "checked" ? v : walk(v)]));
    return value;
  };
  return walk(article) as TutorialArticle;
}

export function buildLibrary(chunks: [HelpCategory, LoadedCategory][]): TutorialLibrary {
  const articles = new Map<string, TutorialArticle>();
  const media = new Map<HelpCategory, MediaManifest>(chunks.map(([c, l]) => [c, l.media]));
  const manifestOf = (slug: string): MediaManifest => {
    const entry = entryBySlug.get(slug);
    return (entry && articles.has(slug) && media.get(entry.category)) || {};
  };
  for (const [category, { chunk }] of chunks) {
    for (const [key, article] of Object.entries(chunk.articles)) {
      if (!article) continue;
      const slug = category === "quick-starts" ? quickStartSlug(key) : key;
      const entry = entryBySlug.get(slug);
      if (!entry || entry.needsMpesaApi || entry.category !== category) continue;
      articles.set(slug, entry.industries?.length === 1 ? withWording(article, entry.industries[0]) : article);
    }
  }
  const tutorial = (slug: string) => {
    const article = articles.get(slug);
    const entry = entryBySlug.get(slug);
    return article && entry ? { entry, article } : undefined;
  };
  return {
    article: (slug) => articles.get(slug),
    tutorial,
    tutorials: () => tutorialIndex.filter((e) => articles.has(e.slug)).map((e) => ({ entry: e, article: articles.get(e.slug)! })),
    video: (slug, lang) => (entryBySlug.get(slug)?.video ? videoOf(manifestOf(slug), slug, lang) : undefined),
    poster: (slug, lang) => posterOf(manifestOf(slug), slug, lang),
    shot: (slug, shot, lang) => shotOf(manifestOf(slug), slug, shot, lang),
  };
}

export const allHelpCategories: HelpCategory[] = helpCategories.map((c) => c.id);

/** The library of the given categories; a chunk that fails to load is tried again next time. */
export async function loadTutorialLibrary(categories: readonly HelpCategory[] = allHelpCategories): Promise<TutorialLibrary> {
  const unique = [...new Set(categories)].sort();
  const chunks = await Promise.all(unique.map(async (c) => [c, await loadCategory(c)] as [HelpCategory, LoadedCategory]));
  return buildLibrary(chunks);
}

export interface LabelPart {
  kind: "text" | "label";
  text: string;
}

function renderOne(key: string, params: string, lang: string, industry: string | null | undefined): string {
  const english = translationDictionaries.en;
  if (!(key in english)) return "";
  let active = industry;
  const vars: Record<string, string> = {};
  for (const part of params.split("|").filter(Boolean)) {
    const eq = part.indexOf("=");
    const name = part.slice(0, eq);
    const value = part.slice(eq + 1);
    if (name === "wording") {
      if (isIndustryId(value)) active = value;
      continue;
    }
    if (value.startsWith("t:")) {
      const inner = value.slice(2);
      vars[name] = inner in english ? translate(lang, inner, undefined, active) : "";
    } else vars[name] = value;
  }
  return translate(lang, key, vars, active)
    .replace(/\{[A-Za-z0-9_]+\}/g, "")
    .replace(/\(\s*\)/g, "")
    .replace(/\s{2,}/g, " ")
    .trim();
}

/** A tutorial text as parts: plain runs and the names of on-screen elements (shown in bold). */
export function labelParts(text: string, lang: string, industry?: string | null): LabelPart[] {
  const parts: LabelPart[] = [];
  let last = 0;
  for (const m of text.matchAll(labelPattern)) {
    if (m.index > last) parts.push({ kind: "text", text: text.slice(last, m.index) });
    parts.push({ kind: "label", text: renderOne(m[1], m[2], lang, industry) });
    last = m.index + m[0].length;
  }
  if (last < text.length) parts.push({ kind: "text", text: text.slice(last) });
  return parts;
}

export function renderLabel(text: string, lang: string, industry?: string | null): string {
  return labelParts(text, lang, industry)
    .map((p) => p.text)
    .join("");
}

export interface HelpViewer {
  role: string | null | undefined;
  business: (BusinessModules & { preset?: string | null }) | null | undefined;
  /** The remote configuration's feature switches; a key that is absent counts as on. */
  features: Partial<Record<string, boolean>>;
}

const toolFeature = { deliveries: "deliveries", bookings: "bookings", staff: "staff_pay", serials: "serials", variants: "variants", production: "production" } as const;

export function entryVisible(entry: TutorialEntry, viewer: HelpViewer): boolean {
  if (entry.audience === "owner" && viewer.role !== "owner") return false;
  if (!entry.gates?.length) return true;
  const featureOn = (key: string) => viewer.features[key] !== false;
  return entry.gates.some(
    (g) =>
      (g.features ?? []).every(featureOn) &&
      (g.modules ?? []).every((m) => moduleOn(viewer.business, m)) &&
      (!g.wording || industryPreset(viewer.business?.preset).wording === g.wording) &&
      (!g.tool || (featureOn(toolFeature[g.tool]) && !!viewer.business && moduleOn(viewer.business, g.tool))),
  );
}

/** The texts a tutorial is found by, in both tutorial languages with the shop's wording. */
export function searchDoc({ entry, article }: Tutorial, industry?: string | null): SearchDoc {
  const both = (t: Bi | undefined) => (t ? [renderLabel(t.en, "en", industry), renderLabel(t.sw, "sw", industry)] : []);
  const many = (ts: (Bi | undefined)[]) => ts.flatMap(both);
  return {
    slug: entry.slug,
    texts: {
      title: both(entry.title),
      keywords: both(article.keywords),
      summary: both(article.summary),
      stepTitles: many(article.steps.map((s) => s.title)),
      body: many([
        ...(article.before ?? []),
        ...article.steps.flatMap((s) => [s.body, s.tip, s.warning]),
        ...(article.next ?? []),
        ...(article.problems ?? []).flatMap((p) => [p.problem, p.fix]),
      ]),
    },
  };
}

/** A tutorial as plain lines for the assistant, cut to 3,000 characters. */
export function passageText(article: TutorialArticle, lang: HelpLang, industry?: string | null): string {
  const r = (t: Bi | undefined) => (t ? renderLabel(t[lang], lang, industry) : "");
  const lines = [
    r(article.summary),
    ...(article.before ?? []).map((t) => `Before: ${r(t)}`),
    ...article.steps.map((s, i) => `${i + 1}. ${[s.title, s.body, s.tip, s.warning].map(r).filter(Boolean).join(" ")}`),
    ...(article.next ?? []).map((t) => `After: ${r(t)}`),
    ...(article.problems ?? []).map((p) => `Problem: ${r(p.problem)} Fix: ${r(p.fix)}`),
  ].filter((l) => l.trim() !== "");
  return lines.join("\n").slice(0, 3000);
}
