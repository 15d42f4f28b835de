// The shape of the site's written pages, and how one becomes the frame's content article.
import type { ContentPage } from "../frame/ContentArticle";
import { guideEntry } from "../content-index";

export interface GuideSection {
  h2: string;
  answer?: string;
  paragraphs?: string[];
  bullets?: string[];
  steps?: string[];
  table?: { head: string[]; rows: string[][] };
}

export interface Guide {
  slug: string;
  /** Present, and "sw", on Kiswahili guides only. */
  language?: "sw";
  alternate?: string;
  title: string;
  seoTitle: string;
  description: string;
  keyword: string;
  intro: string;
  sections: GuideSection[];
  faq: { q: string; a: string }[];
  related: string[];
  updated: string;
}

export function contentPageOf(g: Guide): ContentPage {
  return {
    title: g.title,
    description: g.description,
    keyword: g.keyword,
    intro: g.intro,
    sections: g.sections.map((s) => ({ heading: s.h2, short: s.answer, paragraphs: s.paragraphs, bullets: s.bullets, steps: s.steps, table: s.table })),
    faq: g.faq,
    related: g.related,
    updated: g.updated,
    language: g.language ?? "en",
    alternate: g.alternate,
  };
}

type GuideBody = Omit<Guide, "slug" | "title" | "description" | "language">;

/** A guide whose slug, title and description are those of the site's index. */
export function guideFrom(slug: string, body: GuideBody): Guide {
  const entry = guideEntry(slug);
  if (!entry) throw new Error(`No guide ${slug} in the index`);
  return { slug, title: entry.title, description: entry.description, ...(entry.language === "sw" ? { language: "sw" as const } : {}), ...body };
}
