import { describe, expect, it } from "vitest";
import { siteConfig } from "./config";
import { breadcrumbJsonLd, faqJsonLd, INDEX_ROBOTS, jsonLdText, longDate, NO_INDEX_ROBOTS, pageMeta, type HeadTags } from "./meta";

const content = (tags: HeadTags, id: string) => tags.meta.find((m) => m.id === id)?.content;
const site = { ...siteConfig, url: "https://example.test" };

describe("pageMeta", () => {
  it("builds the search-engine and sharing entries of a Kiswahili guide with its English twin", () => {
    const tags = pageMeta(
      { title: "Deni", description: "D", path: "/miongozo/deni", language: "sw", alternate: "/guides/deni", type: "article", published: "2026-01-05", modified: "2026-02-01" },
      site,
    );
    expect(tags.title).toBe("Deni");
    expect(content(tags, "robots")).toBe(INDEX_ROBOTS);
    expect(content(tags, "og:locale")).toBe("sw_KE");
    expect(content(tags, "og:type")).toBe("article");
    expect(content(tags, "og:url")).toBe("https://example.test/miongozo/deni");
    expect(content(tags, "og:image")).toBe("https://example.test/og/tellimoro.png");
    expect(content(tags, "twitter:image")).toBe("https://example.test/og/tellimoro.png");
    expect(content(tags, "og:image:alt")).toBe("Deni");
    expect(content(tags, "article:published_time")).toBe("2026-01-05");
    expect(content(tags, "article:modified_time")).toBe("2026-02-01");
    expect(tags.links).toEqual([
      { rel: "canonical", href: "https://example.test/miongozo/deni" },
      { rel: "alternate", hreflang: "sw", href: "https://example.test/miongozo/deni" },
      { rel: "alternate", hreflang: "en", href: "https://example.test/guides/deni" },
    ]);
  });

  it.each([
    [true, {}, INDEX_ROBOTS],
    [false, {}, NO_INDEX_ROBOTS],
    [false, { public: true }, INDEX_ROBOTS],
    [true, { noindex: true }, NO_INDEX_ROBOTS],
    [false, { public: true, noindex: true }, NO_INDEX_ROBOTS],
  ])("indexable %s with %o gives robots %s", (indexable, extra, robots) => {
    const tags = pageMeta({ title: "T", description: "D", path: "/blog", ...extra }, { ...site, indexable });
    expect(content(tags, "robots")).toBe(robots);
    expect(content(tags, "og:locale")).toBe("en_KE");
    expect(tags.links).toHaveLength(1);
  });
});

describe("structured data", () => {
  it("cannot close its script element", () => {
    const text = jsonLdText(faqJsonLd([{ q: "</script><script>alert(1)</script>", a: "a" }], "sw"));
    expect(text).not.toContain("<");
    expect(JSON.parse(text)).toMatchObject({ "@type": "FAQPage", inLanguage: "sw", mainEntity: [{ name: "</script><script>alert(1)</script>" }] });
  });

  it("numbers breadcrumbs from one with absolute items", () => {
    expect(breadcrumbJsonLd([["Home", "/"], ["Guides", "/guides"]], site)).toMatchObject({
      itemListElement: [
        { position: 1, name: "Home", item: "https://example.test/" },
        { position: 2, name: "Guides", item: "https://example.test/guides" },
      ],
    });
  });
});

describe("longDate", () => {
  it.each([
    ["2026-01-05T00:00:00Z", "sw", "5 Januari 2026"],
    ["2026-12-31T23:59:00Z", "en", "31 December 2026"],
    ["not a date", "en", ""],
    [undefined, "sw", ""],
  ] as const)("%s in %s", (date, language, expected) => {
    expect(longDate(date, language)).toBe(expected);
  });
});
