// Search-engine heads and structured data of the public site pages. A head is plain data
// (title, meta entries, links) so it can be checked without a document and applied by one hook.
import { useEffect } from "react";
import { usePageHead } from "../ui/head";
import { siteConfig } from "./config";

export interface HeadMeta {
  /** `name` entries (description, robots, twitter:*) or `property` entries (og:*, article:*). */
  key: "name" | "property";
  id: string;
  content: string;
}
export interface HeadLink {
  rel: string;
  href: string;
  hreflang?: string;
}
export interface HeadTags {
  title: string;
  meta: HeadMeta[];
  links: HeadLink[];
}

export interface PageMetaInput {
  title: string;
  description: string;
  path: string;
  type?: string;
  image?: string;
  published?: string;
  modified?: string;
  language?: "en" | "sw";
  /** The path of the same page in the other of English and Kiswahili. */
  alternate?: string;
  /** A public page is indexed even on a deployment that is otherwise kept out of search. */
  public?: boolean;
  noindex?: boolean;
}

export const INDEX_ROBOTS = "index, follow, max-image-preview:large, max-snippet:-1";
export const NO_INDEX_ROBOTS = "noindex, nofollow";
export const OG_IMAGE = "/og/tellimoro.png";

const name = (id: string, content: string): HeadMeta => ({ key: "name", id, content });
const prop = (id: string, content: string): HeadMeta => ({ key: "property", id, content });

export function pageMeta(input: PageMetaInput, config = siteConfig): HeadTags {
  const site = config.url;
  const language = input.language ?? "en";
  const indexed = (config.indexable || input.public === true) && !input.noindex;
  const image = site + (input.image ?? OG_IMAGE);
  const meta: HeadMeta[] = [
    name("description", input.description),
    name("robots", indexed ? INDEX_ROBOTS : NO_INDEX_ROBOTS),
    prop("og:title", input.title),
    prop("og:description", input.description),
    prop("og:type", input.type ?? "website"),
    prop("og:url", site + input.path),
    prop("og:site_name", config.name),
    prop("og:locale", language === "sw" ? "sw_KE" : "en_KE"),
    prop("og:image", image),
    prop("og:image:width", "1200"),
    prop("og:image:height", "630"),
    prop("og:image:alt", input.title),
    name("twitter:card", "summary_large_image"),
    name("twitter:image", image),
  ];
  if (input.published) meta.push(prop("article:published_time", input.published));
  if (input.modified) meta.push(prop("article:modified_time", input.modified));
  const links: HeadLink[] = [{ rel: "canonical", href: site + input.path }];
  if (input.alternate) {
    links.push({ rel: "alternate", hreflang: language, href: site + input.path });
    links.push({ rel: "alternate", hreflang: language === "sw" ? "en" : "sw", href: site + input.alternate });
  }
  return { title: input.title, meta, links };
}

/** JSON for a script element: no "<" survives, so no text in it can close the element. */
export function jsonLdText(value: unknown): string {
  return JSON.stringify(value).replace(/</g, "\\u003c");
}

const CONTEXT = "https://schema.org";

export function organizationJsonLd(config = siteConfig): Record<string, unknown> {
  return {
    "@context": CONTEXT,
    "@type": "Organization",
    name: config.name,
    url: config.url,
    logo: `${config.url}/icons/icon-512.png`,
    areaServed: "KE",
  };
}

export function breadcrumbJsonLd(crumbs: [string, string][], config = siteConfig): Record<string, unknown> {
  return {
    "@context": CONTEXT,
    "@type": "BreadcrumbList",
    itemListElement: crumbs.map(([crumb, path], i) => ({
      "@type": "ListItem",
      position: i + 1,
      name: crumb,
      item: config.url + path,
    })),
  };
}

export function faqJsonLd(items: { q: string; a: string }[], language = "en"): Record<string, unknown> {
  return {
    "@context": CONTEXT,
    "@type": "FAQPage",
    inLanguage: language,
    mainEntity: items.map((item) => ({
      "@type": "Question",
      name: item.q,
      acceptedAnswer: { "@type": "Answer", text: item.a },
    })),
  };
}

