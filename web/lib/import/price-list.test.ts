import { describe, expect, it } from "vitest";
import { findProductByName, looksBinary, parseListLine, parsePriceList } from "./price-list";

const item = (name: string, price: number | null, category = "") => ({ name, price, category });

describe("parseListLine", () => {
  it.each([
    ["Sugar 1kg 180", "Sugar 1kg", 180],
    ["Bread 65/=", "Bread", 65],
    ["Soda @ 50 bob", "Soda", 50],
    ["Ksh 120 - Rice 1kg", "Rice 1kg", 120],
    ["Eggs (tray) 450 each", "Eggs (tray)", 450],
    ["1. Bread 65", "Bread", 65],
    ["- Bread 65", "Bread", 65],
    ["• *Chapati* - Ksh. 20", "Chapati", 20],
    ["Rice 1,000", "Rice", 1000],
    ["Milk (Ksh 60)", "Milk", 60],
    ["Maziwa 60 kila pakiti.", "Maziwa", 60],
    ["Cement 750.50 per bag", "Cement", 750.5],
    ["Tank 20000000", "Tank 20000000", null],
    ["Omo", "Omo", null],
    ["Fruits:", "Fruits", null],
  ])("%s", (line, name, price) => {
    expect(parseListLine(line)).toEqual({ name, price });
  });

  // A blank between thousands is how French, Kiswahili and Portuguese shops write amounts; an
  // English list keeps the number before it as part of the name.
  it.each<[string, string | null, string, number | null]>([
    ["Téléviseur 12 500", "fr", "Téléviseur", 12500],
    ["Téléviseur 12 500", "sw", "Téléviseur", 12500],
    ["Televisão 12 500", "pt", "Televisão", 12500],
    ["Téléviseur 12 500", "en", "Téléviseur 12", 500],
    ["Téléviseur 12 500", null, "Téléviseur 12", 500],
    ["Frigo 1\u00A0250\u00A0000", "fr", "Frigo", 1250000],
    ["Savon 1\u202F250,50", "fr", "Savon", 1250.5],
    ["Sac 50 kg 2 500", "fr", "Sac 50 kg", 2500],
    ["Ksh 12 500 - Televisheni", "sw", "Televisheni", 12500],
    ["12 500/= Redio", "sw", "Redio", 12500],
    ["Sucre 1kg 125,50", "fr", "Sucre 1kg", 125.5],
    ["Sucre 1kg 180", "fr", "Sucre 1kg", 180],
    ["Pile 12 50", "fr", "Pile 12", 50],
    ["Lot 12 5000", "fr", "Lot 12", 5000],
    ["Modèle A12 500", "fr", "Modèle A12", 500],
    ["Modèle 2112 500", "fr", "Modèle 2112", 500],
    ["Cuve 12 500 000 000", "fr", "Cuve 12 500 000 000", null],
  ])("%j in %s", (line, language, name, price) => {
    expect(parseListLine(line, language)).toEqual({ name, price });
  });

  it("gives nothing for a line without letters", () => {
    expect(parseListLine("----- 200")).toBeNull();
  });
});

