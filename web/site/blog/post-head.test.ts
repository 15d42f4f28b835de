// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { postPage } from "./post-head";
import type { BlogPost } from "./types";

const SHELL = [
  '<!doctype html><html lang="en" class="dark" data-shell><head>',
  "<title>Tellimoro</title>",
  '<meta name="description" content="Customers, debts, sales and stock for your business. Works without internet." />',
  '<meta property="og:title" content="Tellimoro" />',
  '<meta property="og:type" content="website" />',
  '<meta name="twitter:card" content="summary" />',
  "<script>theme()</script>",
  '</head><body><div id="root"></div><script type="module" crossorigin src="/index.js"></script></body></html>',
].join("\n");

const site = { name: "Tellimoro", url: "https://tellimoro.com", indexable: true };

const post: BlogPost = {
  slug: "madeni-dukani",
  title: "Jinsi ya kufuatilia madeni",
  seo_title: 'Madeni "dukani" <b>leo</b> | Tellimoro',
  meta_description: "Andika kila deni & ulipwe.",
  excerpt: "Madeni",
  language: "sw",
  published_at: "2026-03-04T08:00:00Z",
  updated_at: "2026-03-06T08:00:00Z",
  reading_time_min: 5,
  word_count: 900,
  keywords: [],
  author: "Tellimoro",
  faq: [],
  cluster_id: null,
};

/** The head's entries as a reader that runs no script finds them. */
function head(html: string) {
  const doc = new DOMParser().parseFromString(html, "text/html");
  const all = (sel: string, attr = "content") => [...doc.querySelectorAll(sel)].map((e) => e.getAttribute(attr));
  return {
    lang: doc.documentElement.lang,
    title: all("title", "data-root-content").length ? doc.title : null,
    description: all('meta[name="description"]'),
    robots: all('meta[name="robots"]'),
    ogTitle: all('meta[property="og:title"]'),
    ogDescription: all('meta[property="og:description"]'),
    ogType: all('meta[property="og:type"]'),
    ogUrl: all('meta[property="og:url"]'),
    ogImage: all('meta[property="og:image"]'),
    card: all('meta[name="twitter:card"]'),
    canonical: all('link[rel="canonical"]', "href"),
    published: all('meta[property="article:published_time"]'),
  };
}

describe("a blog post's page for readers that run no script", () => {
  it("carries the post's own head, once each and escaped, and leaves the page's code as it was", () => {
    const html = postPage(SHELL, post.slug, post, site);
    expect(head(html)).toEqual({
      lang: "sw",
      title: 'Madeni "dukani" <b>leo</b> | Tellimoro',
      description: ["Andika kila deni & ulipwe."],
      robots: ["index, follow, max-image-preview:large, max-snippet:-1"],
      ogTitle: ['Madeni "dukani" <b>leo</b> | Tellimoro'],
      ogDescription: ["Andika kila deni & ulipwe."],
      ogType: ["article"],
      ogUrl: ["https://tellimoro.com/blog/madeni-dukani"],
      ogImage: ["https://tellimoro.com/og/tellimoro.png"],
      card: ["summary_large_image"],
      canonical: ["https://tellimoro.com/blog/madeni-dukani"],
      published: ["2026-03-04T08:00:00Z"],
    });
    expect(html).not.toContain("<b>leo</b>");
    expect(html.slice(html.indexOf("<body>"))).toBe(SHELL.slice(SHELL.indexOf("<body>")));
    // Still the bare shell, which the page's code draws the post into.
    expect(html).toContain("data-shell");
  });

  it("keeps an address without a published post out of search engines", () => {
    const html = postPage(SHELL, "taken-down", null, site);
    expect(head(html)).toMatchObject({ lang: "en", title: "Blog · Tellimoro", robots: ["noindex, nofollow"], canonical: ["https://tellimoro.com/blog/taken-down"] });
  });
});