const MONTHS = {
  en: ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"],
  sw: ["Januari", "Februari", "Machi", "Aprili", "Mei", "Juni", "Julai", "Agosti", "Septemba", "Oktoba", "Novemba", "Desemba"],
};

export function longDate(date: string | number | Date | null | undefined, language: "en" | "sw" = "en"): string {
  if (date === null || date === undefined || date === "") return "";
  const d = date instanceof Date ? date : new Date(date);
  if (Number.isNaN(d.getTime())) return "";
  return `${d.getUTCDate()} ${MONTHS[language === "sw" ? "sw" : "en"][d.getUTCMonth()]} ${d.getUTCFullYear()}`;
}

// ---- applying a head in the page ----

const MARK = "data-site-head";

/** Writes the entries into the document head; the returned function takes them out again. */
export function applyHeadTags(tags: Omit<HeadTags, "title">, head: HTMLHeadElement = document.head): () => void {
  const added: Element[] = [];
  const replaced: { el: Element; content: string | null }[] = [];
  for (const m of tags.meta) {
    const existing = head.querySelector(`meta[${m.key}="${m.id}"]`);
    if (existing?.hasAttribute(MARK)) {
      // Written by the build for this page: this page's own from now on.
      existing.setAttribute("content", m.content);
      added.push(existing);
      continue;
    }
    if (existing) {
      // The root head's own entries (description, og:title …) are taken over and given back.
      replaced.push({ el: existing, content: existing.getAttribute("content") });
      existing.setAttribute("content", m.content);
      continue;
    }
    const el = head.ownerDocument.createElement("meta");
    el.setAttribute(m.key, m.id);
    el.setAttribute("content", m.content);
    el.setAttribute(MARK, "");
    head.appendChild(el);
    added.push(el);
  }
  for (const l of tags.links) {
    const drawn = [...head.querySelectorAll(`link[${MARK}][rel="${l.rel}"]`)].find(
      (el) => el.getAttribute("href") === l.href && (el.getAttribute("hreflang") ?? undefined) === l.hreflang && !added.includes(el),
    );
    if (drawn) {
      added.push(drawn);
      continue;
    }
    const el = head.ownerDocument.createElement("link");
    el.setAttribute("rel", l.rel);
    if (l.hreflang) el.setAttribute("hreflang", l.hreflang);
    el.setAttribute("href", l.href);
    el.setAttribute(MARK, "");
    head.appendChild(el);
    added.push(el);
  }
  return () => {
    added.forEach((el) => el.remove());
    for (const r of replaced) {
      if (r.content === null) r.el.removeAttribute("content");
      else r.el.setAttribute("content", r.content);
    }
  };
}

const PAGE_HEAD = new Set(["description", "robots"]);

// The head a page asks for while the build draws it (web/site/prerender/render.tsx), where no
// effect runs.
let drawnHead: ((tags: HeadTags) => void) | null = null;

/** Hands every head a page asks for while it is drawn to `into`; null stops. */
export function collectHeadTags(into: ((tags: HeadTags) => void) | null): void {
  drawnHead = into;
}

/** A site page's head while it is shown: title, description and robots through the root's page
 * head (which owns them), the other entries written here. */
export function useHeadTags(tags: HeadTags): void {
  drawnHead?.(tags);
  const pick = (id: string) => tags.meta.find((m) => m.key === "name" && m.id === id)?.content;
  usePageHead({ title: tags.title, description: pick("description"), robots: pick("robots") });
  const rest = tags.meta.filter((m) => !(m.key === "name" && PAGE_HEAD.has(m.id)));
  const key = JSON.stringify([rest, tags.links]);
  useEffect(() => {
    const [meta, links] = JSON.parse(key) as [HeadMeta[], HeadLink[]];
    return applyHeadTags({ meta, links });
  }, [key]);
}
