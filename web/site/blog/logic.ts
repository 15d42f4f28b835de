// What the blog pages say about a post, and their structured data, as plain functions.
import { siteConfig } from "../config";
import { breadcrumbJsonLd, faqJsonLd, longDate } from "../meta";
import { postPath } from "./post-head";
import type { BlogCluster, BlogLanguage, BlogPost } from "./types";

export const articleCopy: Record<BlogLanguage, { blog: string; updated: string; read: string; faq: string; more: string }> = {
  en: { blog: "Blog", updated: "Updated", read: "min read", faq: "Questions people ask", more: "More articles" },
  sw: { blog: "Blogu", updated: "Imesasishwa", read: "dakika kusoma", faq: "Maswali yanayoulizwa", more: "Makala zaidi" },
};

export const BLOG_TITLE = "Tellimoro blog: records, deni, stock and eTIMS for Kenyan businesses";
export const BLOG_LEAD = "Practical answers for running a small business in Kenya.";
export const POPULAR_GUIDES = ["record-keeping-app", "deni-tracking-app", "etims-for-small-shops", "pos-for-duka"];

const postLanguage = (p: Pick<BlogPost, "language">): BlogLanguage => (p.language === "sw" ? "sw" : "en");

/** The index card's line: group, date of publication and reading time. */
export function cardLine(post: BlogPost, clusters: BlogCluster[]): string {
  const group = clusters.find((c) => c.id === post.cluster_id)?.title;
  return [group, longDate(post.published_at, postLanguage(post)), `${post.reading_time_min} min`].filter(Boolean).join(" · ");
}

/** The article's line: author, publication, the update when it fell on another day, reading time. */
export function articleLine(post: BlogPost): string {
  const language = postLanguage(post);
  const copy = articleCopy[language];
  const parts = [post.author, longDate(post.published_at, language)].filter(Boolean);
  if (post.updated_at && post.updated_at.slice(0, 10) !== (post.published_at ?? "").slice(0, 10)) {
    parts.push(`${copy.updated} ${longDate(post.updated_at, language)}`);
  }
  parts.push(`${post.reading_time_min} ${copy.read}`);
  return parts.join(" · ");
}

export { postPath } from "./post-head";

export function blogIndexJsonLd(posts: BlogPost[], config = siteConfig): unknown[] {
  return [
    breadcrumbJsonLd([["Home", "/"], ["Blog", "/blog"]], config),
    {
      "@context": "https://schema.org",
      "@type": "Blog",
      name: `${config.name} blog`,
      url: `${config.url}/blog`,
      blogPost: posts.slice(0, 20).map((p) => ({
        "@type": "BlogPosting",
        headline: p.title,
        url: config.url + postPath(p.slug),
        datePublished: p.published_at,
        inLanguage: p.language,
      })),
    },
  ];
}

export function articleJsonLd(post: BlogPost, config = siteConfig): unknown[] {
  const language = postLanguage(post);
  const url = config.url + postPath(post.slug);
  const out: unknown[] = [
    breadcrumbJsonLd([["Home", "/"], [articleCopy[language].blog, "/blog"], [post.title, postPath(post.slug)]], config),
    {
      "@context": "https://schema.org",
      "@type": "BlogPosting",
      headline: post.title,
      description: post.meta_description || post.excerpt,
      url,
      mainEntityOfPage: url,
      datePublished: post.published_at,
      dateModified: post.updated_at,
      inLanguage: language,
      wordCount: post.word_count,
      keywords: (post.keywords ?? []).join(", "),
      author: { "@type": "Organization", name: post.author || config.name },
      publisher: { "@type": "Organization", name: config.name, logo: { "@type": "ImageObject", url: `${config.url}/icons/icon-512.png` } },
    },
  ];
  if (post.faq?.length) out.push(faqJsonLd(post.faq, language));
  return out;
}
