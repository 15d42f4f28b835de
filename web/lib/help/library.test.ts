import { describe, expect, it } from "vitest";
import { translationDictionaries } from "../i18n/dictionaries";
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
    // Every tutorial is written, save those that wait for the M-Pesa link.
    expect(slugs).toEqual(tutorialIndex.filter((e) => !e.needsMpesaApi).map((e) => e.slug));
    expect(slugs).not.toContain("paste-mpesa-sms");
    const step = lib.article("quick-start-retail")!.steps[0].body!.en;
    expect(renderLabel(step, "en", "food")).toBe("Press Add product in Stock.");
    expect(renderLabel(lib.article("quick-start-salon")!.steps[0].body!.en, "en", "retail")).toBe("Press Add service for each, with its price.");
    // Every slug a tutorial points to is in the index, so links never lead nowhere.
    for (const { article, entry } of lib.tutorials()) {
      for (const s of [...entry.related, ...article.steps.flatMap((st) => (st.see ? [st.see] : []))]) expect(lib.tutorial(s), `${entry.slug} → ${s}`).toBeDefined();
    }
    expect(Object.keys(routeTutorials)).toContain("/sales/new");
  });

  it("searches the written tutorials across languages and builds the assistant's request", async () => {
    const visible = (await loadTutorialLibrary()).tutorials().filter((t) => entryVisible(t.entry, owner));
    const index = buildSearchIndex(visible.map((t) => searchDoc(t, "retail")));
    expect(searchTutorials(index, "record a paymnet").map((h) => h.slug)[0]).toBe("record-a-payment");
    expect(searchTutorials(index, "zzqx")).toEqual([]);
    const req = askRequest(`  ${"deni ".repeat(100)}`, "sw", visible, index, "retail");
    expect(req.question.length).toBe(300);
    expect(req.passages.map((p) => p.slug)).toEqual(["reminders", "credit-limits", "invoices", "record-a-payment", "sell-on-credit", "quick-start-delivery"]);
    expect(req.passages[0].text.split("\n")[0]).toBe("Ona nani anapaswa kulipa leo na umkumbushe kwa WhatsApp au SMS kwa kubonyeza mara moja.");
    expect(req.titles.length).toBe(visible.length);
  });

  it("names only on-screen texts that exist, in every written tutorial of both languages", async () => {
    const lib = await loadTutorialLibrary();
    const missing: string[] = [];
    const walk = (slug: string, v: unknown): void => {
      if (typeof v === "string") for (const m of v.matchAll(/\{\{t:([A-Za-z0-9_]+)/g)) if (!(m[1] in translationDictionaries.en)) missing.push(`${slug}: ${m[1]}`);
      if (v && typeof v === "object") Object.values(v).forEach((x) => walk(slug, x));
    };
    for (const t of lib.tutorials()) walk(t.entry.slug, [t.entry.title, t.article]);
    expect(missing).toEqual([]);
    // Both languages carry every text, and none is left empty.
    const empty = lib.tutorials().filter((t) => JSON.stringify(t.article).includes('""'));
    expect(empty.map((t) => t.entry.slug)).toEqual([]);
    expect(lib.tutorials().every((t) => /^\d{4}-\d{2}-\d{2}$/.test(t.article.checked))).toBe(true);
  });

  describe("search over the whole written library", async () => {
    const visible = (await loadTutorialLibrary()).tutorials().filter((t) => entryVisible(t.entry, owner));
    const index = buildSearchIndex(visible.map((t) => searchDoc(t, "retail")));
    it.each<[string, string, string[]]>([
      ["en", "printr not printing", ["printer-problems", "scanner-problems", "make-a-sale"]],
      ["en", "cash up", ["cash-up", "quick-start-bar", "quick-start-food"]],
      // Equal scores go by slug.
      ["sw", "msaidizi", ["add-a-helper", "helper-permissions", "ask-a-question"]],
      ["sw", "kumbusha deni", ["reminders"]],
      ["sw", "printa haichapishi", ["printer-problems"]],
      ["sw", "wasambazji", ["suppliers-and-purchases", "quick-start-chemist"]],
      ["sw", "mkpo", ["sell-on-credit", "credit-limits", "lender-record"]],
      ["sw", "lipa kidogo kidogo", ["layaway", "units"]],
      ["sw", "jinsi ya", []],
      ["fr", "vendre à crédit", ["sell-on-credit", "make-a-sale"]],
      ["fr", "mot de passe oublié", ["account-and-second-phone", "forgot-pin"]],
      ["fr", "dépenses", ["expenses", "helper-permissions", "accounting-export"]],
      ["pt", "vender fiado", ["sell-on-credit"]],
      ["pt", "impressora não imprime", ["printer-problems", "bluetooth-printer"]],
      ["pt", "despezas", ["expenses"]],
      ["pt", "código de barras", ["barcode-scanning", "labels", "scanner-problems"]],
    ])("%s: %s", (_lang, query, top) => {
      expect(searchTutorials(index, query).slice(0, 3).map((h) => h.slug)).toEqual(top);
    });

    it("answers a query the same however often it was typed before", () => {
      const once = searchTutorials(buildSearchIndex(visible.map((t) => searchDoc(t, "retail"))), "uza kwa mkopo");
      for (const typed of ["u", "uz", "uza", "uza kwa", "uza kwa mk"]) searchTutorials(index, typed);
      expect(searchTutorials(index, "uza kwa mkopo")).toEqual(once);
    });
  });
});
