import { describe, expect, it } from "vitest";
import { buildSearchIndex, osaDistance, searchTutorials, searchWords, topPassages, wordSimilarity, type SearchDoc } from "./search";

const doc = (slug: string, t: Record<keyof SearchDoc["texts"], string[]>): SearchDoc => ({ slug, texts: t });
const index = buildSearchIndex([
  doc("make-a-sale", {
    title: ["Make a sale", "Fanya mauzo"],
    keywords: ["sell till checkout", "uza mauzo"],
    summary: ["Record what a customer buys.", "Andika anachonunua mteja."],
    stepTitles: ["Add products", "Ongeza bidhaa"],
    body: ["Take the payment", "Pokea malipo"],
  }),
  doc("sell-on-credit", {
    title: ["Sell on credit", "Uza kwa mkopo"],
    keywords: ["debt deni credit", "deni mkopo"],
    summary: ["Let a customer pay later.", "Mteja alipe baadaye."],
    stepTitles: ["Choose the customer", "Chagua mteja"],
    body: ["The debt shows on the customer page", "Deni linaonekana"],
  }),
  doc("add-products", {
    title: ["Add products", "Ongeza bidhaa"],
    keywords: ["stock item price", "bei"],
    summary: ["Put your goods in the app.", "Weka bidhaa zako."],
    stepTitles: ["Type the name", "Andika jina"],
    body: [],
  }),
]);

describe("help search", () => {
  it.each([
    // English
    ["sale", ["make-a-sale"]],
    ["prod", ["add-products", "make-a-sale"]],
    ["pri", ["add-products"]],
    ["prt", []],
    ["kustomr", ["sell-on-credit", "make-a-sale"]],
    ["how do I", []],
    // Kiswahili, with a typo and equal scores in slug order
    ["deni", ["sell-on-credit"]],
    ["mauzu", ["make-a-sale"]],
    ["mteja", ["sell-on-credit", "make-a-sale"]],
    ["andika", ["add-products", "make-a-sale"]],
    ["jinsi ya", []],
    // French: accents fall away; with three words one may find nothing
    ["crédit", ["sell-on-credit"]],
    ["vendre à crédit mteja", ["sell-on-credit"]],
    ["vendre crédit", []],
    // Portuguese: two letters off in a long word
    ["produtos", ["add-products", "make-a-sale"]],
  ])("%s", (query, slugs) => {
    expect(searchTutorials(index, query).map((h) => h.slug)).toEqual(slugs);
  });

  it("adds a fifth of the other fields to a word's best field", () => {
    expect(searchTutorials(index, "mauzu")[0].score).toBeCloseTo(0.6 * 6 + 0.2 * 0.6 * 4);
    expect(searchTutorials(index, "crédit")[0].score).toBeCloseTo(6 + 0.2 * 4);
  });

  it.each([
    ["sale", "sale", 1],
    ["sa", "sale", 0.8],
    ["mkpo", "mkopo", 0.6],
    ["kustomr", "customer", 0.6],
    ["bidx", "bidhaa", 0.5],
    ["prt", "print", 0],
    ["mauzo", "malipo", 0],
  ])("similarity of %s to %s is %s", (q, w, s) => {
    expect(wordSimilarity(q, w)).toBe(s);
  });

  it("counts a swap of neighbours as one edit and stops early on distant lengths", () => {
    expect(osaDistance("custoemr", "customer", 2)).toBe(1);
    expect(osaDistance("ab", "abcdef", 1)).toBe(2);
    expect(searchWords("Ni jinsi gani ya KUUZA? é")).toEqual(["kuuza"]);
  });

  it("ranks passages by every word without the misses rule", () => {
    expect(topPassages(index, "vendre crédit mteja", 6)).toEqual(["sell-on-credit", "make-a-sale"]);
    expect(topPassages(index, "bidhaa", 1)).toEqual(["add-products"]);
    expect(topPassages(index, "how do i")).toEqual([]);
  });
});
