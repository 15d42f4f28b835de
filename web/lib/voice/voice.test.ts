import { describe, expect, it } from "vitest";
import { mergeVoiceAnswer, preselectProducts, voiceProductList } from "./assist";
import { nameScore, parseSpokenSale, readNumber, voiceWords, type VoiceProduct } from "./parse";

const p = (id: string, name: string, base_unit = "pc", units: string[] = [], deleted_at: number | null = null): VoiceProduct => ({
  id,
  name,
  base_unit,
  units: units.map((name) => ({ name })),
  deleted_at,
});

const products = [
  p("sugar", "Sukari", "pc", ["kg", "bag 50kg"]),
  p("flour", "Unga wa ngano", "packet", ["Kilo"]),
  p("bread", "Mkate"),
  p("eggs", "Mayai", "tray"),
  p("rice", "Rice", "pc", ["kg"]),
  p("bread-en", "Bread"),
  p("oil", "Cooking oil", "tin", ["Bottle 1L"]),
  p("gone", "Maziwa", "pc", [], 1),
];
const customers = [
  { id: "juma", name: "Juma Otieno", deleted_at: null },
  { id: "amina", name: "Amina", deleted_at: null },
];

const shown = (text: string) => {
  const sale = parseSpokenSale(text, products, customers);
  return { lines: sale.lines.map((l) => [l.product.id, l.qty, l.unitName]), customer: sale.customer?.id ?? null, unmatched: sale.unmatched };
};

describe("parseSpokenSale", () => {
  it.each([
    ["nimeuza sukari kilo mbili na mkate mbili", [["sugar", 2, "kg"], ["bread", 2, "pc"]], null, []],
    ["nimeuza sukari mbili na unga kilo moja kwa Juma Otieno", [["sugar", 2, "pc"], ["flour", 1, "Kilo"]], "juma", []],
    ["kumi na mbili mayai", [["eggs", 12, "tray"]], null, []],
    ["mbili na nusu kilo sukari", [["sugar", 2.5, "kg"]], null, []],
    ["sell two and a half kg rice and three bread", [["rice", 2.5, "kg"], ["bread-en", 3, "pc"]], null, []],
    ["Sold 2.5 kg rice and 3 bread.", [["rice", 2.5, "kg"], ["bread-en", 3, "pc"]], null, []],
    ["uza sukari 1,5 kilo", [["sugar", 1.5, "kg"]], null, []],
    ["add 2 and half kg rice", [["rice", 2.5, "kg"]], null, []],
    ["twenty five mayai for Amina", [["eggs", 25, "tray"]], "amina", []],
    ["sukari ishirini na tano", [["sugar", 25, "pc"]], null, []],
    ["sukari tatu tano", [["sugar", 5, "pc"]], null, []],
    ["mkate pia sukari plus rice", [["bread", 1, "pc"], ["sugar", 1, "pc"], ["rice", 1, "pc"]], null, []],
    ["suk mbili", [], null, ["suk mbili"]],
    ["suka mbili", [["sugar", 2, "pc"]], null, []],
    ["kwa mkate mbili", [["bread", 2, "pc"]], null, []],
    ["mkate mbili kwa Mgeni", [["bread", 2, "pc"]], null, []],
    ["maziwa mbili na soda", [], null, ["maziwa mbili", "soda"]],
    ["sukari dazeni", [["sugar", 1, "pc"]], null, []],
    ["oil lita mbili", [["oil", 2, "Bottle 1L"]], null, []],
    ["na mkate na", [["bread", 1, "pc"]], null, []],
    ["mbili na tatu", [], null, []],
    ["sifuri mkate", [["bread", 1, "pc"]], null, []],
  ])("%s", (text, lines, customer, unmatched) => {
    expect(shown(text)).toEqual({ lines, customer, unmatched });
  });

  it("keeps the heard words of each part", () => {
    expect(parseSpokenSale("sukari kilo mbili na mkate", products, customers).lines.map((l) => l.heard)).toEqual(["sukari kilo mbili", "mkate"]);
  });
});

describe("numbers and names", () => {
  it.each([
    ["2,5", 2.5, 1],
    ["kumi na nane", 18, 3],
    ["thelathini", 30, 1],
    ["fifty nine", 59, 2],
    ["twenty half", 20.5, 2],
    ["ten five", 10, 1],
    ["one and a half", 1.5, 4],
    ["nusu", 0.5, 1],
  ])("%s reads %d", (text, value, next) => {
    expect(readNumber(voiceWords(text), 0)).toEqual({ value, next });
  });

  it("scores the share of the name's words heard, a little more when its first word was heard", () => {
    expect(nameScore(["ngano"], "Unga wa ngano")).toBe(0.5);
    expect(nameScore(["unga"], "Unga wa ngano")).toBe(0.51);
    expect(nameScore(["sugar"], "2 kg")).toBe(0);
  });
});

describe("the assistant's part", () => {
  it("sends only the 300 products with the most letter pairs in common with the text", () => {
    const many = Array.from({ length: 1000 }, (_, i) => p(`x${i}`, `Zzq item ${i}`));
    many[700] = p("soap", "Sabuni ya kufulia");
    const chosen = preselectProducts("sabuni mbili", many);
    expect(chosen).toHaveLength(300);
    expect(chosen[0].id).toBe("soap");
    expect(preselectProducts("x", products.slice(0, 3)).map((x) => x.id)).toEqual(["sugar", "flour", "bread"]);
    expect(voiceProductList([p("a", "A".repeat(80), "pc", ["", "kg"])])).toEqual([{ name: "A".repeat(60), units: ["pc", "kg"] }]);
  });

  it("takes the answer's lines by their place in the list sent, adding repeats, and drops lines no typed line could be", () => {
    const parse = parseSpokenSale("sukari mbili na kitu", products, customers);
    const merged = mergeVoiceAnswer(
      parse,
      {
        lines: [
          { index: 0, unit: "KG", qty: 2.5, heard: "sukari" },
          { index: 0, unit: "kg", qty: 1, heard: "sukari" },
          { index: 1, unit: "box", qty: 3, heard: "unga" },
          { index: 2, unit: "", qty: Number.NaN, heard: "mkate" },
          { index: 2, unit: "", qty: -1, heard: "mkate" },
          { index: 2, unit: "", qty: "4", heard: "mkate" },
          { index: 7, unit: "", qty: 1, heard: "maziwa" },
          { index: 99, unit: "", qty: 1, heard: "?" },
        ],
        customer: "amina",
        unmatched: ["kitu", 5],
      },
      products,
      customers,
    );
    expect(merged.lines.map((l) => [l.product.id, l.qty, l.unitName])).toEqual([
      ["sugar", 3.5, "kg"],
      ["flour", 3, "packet"],
    ]);
    expect(merged.customer?.id).toBe("amina");
    expect(merged.unmatched).toEqual(["kitu"]);
    expect(mergeVoiceAnswer(parse, { lines: [{ index: 99, qty: 1 }] }, products, customers)).toBe(parse);
  });
});
