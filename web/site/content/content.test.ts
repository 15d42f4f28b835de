import { describe, expect, it } from "vitest";
import { guides, guidesIn, industryPages } from "../content-index";
import { industryShortTitle } from "../frame/logic";
import { comparisonPages } from "./comparisons";
import { englishGuides } from "./guides-en";
import { swahiliGuides } from "./guides-sw";
import { industryPageList } from "./industries";
import { toolPages } from "./tools";

const englishSlugs = new Set(englishGuides.map((g) => g.slug));

describe("guides", () => {
  it("holds every guide of the index, in its order, with its language and date", () => {
    expect(englishGuides.map((g) => g.slug)).toEqual(guidesIn("en").map((g) => g.slug));
    expect(swahiliGuides.map((g) => g.slug)).toEqual(guidesIn("sw").map((g) => g.slug));
    expect([englishGuides.length, swahiliGuides.length, guides.length]).toEqual([15, 4, 19]);
    for (const g of englishGuides) expect([g.language, g.updated]).toEqual([undefined, "2026-11-23"]);
    for (const g of swahiliGuides) expect([g.language, g.updated]).toEqual(["sw", "2026-11-30"]);
  });

  it("pairs each Kiswahili guide with its English one both ways", () => {
    for (const sw of swahiliGuides) {
      const en = englishGuides.find((g) => `/guides/${g.slug}` === sw.alternate);
      expect(en?.alternate, sw.slug).toBe(`/miongozo/${sw.slug}`);
    }
    expect(englishGuides.filter((g) => g.alternate)).toHaveLength(4);
  });

  it("relates only guides of its own language, never itself", () => {
    for (const [list, slugs] of [
      [englishGuides, englishSlugs],
      [swahiliGuides, new Set(swahiliGuides.map((g) => g.slug))],
    ] as const)
      for (const g of list) {
        expect(g.related.length, g.slug).toBeGreaterThan(0);
        for (const r of g.related) expect(slugs.has(r) && r !== g.slug, `${g.slug} → ${r}`).toBe(true);
      }
  });
});

describe("industry pages", () => {
  it("derive their title, head and sections from the source", () => {
    expect(industryPageList.map((p) => p.slug)).toEqual(industryPages.map((p) => p.slug));
    expect(industryPageList).toHaveLength(16);
    expect(industryPageList.some((p) => p.slug === "custom")).toBe(false);
    const retail = industryPageList[0];
    expect(retail.title).toBe("Tellimoro for shops, kiosks and mini-markets");
    expect(industryShortTitle(retail.title)).toBe("Shops, kiosks and mini-markets");
    expect(retail.seoTitle).toBe("App for Shops, kiosks and mini-markets in Kenya | Tellimoro");
    expect(retail.description).toBe("A duka lives on many small sales, a few regulars on credit and a shelf that must never run empty. Works offline, in English and Kiswahili.");
    expect(retail.sections[0].h2).toBe("What shops, kiosks and mini-markets need from a business app");
    for (const p of industryPageList) {
      expect(p.seoTitle.length, p.slug).toBeLessThanOrEqual(70);
      expect(p.description.length, p.slug).toBeLessThanOrEqual(160);
      expect(p.sections[0].bullets!.length, p.slug).toBeGreaterThanOrEqual(4);
      expect(p.sections[0].bullets!.length, p.slug).toBeLessThanOrEqual(6);
      expect(p.faq.length, p.slug).toBeGreaterThanOrEqual(2);
      expect(p.faq.length, p.slug).toBeLessThanOrEqual(3);
      expect(p.related.filter((r) => englishSlugs.has(r)), p.slug).toHaveLength(3);
    }
  });
});

describe("comparisons and tools", () => {
  it("each comparison has a side-by-side table and English related guides", () => {
    expect(comparisonPages.map((p) => p.slug)).toEqual(["tellimoro-vs-daftari", "tellimoro-vs-excel", "tellimoro-vs-big-crms"]);
    for (const p of comparisonPages) {
      expect(p.sections.some((s) => s.table), p.slug).toBe(true);
      for (const r of p.related) expect(englishSlugs.has(r), r).toBe(true);
    }
  });

  it("each tool has four steps and related English guides", () => {
    expect(toolPages.map((t) => [t.kind, t.slug, t.short])).toEqual([
      ["receipt", "receipt-maker", "Free receipt maker"],
      ["invoice", "invoice-maker", "Free invoice maker"],
    ]);
    for (const t of toolPages) {
      expect(t.steps).toHaveLength(4);
      for (const r of t.related) expect(englishSlugs.has(r), r).toBe(true);
    }
  });

  it("no two pages share a head title", () => {
    const titles = [...englishGuides, ...swahiliGuides, ...industryPageList, ...comparisonPages, ...toolPages].map((p) => p.seoTitle);
    expect(new Set(titles).size).toBe(titles.length);
  });
});