describe("parsePriceList", () => {
  it.each<[string, string, ReturnType<typeof item>[]]>([
    ["a capital heading groups what follows", "DRINKS\nSoda 50\nJuice 80", [item("Soda", 50, "Drinks"), item("Juice", 80, "Drinks")]],
    ["a colon heading directly above a priced line", "Fruits:\nOrange 20", [item("Orange", 20, "Fruits")]],
    ["a colon line above a priceless line is an item", "Fruits:\nMango\nOrange 20", [item("Fruits", null), item("Mango", null), item("Orange", 20)]],
    ["a line standing apart after a blank line heads the rest", "Soda 50\n\nVegetables\nKale 20\n\n\nTomato 10", [item("Soda", 50), item("Kale", 20, "Vegetables"), item("Tomato", 10, "Vegetables")]],
    ["a heading line at the bottom is an item", "Soda 50\n\nEXTRAS", [item("Soda", 50), item("EXTRAS", null)]],
    ["stacked headings: the lower one wins", "SHOP:\nDRINKS:\nSoda 50", [item("Soda", 50, "Drinks")]],
    ["repeats are dropped, the first wins", "1. Bread 65\n- Bread 65\nbread 70\nMilk 60", [item("Bread", 65), item("Milk", 60)]],
    ["a thousands group keeps commas from splitting", "Sugar, white 180\nSalt, fine 30\nRice 1,000", [item("Sugar, white", 180), item("Salt, fine", 30), item("Rice", 1000)]],
    ["CR line ends and a byte-order mark", "\uFEFFTea 10\r\nCoffee\u00A020\rCake 30", [item("Tea", 10), item("Coffee", 20), item("Cake", 30)]],
    ["CSV with a Swahili header", "Jina,Bei,Aina\nSukari,180,VYAKULA\nChai,\"1,20\",Vinywaji", [item("Sukari", 180, "Vyakula"), item("Chai", 1.2, "Vinywaji")]],
    ["a decimal comma in a list split at semicolons", "Sucre 1kg;1250,50", [item("Sucre 1kg", 1250.5)]],
    [
      "a French header, decimal commas and points grouping thousands",
      "Produit;Prix de vente;Catégorie\nSucre 1kg;1250,50;ÉPICERIE\nHuile 5L;3.250,00;Épicerie\nRiz 1kg;1.250;Épicerie",
      [item("Sucre 1kg", 1250.5, "Épicerie"), item("Huile 5L", 3250, "Épicerie"), item("Riz 1kg", null, "Épicerie")],
    ],
    [
      "a Portuguese header in a pasted sheet",
      "Produto\tPreço\tCategoria\nAçúcar 1kg\t1250,50\tMERCEARIA\nArroz\t12,5\tMercearia",
      [item("Açúcar 1kg", 1250.5, "Mercearia"), item("Arroz", 12.5, "Mercearia")],
    ],
    ["a French heading of names and of prices", "Désignation;Tarif\nSavon;45", [item("Savon", 45)]],
    ["a Portuguese heading of names and of prices", "Descrição,Valor,Tipo\nSabão,45,Limpeza", [item("Sabão", 45, "Limpeza")]],
    ["free text: a decimal comma read, a point that may group thousands refused", "Sucre 1kg 1250,50\nRiz 1.250", [item("Sucre 1kg", 1250.5), item("Riz 1.250", null)]],
    ["a list typed with decimal commas, one item a line", "Sucre 1kg 125,50\nHuile 1L 310,00\nSel 45,5\nSavon 60", [item("Sucre 1kg", 125.5), item("Huile 1L", 310), item("Sel", 45.5), item("Savon", 60)]],
    ["a CSV of two columns still splits", "Sukari,180\nChai,120\nSel,45", [item("Sukari", 180), item("Chai", 120), item("Sel", 45)]],
    [
      "French sheet amounts with blanks between thousands",
      "Produit;Prix\nRiz 25kg;12 500,00\nHuile 20L;8\u00A0750,00\nSavon;1\u202F250,50\nSucre;2 500",
      [item("Riz 25kg", 12500), item("Huile 20L", 8750), item("Savon", 1250.5), item("Sucre", 2500)],
    ],
    ["the same CSV without a header", "Sukari,180,VYAKULA\nChai,120,Vinywaji", [item("Sukari", 180), item("Chai", 120)]],
    ["a table heading row without a price", "DRINKS\nSoda;50\nJuice;Ksh 80\nSNACKS\nCrisps;30", [item("Soda", 50, "Drinks"), item("Juice", 80, "Drinks"), item("Crisps", 30, "Snacks")]],
    ["tab separated with a priceless row", "Item\tPrice\nSoap\t45/=\nBrush\t", [item("Soap", 45), item("Brush", null)]],
    ["a price column that is not first", "Price,Product\n50,Soda\n80,Juice", [item("Soda", 50), item("Juice", 80)]],
    ["quoted cells with doubled quotes", 'Name;Price\n"Nails 2"" box";120\n"A; B";5', [item("Nails 2 box", 120), item("A; B", 5)]],
  ])("%s", (_label, text, items) => {
    expect(parsePriceList(text)).toEqual(items);
  });

  it("reads a typed French list's spaced thousands, and the same list in English as it always did", () => {
    const text = "ÉLECTRONIQUE\nTéléviseur 12 500\nRadio 2 750,50\nPiles 4 100\nSucre 1kg 125,50";
    expect(parsePriceList(text, undefined, "fr")).toEqual([
      item("Téléviseur", 12500, "Électronique"),
      item("Radio", 2750.5, "Électronique"),
      item("Piles", 4100, "Électronique"),
      item("Sucre 1kg", 125.5, "Électronique"),
    ]);
    expect(parsePriceList(text, undefined, "en").map((i) => [i.name, i.price])).toEqual([
      ["Téléviseur 12", 500],
      ["Radio 2", 750.5],
      ["Piles 4", 100],
      ["Sucre 1kg", 125.5],
    ]);
  });

  it("reads a one-cell row of a table as a typed line of the list's language", () => {
    expect(parsePriceList("Produit;Prix\nSavon;45\nTéléviseur 12 500", undefined, "fr")).toEqual([item("Savon", 45), item("Téléviseur 12 500", null)]);
    expect(parsePriceList("Savon;45\nFrigo;80\nTéléviseur 12 500", undefined, "fr")).toEqual([item("Savon", 45), item("Frigo", 80), item("Téléviseur", 12500)]);
  });

  it("keeps the first 500 distinct names", () => {
    const text = Array.from({ length: 600 }, (_, i) => `Item ${i} ${i + 1}`).join("\n");
    const items = parsePriceList(text);
    expect(items).toHaveLength(500);
    expect(items[499]).toEqual(item("Item 499", 500));
    expect(parsePriceList(text, 10_000)).toHaveLength(600);
  });
});

describe("looksBinary and findProductByName", () => {
  it.each([
    ["PK\u0003\u0004rest", true],
    ["%PDF-1.4", true],
    ["ÿØÿà", true],
    ["Soda\u0000 50", true],
    ["Soda 50", false],
  ])("%j", (text, binary) => expect(looksBinary(text)).toBe(binary));

  it("matches live products by normalised name", () => {
    const products = [
      { id: "a", name: "Sugar  1kg", deleted_at: 5 },
      { id: "b", name: " sugar 1KG", deleted_at: null },
    ];
    expect(findProductByName(products, "Sugar 1kg")?.id).toBe("b");
    expect(findProductByName(products, "Salt")).toBeUndefined();
  });
});
