import { describe, expect, it } from "vitest";
import { askRequest } from "./ask";
import { entryVisible, labelParts, loadTutorialLibrary, renderLabel, searchDoc, type HelpViewer } from "./library";
import { buildSearchIndex, searchTutorials } from "./search";
import { routeTutorials, tutorialIndex } from "./tutorials";
import type { TutorialEntry } from "./types";

const owner: HelpViewer = { role: "owner", business: { preset: "retail" }, features: {} };
const base: TutorialEntry = { slug: "x", category: "selling", title: { en: "X", sw: "X" }, video: false, audience: "everyone", routes: [], related: [] };

describe("help library", () => {
  it.each<[string, Partial<TutorialEntry>, HelpViewer, boolean]>([
    ["owner tutorial for a helper", { audience: "owner" }, { ...owner, role: "helper" }, false],
    ["no gates", { gates: [] }, owner, true],
    ["feature absent counts as on", { gates: [{ features: ["quotes"] }] }, owner, true],
    ["feature switched off", { gates: [{ features: ["quotes"] }] }, { ...owner, features: { quotes: false } }, false],
    ["one of two gates passes", { gates: [{ tool: "serials" }, { features: ["quotes"] }] }, owner, true],
    ["module off for the kind", { gates: [{ modules: ["bookings"] }] }, owner, false],
    ["own module switch on", { gates: [{ tool: "bookings" }] }, { ...owner, business: { preset: "retail", modules: { bookings: true } } }, true],
    ["wording of the kind", { gates: [{ wording: "menu" }] }, owner, false],
  ])("%s", (_name, extra, viewer, visible) => {
    expect(entryVisible({ ...base, ...extra }, viewer)).toBe(visible);
  });

  it("renders labels in the reader's language and wording, dropping what cannot be named", () => {
    expect(renderLabel("Press {{t:addProduct}}.", "en", "retail")).toBe("Press Add product.");
    expect(renderLabel("Press {{t:addProduct}}.", "en", "food")).toBe("Press Add menu item.");
    expect(renderLabel("{{t:addProduct|wording=retail}}", "sw", "food")).toBe("Ongeza bidhaa");
    expect(renderLabel("[{{t:noSuchKey}}]", "en")).toBe("[]");
    expect(renderLabel("{{t:notEnoughStock|unit=t:noSuchKey}}", "en")).toBe("Only in stock");
    expect(labelParts("A {{t:save}} b", "en").map((p) => p.kind)).toEqual(["text", "label", "text"]);
  });

  it("loads articles only for known entries; quick starts keep their own wording", async () => {
    const lib = await loadTutorialLibrary();
    const slugs = lib.tutorials().map((t) => t.entry.slug);
    expect(slugs).toEqual(tutorialIndex.map((e) => e.slug).filter((s) => slugs.includes(s)));
    expect(slugs).toContain("quick-start-retail");
    expect(lib.tutorial("quick-start-salon")).toBeUndefined();
    const step = lib.article("quick-start-retail")!.steps[0].body!.en;
    expect(renderLabel(step, "en", "food")).toBe("Press Add product in Stock.");
    // Every slug a tutorial points to is in the index, so links never lead nowhere.
    for (const { article, entry } of lib.tutorials()) {
      for (const s of [...entry.related, ...article.steps.flatMap((st) => (st.see ? [st.see] : []))]) expect(lib.tutorial(s), `${entry.slug} → ${s}`).toBeDefined();
    }
    expect(Object.keys(routeTutorials)).toContain("/sales/new");
  });

  it("searches the written tutorials across languages and builds the assistant's request", async () => {
    const visible = (await loadTutorialLibrary()).tutorials().filter((t) => entryVisible(t.entry, owner));
    const index = buildSearchIndex(visible.map((t) => searchDoc(t, "retail")));
    expect(searchTutorials(index, "deni").map((h) => h.slug)[0]).toBe("sell-on-credit");
    expect(searchTutorials(index, "record a paymnet").map((h) => h.slug)[0]).toBe("record-a-payment");
    expect(searchTutorials(index, "zzqx")).toEqual([]);
    const req = askRequest(`  ${"deni ".repeat(100)}`, "sw", visible, index, "retail");
    expect(req.question.length).toBe(300);
    // Equal scores go by slug, so the payment guide comes before the credit one.
    expect(req.passages.map((p) => p.slug).slice(0, 2)).toEqual(["record-a-payment", "sell-on-credit"]);
    expect(req.passages[1].text.split("\n")[0]).toContain("Deni");
    expect(req.titles.length).toBe(visible.length);
  });
});
