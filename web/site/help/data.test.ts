import { describe, expect, it } from "vitest";
import { helpCategories } from "../../lib/help/types";
import { tutorialIndex } from "../../lib/help/tutorials";
import { helpArticleData, helpArticleHead, helpArticleJsonLd, helpIndexData, helpIndexHead } from "./data";

const alternates = (links: { rel: string; hreflang?: string; href: string }[]) => links.filter((l) => l.rel === "alternate").map((l) => [l.hreflang, new URL(l.href, "http://x").pathname]);

describe("public help pages", () => {
  it.each(["en", "sw"] as const)("lists every tutorial by category in %s, without a viewer filter", async (lang) => {
    const data = await helpIndexData(lang);
    const order = helpCategories.map((c) => c.id as string);
    expect(data.categories.map((c) => order.indexOf(c.id))).toEqual([...data.categories.map((c) => order.indexOf(c.id))].sort((a, b) => a - b));
    const slugs = data.categories.flatMap((c) => c.tutorials.map((t) => t.slug));
    // Owner-only tutorials and quick starts are public here.
    expect(slugs).toContain("add-products");
    expect(slugs).toContain("quick-start-retail");
    expect(data.categories.flatMap((c) => c.tutorials).every((t) => t.summary && !t.summary.includes("{{"))).toBe(true);
    expect(slugs.every((s) => tutorialIndex.some((e) => e.slug === s))).toBe(true);
  });

  it("builds the index head with its language alternates", () => {
    const head = helpIndexHead("sw");
    expect(head.title).toBe("Msaada wa Tellimoro: Jinsi ya Kutumia Programu");
    expect(alternates(head.links)).toEqual([
      ["en", "/help"],
      ["sw", "/help/sw"],
      ["x-default", "/help"],
    ]);
  });

  it("builds a tutorial's head and HowTo from its rendered texts", async () => {
    const data = (await helpArticleData("en", "add-customers"))!;
    const head = helpArticleHead(data);
    expect(head.title).toBe("Add customers | Help Tellimoro");
    expect(head.meta.find((m) => m.id === "description")?.content).toBe(data.summary);
    expect(head.meta.find((m) => m.id === "og:type")?.content).toBe("article");
    expect(head.meta.find((m) => m.id === "article:modified_time")?.content).toBe(data.article.checked);
    expect(alternates(head.links)).toEqual([
      ["en", "/help/add-customers"],
      ["sw", "/help/sw/add-customers"],
      ["x-default", "/help/add-customers"],
    ]);
    const [crumbs, howTo] = helpArticleJsonLd(data) as Record<string, unknown>[];
    expect((crumbs.itemListElement as { name: string }[]).map((c) => c.name)).toEqual(["Home", "Help", "Add customers"]);
    const steps = howTo.step as { position: number; name: string; text: string; url: string }[];
    expect(steps[0]).toMatchObject({ position: 1, name: "Open Customers", text: "Open Customers" });
    expect(steps[1].url).toMatch(/\/help\/add-customers#step-2$/);
    expect(steps[1].text).not.toBe(steps[1].name);
    expect(howTo.video).toBeUndefined();
  });

  it("has no page for an unknown slug", async () => {
    expect(await helpArticleData("en", "no-such-guide")).toBeNull();
    expect(await helpArticleData("sw", "paste-mpesa-sms")).toBeNull();
  });
});
