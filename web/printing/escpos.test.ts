import { describe, expect, it } from "vitest";
import {
  barcodeKind,
  code128Modules,
  code128Values,
  ean13CheckDigit,
  ean13Modules,
  isValidEan13,
} from "./barcodes";
import { encodeEscPos, encodeEscPosBarcode, toPrinterText, twoColumnLine, wrapText } from "./escpos";
import type { ReceiptLine } from "./receipt-line";

const hex = (bytes: Uint8Array) => Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join(" ");
const h = (s: string) => s.replace(/,/g, " ").replace(/\s+/g, " ").trim().toLowerCase();
const END = "1b 45 00 1b 61 00 0a 0a 0a 0a 1d 56 42 00";

describe("encodeEscPos", () => {
  it.each<[string, ReceiptLine[], number, string]>([
    ["empty list", [], 32, `1b 40 ${END}`],
    [
      "two-line example",
      [
        { left: "Shop", bold: true, center: true },
        { left: "Hello", center: true, gapBefore: true },
      ],
      32,
      `1b 40, 1b 61 01, 1b 45 01, 53 68 6f 70 0a, 0a, 1b 61 01, 1b 45 00, 48 65 6c 6c 6f 0a, ${END}`,
    ],
    ["empty left text", [{ left: "" }], 32, `1b 40 1b 61 00 1b 45 00 0a ${END}`],
    [
      "EAN-13 block",
      [{ left: "", barcode: { kind: "ean13", data: "5901234123457" } }],
      32,
      `1b 40 1b 61 00 1b 45 00 1d 68 40 1d 77 03 1d 48 02 1d 66 00 1d 6b 43 0c 35 39 30 31 32 33 34 31 32 33 34 35 0a ${END}`,
    ],
    [
      "Code 128 set C",
      [{ left: "", barcode: { kind: "code128", data: "12345678" } }],
      32,
      `1b 40 1b 61 00 1b 45 00 1d 68 40 1d 77 03 1d 48 02 1d 66 00 1d 6b 49 06 7b 43 0c 22 38 4e 0a ${END}`,
    ],
    [
      "Code 128 text holding a brace keeps the brace on paper",
      [{ left: "", barcode: { kind: "code128", data: "A{B" } }],
      48,
      `1b 40 1b 61 00 1b 45 00 1d 68 40 1d 77 03 1d 48 02 1d 66 00 1d 6b 49 06 7b 42 41 7b 7b 42 0a ${END}`,
    ],
  ])("%s", (_name, lines, width, expected) => {
    expect(hex(encodeEscPos(lines, width))).toBe(h(expected));
  });

  it("sends an image in bands of at most 128 rows", () => {
    const bytes = encodeEscPos([{ left: "", image: { width: 384, height: 300, bits: new Uint8Array(48 * 300).fill(0xff) } }], 32);
    const bands: number[] = [];
    for (let i = 0; i + 8 <= bytes.length; i++) {
      if (bytes[i] === 0x1d && bytes[i + 1] === 0x76 && bytes[i + 2] === 0x30 && bytes[i + 3] === 0) {
        expect(bytes[i + 4] | (bytes[i + 5] << 8)).toBe(48);
        bands.push(bytes[i + 6] | (bytes[i + 7] << 8));
        i += 8 + 48 * (bytes[i + 6] | (bytes[i + 7] << 8)) - 1;
      }
    }
    expect(bands).toEqual([128, 128, 44]);
  });

  it("scales an image wider than the paper to the paper's dots", () => {
    // 768 dots wide, left half black: on 58 mm paper it becomes 384 dots, left half still black.
    const row = [...new Array(48).fill(0xff), ...new Array(48).fill(0)];
    const bits = Array.from({ length: 10 }, () => row).flat();
    const bytes = encodeEscPos([{ left: "", image: { width: 768, height: 10, bits } }], 32);
    const at = hex(bytes).indexOf("1d 76 30 00") / 3;
    expect(Array.from(bytes.slice(at + 4, at + 8))).toEqual([48, 0, 5, 0]);
    const firstRow = Array.from(bytes.slice(at + 8, at + 8 + 48));
    expect(firstRow).toEqual([...new Array(24).fill(0xff), ...new Array(24).fill(0)]);
  });

  it("prints a Code 128 that does not fit as text", () => {
    const data = "ABCDEFGHIJKLM"; // 13 characters in set B
    expect(encodeEscPosBarcode({ kind: "code128", data }, 32)).toBeUndefined();
    expect(encodeEscPosBarcode({ kind: "code128", data }, 48)?.[5]).toBe(2);
    const text = hex(encodeEscPos([{ left: "", barcode: { kind: "code128", data } }], 32));
    expect(text).toContain(hex(new TextEncoder().encode(data + "\n")));
  });
});

describe("text on paper", () => {
  it.each([
    ["Crème brûlée – 2×", "Creme brulee - 2x"],
    ["line\nbreak", "line?break"],
    ["“quoted” ‘single’", "\"quoted\" 'single'"],
    ["emoji 😀", "emoji ??"],
    // Signs the printer cannot show, in a plain form a reader takes the same way.
    ["N° de série", "No de serie"],
    ["½ kg, ¼ l, ¾", "1/2 kg, 1/4 l, 3/4"],
    ["« Œuf » — 10 € · 5 £", '" OEuf " - 10 EUR . 5 GBP'],
    ["№ 12, 25 °C, ±2, 6÷3", "No 12, 25 oC, +/-2, 6/3"],
    ["Straße, Smørrebrød, Łódź", "Strasse, Smorrebrod, Lodz"],
    ["1\u202f250,50", "1 250,50"], // the narrow space that French number formatting uses
  ])("%s", (input, expected) => expect(toPrinterText(input)).toBe(expected));

  it("wraps and lays out two columns", () => {
    const word = "x".repeat(40);
    expect(wrapText(word, 32)).toEqual(["x".repeat(32), "x".repeat(8)]);
    expect(wrapText("  indented  ", 32)).toEqual(["indented"]);
    expect(wrapText("", 32)).toEqual([""]);
    expect(twoColumnLine("Total", "KES 1,250", 32)).toEqual([`${"Total".padEnd(22)} KES 1,250`]);
    const right = "r".repeat(24);
    expect(twoColumnLine("Left", right, 32)).toEqual(["Left", right.padStart(32)]);
  });
});

describe("barcodes", () => {
  it("EAN-13", () => {
    expect(ean13CheckDigit("590123412345")).toBe(7);
    expect(isValidEan13("5901234123457")).toBe(true);
    expect(isValidEan13("5901234123458")).toBe(false);
    expect(barcodeKind("5901234123458")).toBe("code128");
    expect(barcodeKind(" 5901234123457 ")).toBe("ean13");
    expect(barcodeKind("é")).toBeUndefined();
    expect(ean13Modules("5901234123457")).toHaveLength(95);
    expect(() => ean13CheckDigit("123")).toThrow("ean13_needs_12_digits");
    expect(() => ean13Modules("5901234123458")).toThrow("bad_ean13");
  });

  it("Code 128", () => {
    expect(code128Values("12345678")).toEqual([105, 12, 34, 56, 78, 47]);
    expect(code128Values("123")[0]).toBe(104);
    expect(code128Values("A1")).toEqual([104, 33, 17, (104 + 33 + 17 * 2) % 103]);
    const k = code128Values("ABC").length - 2;
    expect(code128Modules("ABC")).toHaveLength(11 * (k + 2) + 13);
    expect(() => code128Values("")).toThrow("bad_code128");
  });
});
