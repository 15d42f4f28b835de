// Search-engine heads and structured data of the public site pages. A head is plain data
// (title, meta entries, links) so it can be checked without a document and applied by one hook.
import { useEffect } from "react";
import { usePageHead } from "../ui/head";
import { siteConfig } from "./config";
import { headTagsFor, type HeadLink, type HeadMeta, type HeadSite, type HeadTags, type PageMetaInput } from "./head-tags";

export { INDEX_ROBOTS, NO_INDEX_ROBOTS, OG_IMAGE, type HeadLink, type HeadMeta, type HeadSite, type HeadTags, type PageMetaInput } from "./head-tags";

export function pageMeta(input: PageMetaInput, config: HeadSite = siteConfig): HeadTags {
  return headTagsFor(input, config);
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
    // A link written for this page where it was served (by the build, or by the server that
    // writes a blog post's head) is the same link whatever address that server gave the site.
    const drawn = [...head.querySelectorAll(`link[${MARK}][rel="${l.rel}"]`)].filter(
      (el) => (el.getAttribute("hreflang") ?? undefined) === l.hreflang && !added.includes(el),
    );
    const same = drawn.find((el) => el.getAttribute("href") === l.href) ?? drawn[0];
    if (same) {
      if (same.getAttribute("href") !== l.href) same.setAttribute("href", l.href);
      added.push(same);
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
