import { describe, expect, it } from "vitest";
import { articleJsonLd, articleLine, blogIndexJsonLd, cardLine } from "./logic";
import type { BlogPost } from "./types";

const config = { name: "Tellimoro", url: "https://tellimoro.test" } as Parameters<typeof blogIndexJsonLd>[1];

function post(extra: Partial<BlogPost> = {}): BlogPost {
  return {
    slug: "deni-book",
    title: "Keep a deni book",
    seo_title: "",
    meta_description: "",
    excerpt: "How to track debts",
    language: "en",
    published_at: "2026-03-04T08:00:00.000000Z",
    updated_at: "2026-03-04T17:00:00.000000Z",
    reading_time_min: 6,
    word_count: 1200,
    keywords: ["deni", "debts"],
    author: "Tellimoro",
    faq: [],
    cluster_id: null,
    ...extra,
  };
}

describe("blog lines", () => {
  it("shows the update only when it fell on another day, in the post's language", () => {
    expect(articleLine(post())).toBe("Tellimoro · 4 March 2026 · 6 min read");
    expect(articleLine(post({ updated_at: "2026-03-05T01:00:00.000000Z" }))).toBe("Tellimoro · 4 March 2026 · Updated 5 March 2026 · 6 min read");
    expect(articleLine(post({ language: "sw", updated_at: "2026-04-01T00:00:00Z" }))).toBe("Tellimoro · 4 Machi 2026 · Imesasishwa 1 Aprili 2026 · 6 dakika kusoma");
  });

  it("joins the group, date and reading time on a card", () => {
    expect(cardLine(post({ cluster_id: "c1" }), [{ id: "c1", title: "Debts" }])).toBe("Debts · 4 March 2026 · 6 min");
    expect(cardLine(post({ cluster_id: "gone" }), [])).toBe("4 March 2026 · 6 min");
  });
});

describe("blog structured data", () => {
  it("lists only the first 20 posts", () => {
    const posts = Array.from({ length: 25 }, (_, i) => post({ slug: `p-${i}` }));
    const blog = blogIndexJsonLd(posts, config)[1] as { blogPost: { url: string }[]; url: string };
    expect(blog.blogPost).toHaveLength(20);
    expect(blog.blogPost[19].url).toBe("https://tellimoro.test/blog/p-19");
    expect(blog.url).toBe("https://tellimoro.test/blog");
  });

  it("describes an article, with its questions only when it has some", () => {
    const [, posting, faq] = articleJsonLd(post({ faq: [{ q: "Q?", a: "A." }], author: "" }), config) as Record<string, unknown>[];
    expect(posting).toMatchObject({
      "@type": "BlogPosting",
      description: "How to track debts",
      mainEntityOfPage: "https://tellimoro.test/blog/deni-book",
      keywords: "deni, debts",
      author: { name: "Tellimoro" },
      publisher: { logo: { url: "https://tellimoro.test/icons/icon-512.png" } },
    });
    expect(faq).toMatchObject({ "@type": "FAQPage" });
    expect(articleJsonLd(post(), config)).toHaveLength(2);
  });
});
