import { describe, expect, it } from "vitest";
import { decodeText } from "./files";
import { parsePriceList, splitListRow } from "./price-list";
import { csvText, TabText } from "./tab-text";

// What the row rules make of a CSV: each line with something on it split and added in turn.
function byRows(csv: string): string {
  const text = csv.charCodeAt(0) === 0xfeff ? csv.slice(1) : csv;
  const out = new TabText();
  let delimiter = "";
  for (const line of text.split(/\r\n|\r|\n/)) {
    if (line.trim() === "") continue;
    delimiter ||= (line.match(/;/g)?.length ?? 0) > (line.match(/,/g)?.length ?? 0) ? ";" : ",";
    out.add(splitListRow(line, delimiter));
  }
  return out.text();
}

/** The text, the items it gives and whether they were handed over with it. */
function reading(text: string) {
  const items = parsePriceList(text, 10_000);
  return { text, items, handed: items.length > 0 && parsePriceList(text, 10_000)[0] === items[0] };
}

const header = "Product,Price,Category\n";

describe("csvText", () => {
  it.each([
    ["plain rows under a header", `${header}Sugar 1kg,180,FOOD\r\nSoda,50,Drinks\r\nTea,20,FOOD`],
    ["quotes, doubled quotes and quoted commas", `${header}"Rice, white",120,FOOD\n"Nails ""2""",5,\nSoap,"1,200",`],
    ["tabs, no-break spaces, other spaces and control characters", `${header}Chai\tmoto,20,\nMandazi\u00a0,10,\u00a0FOOD\nUji\u2003moto,5,\nUnga\u0001,7,`],
    ["names the cleaning changes", `${header}- Sugar,10,\n1. Rice,20,\n12) Salt,5,\n• Soap,3,\n*Milk*,60,\n“Tea”,20,\nRice  white,9,\n12.Bread,4,\n1234. Oil,8,`],
    ["names that lose their ends or have no letter", `${header}Sugar -,10,\nRice:,20,\nTea (,5,\nMaziwa –,3,\n123,4,\n--,5,\nSoda 500,6,`],
    ["names beyond ASCII", `${header}Café,50,ÉPICERIE\nAçúcar,80,Épicerie\n茶,20,\n🍞 Bread,30,FOOD\nΩ,1,`],
    ["prices of every form", `${header}A,12.5,\nB,12.50,\nC,12.505,\nD,Ksh 80,\nE,45/=,\nF,0,\nG,20000000,\nH,10000000,\nI,007,\nJ,5,\nK,.5,\nL,1e3,\nM,abc,\nN,*70*,\nO,,\nP,12.,`],
    ["semicolons, with commas inside prices", "Name;Price\nChai;1,20\nSoda;1,000.00\nTea;0,5"],
    ["spaces around cells, blank and empty lines, every line end", ` Product , Price \r\n\r\n   \r\n Sugar , 180 \rTea,20\n\n,,\n ,  \nSoda,50\n`],
    ["rows wider and narrower than the first", `${header}Sugar,180\nSoda,50,Drinks,,extra\nTea\nMilk,60,FOOD`],
    ["no header: headings, loose cells and priceless rows", "DRINKS,\nSoda,50\nJuice,\n,Tea 20\nSNACKS\nCrisps,30\nKsh 40,Chapati"],
    ["a header whose columns are apart", "Price,Extra,Product\n50,x,Soda\n80,,Juice"],
    ["a byte-order mark and a category column that repeats", `\ufeff${header}${Array.from({ length: 40 }, (_, i) => `Item ${i},${i + 1},${["FOOD", " Drinks ", "SNACKS:", "", "a"][i % 5]}`).join("\n")}`],
    ["one column only", "Sugar 180\nRice 1,000\nSalt 30"],
    ["repeats in other cases and spaces, nameless rows between", `${header}Tea moto,20,\n tea MOTO ,25,FOOD\n,30,FOOD\nTEA MOTO,35,\nChai,5,\n  ,6,\nchai ,7,\nChai  moto,8,\nchai moto,9,`],
  ])("gives the text and items the row rules give: %s", (_label, csv) => {
    const expected = reading(byRows(csv));
    expect(reading(csvText(csv))).toEqual(expected);
  });
});

describe("csvText from a file's bytes", () => {
  const rows = "Product,Price\r\nCafé,50\r\nChai,20\r\nchai,25";
  it.each([
    ["ASCII", new TextEncoder().encode(rows.replace("é", "e"))],
    ["UTF-8 beyond ASCII", new TextEncoder().encode(rows)],
    ["UTF-8 with its mark", new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode(rows.replace("é", "e"))])],
    ["Windows-1252, as many bytes as characters", Uint8Array.from(rows, (ch) => ch.charCodeAt(0))],
    ["UTF-16 with its mark", new Uint8Array([0xff, 0xfe, ...Buffer.from(rows.replace("é", "e"), "utf16le")])],
  ])("reads them as it reads their text: %s", (_label, bytes) => {
    const text = decodeText(bytes);
    const expected = reading(csvText(text));
    expect(reading(csvText(text, bytes))).toEqual(expected);
  });
});
