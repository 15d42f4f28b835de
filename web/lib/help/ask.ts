// The request the assistant answers from: the question, the best tutorials as passages and the
// titles of the rest, so it can point to a guide it was not given in full.
import { renderLabel, passageText, type Tutorial } from "./library";
import { topPassages, type SearchIndex } from "./search";
import type { HelpLang } from "./types";

export interface AskAnswer {
  found: boolean;
  answer: string;
  slugs: string[];
  left?: number;
}

export function askRequest(question: string, lang: HelpLang, visible: readonly Tutorial[], index: SearchIndex, industry?: string | null) {
  const q = question.trim().slice(0, 300);
  const bySlug = new Map(visible.map((t) => [t.entry.slug, t]));
  const title = (t: Tutorial) => renderLabel(t.entry.title[lang], lang, industry);
  return {
    question: q,
    lang,
    passages: topPassages(index, q, 6)
      .map((slug) => bySlug.get(slug))
      .filter((t): t is Tutorial => !!t)
      .map((t) => ({ slug: t.entry.slug, title: title(t), text: passageText(t.article, lang, industry) })),
    titles: visible.slice(0, 150).map((t) => ({ slug: t.entry.slug, title: title(t) })),
  };
}
