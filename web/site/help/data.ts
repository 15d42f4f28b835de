// What the public help pages show and how search engines read them. Nothing is filtered by a
// viewer here: a visitor of the web site is nobody's helper, so every tutorial is public.
import { loadDictionary } from "../../lib/i18n/dictionaries";
import { loadTutorialLibrary, renderLabel } from "../../lib/help/library";
import { mediaLength, mediaSize, type Image, type Video } from "../../lib/help/media";
import { entryBySlug } from "../../lib/help/tutorials";
import { helpCategories, type Bi, type HelpLang, type TutorialArticle, type TutorialEntry } from "../../lib/help/types";
import { siteConfig } from "../config";
import { breadcrumbJsonLd, pageMeta, type HeadTags } from "../meta";
import { helpArticlePath, helpPath, helpSiteCopy, homePath } from "./copy";

export interface HelpIndexData {
  lang: HelpLang;
  categories: { id: string; title: string; tutorials: { slug: string; title: string; summary: string; video: string | null }[] }[];
}

// A visitor's interface language need not be the page's: the labels need the page's dictionary.
const libraryIn = async (lang: HelpLang) => (await Promise.all([loadTutorialLibrary(), loadDictionary(lang)]))[0];

export async function helpIndexData(lang: HelpLang): Promise<HelpIndexData> {
  const library = await libraryIn(lang);
  const all = library.tutorials();
  return {
    lang,
    categories: helpCategories
      .map((c) => ({
        id: c.id,
        title: c.title[lang],
        tutorials: all
          .filter((x) => x.entry.category === c.id)
          .map(({ entry, article }) => {
            const video = library.video(entry.slug, lang);
            return { slug: entry.slug, title: renderLabel(entry.title[lang], lang), summary: renderLabel(article.summary[lang], lang), video: video ? mediaLength(video.seconds) : null };
          }),
      }))
      .filter((c) => c.tutorials.length > 0),
  };
}

export interface HelpArticleData {
  lang: HelpLang;
  entry: TutorialEntry;
  article: TutorialArticle;
  title: string;
  summary: string;
  video?: Video;
  poster?: Image;
  /** The screenshot of each step, by position. */
  shots: (Image | undefined)[];
  related: { slug: string; title: string }[];
  /** The title of each step's `see` tutorial, when it is another one. */
  see: (string | undefined)[];
}

/** Nothing for a slug without a tutorial: the page is then the site's not-found. */
export async function helpArticleData(lang: HelpLang, slug: string): Promise<HelpArticleData | null> {
  const entry = entryBySlug.get(slug);
  if (!entry) return null;
  const library = await libraryIn(lang);
  const found = library.tutorial(slug);
  if (!found) return null;
  const title = (s: string) => {
    const e = library.tutorial(s)?.entry;
    return e ? renderLabel(e.title[lang], lang) : undefined;
  };
  const { article } = found;
  return {
    lang,
    entry,
    article,
    title: renderLabel(entry.title[lang], lang),
    summary: renderLabel(article.summary[lang], lang),
    video: library.video(slug, lang),
    poster: library.poster(slug, lang),
    shots: article.steps.map((s) => (s.shot ? library.shot(slug, s.shot, lang) : undefined)),
    related: entry.related.flatMap((s) => {
      const t = title(s);
      return t ? [{ slug: s, title: t }] : [];
    }),
    see: article.steps.map((s) => (s.see && s.see !== slug ? title(s.see) : undefined)),
  };
}

export const plain = (text: Bi | undefined, lang: HelpLang) => (text ? renderLabel(text[lang], lang) : "");

function withAlternates(tags: HeadTags, en: string, sw: string): HeadTags {
  const site = siteConfig.url;
  const links = tags.links.filter((l) => l.rel !== "alternate");
  links.push({ rel: "alternate", hreflang: "en", href: site + en }, { rel: "alternate", hreflang: "sw", href: site + sw }, { rel: "alternate", hreflang: "x-default", href: site + en });
  return { ...tags, links };
}

export function helpIndexHead(lang: HelpLang): HeadTags {
  const copy = helpSiteCopy[lang];
  return withAlternates(pageMeta({ title: copy.seoTitle, description: copy.description, path: helpPath(lang), language: lang, public: true }), helpPath("en"), helpPath("sw"));
}

export function helpArticleHead(data: HelpArticleData): HeadTags {
  const copy = helpSiteCopy[data.lang];
  const slug = data.entry.slug;
  return withAlternates(
    pageMeta({
      title: `${data.title} | ${copy.help} ${siteConfig.name}`,
      description: data.summary,
      path: helpArticlePath(data.lang, slug),
      language: data.lang,
      type: "article",
      modified: data.article.checked,
      public: true,
    }),
    helpArticlePath("en", slug),
    helpArticlePath("sw", slug),
  );
}

export function helpCrumbs(lang: HelpLang, title?: string, slug?: string): [string, string][] {
  const copy = helpSiteCopy[lang];
  const crumbs: [string, string][] = [
    [copy.home, homePath(lang)],
    [copy.help, helpPath(lang)],
  ];
  if (title && slug) crumbs.push([title, helpArticlePath(lang, slug)]);
  return crumbs;
}

export function helpIndexJsonLd(lang: HelpLang): unknown[] {
  return [breadcrumbJsonLd(helpCrumbs(lang))];
}

export function helpArticleJsonLd(data: HelpArticleData): unknown[] {
  const { lang, article, entry } = data;
  const url = siteConfig.url + helpArticlePath(lang, entry.slug);
  const howTo: Record<string, unknown> = {
    "@context": "https://schema.org",
    "@type": "HowTo",
    name: data.title,
    description: data.summary,
    inLanguage: lang,
    dateModified: article.checked,
    step: article.steps.map((s, i) => {
      const step: Record<string, unknown> = {
        "@type": "HowToStep",
        position: i + 1,
        name: plain(s.title, lang),
        text: plain(s.body, lang) || plain(s.title, lang),
        url: `${url}#step-${i + 1}`,
      };
      const shot = data.shots[i];
      if (shot) step.image = shot.url;
      return step;
    }),
  };
  if (data.video) {
    const video: Record<string, unknown> = {
      "@type": "VideoObject",
      name: data.title,
      description: data.summary,
      inLanguage: lang,
      uploadDate: article.checked,
      duration: `PT${Math.round(data.video.seconds)}S`,
      contentUrl: data.video.url,
    };
    if (data.poster) video.thumbnailUrl = data.poster.url;
    howTo.video = video;
  }
  return [breadcrumbJsonLd(helpCrumbs(lang, data.title, entry.slug)), howTo];
}

export const videoCaption = (lang: HelpLang, video: Video) => [helpSiteCopy[lang].video, mediaSize(video.bytes), mediaLength(video.seconds)].join(" · ");
