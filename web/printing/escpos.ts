// ESC/POS byte stream of a receipt for 58 mm (32 characters) and 80 mm (48 characters) paper.
// Only printable ASCII is sent; no code page is selected.
import { barcodeModules, code128Values } from "./barcodes";
import type { ReceiptBarcode, ReceiptImage, ReceiptLine } from "./receipt-line";

const ESC = 0x1b;
const GS = 0x1d;
const LF = 0x0a;
const BAND_ROWS = 128;

export function dotsForWidth(width: number): number {
  return width === 32 ? 384 : 576;
}

export function drawerPulse(): Uint8Array {
  return Uint8Array.of(ESC, 0x70, 0x00, 0x19, 0xfa);
}

export function joinBytes(...parts: Array<Uint8Array | number[]>): Uint8Array {
  let size = 0;
  for (const p of parts) size += p.length;
  const out = new Uint8Array(size);
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// What the printer's ASCII cannot show, written the way a person would type it without the
// sign (after NFKD, which already turns "½" into 1, FRACTION SLASH, 2 and "№" into "No").
const REPLACEMENTS: Record<string, string> = {
  "\u00d7": "x",
  "\u2013": "-",
  "\u2014": "-",
  "\u2018": "'",
  "\u2019": "'",
  "\u201c": '"',
  "\u201d": '"',
  "\u2044": "/", // fraction slash
  "\u00b0": "o", // degree sign, as in "N°"
  "\u00ab": '"',
  "\u00bb": '"',
  "\u2039": "'",
  "\u203a": "'",
  "\u201a": "'",
  "\u201e": '"',
  "\u2010": "-",
  "\u2011": "-",
  "\u2012": "-",
  "\u2212": "-",
  "\u2022": "*",
  "\u00b7": ".",
  "\u00f7": "/",
  "\u00b1": "+/-",
  "\u00a9": "(c)",
  "\u00ae": "(R)",
  "\u20ac": "EUR",
  "\u00a3": "GBP",
  "\u00bf": "?",
  "\u00a1": "!",
  "\u00df": "ss",
  "\u00e6": "ae",
  "\u00c6": "AE",
  "\u0153": "oe",
  "\u0152": "OE",
  "\u00f8": "o",
  "\u00d8": "O",
  "\u0111": "d",
  "\u0110": "D",
  "\u0142": "l",
  "\u0141": "L",
  "\u0131": "i",
  "\u00fe": "th",
  "\u00de": "Th",
  "\u00f0": "d",
  "\u00d0": "D",
};

export function toPrinterText(text: string): string {
  const plain = text.normalize("NFKD").replace(/[\u0300-\u036f]/g, "");
  let out = "";
  // By UTF-16 unit: a character outside the basic plane becomes two question marks.
  for (let i = 0; i < plain.length; i++) {
    const ch = plain[i];
    const mapped = REPLACEMENTS[ch];
    if (mapped !== undefined) out += mapped;
    else {
      const code = plain.charCodeAt(i);
      out += code >= 0x20 && code <= 0x7e ? ch : "?";
    }
  }
  return out;
}

export function wrapText(text: string, width: number): string[] {
  let rest = text.trim();
  const lines: string[] = [];
  while (rest.length > width) {
    let cut = rest.lastIndexOf(" ", width);
    if (cut <= 0) cut = width;
    lines.push(rest.slice(0, cut).replace(/ +$/, ""));
    rest = rest.slice(cut).replace(/^ +/, "");
  }
  lines.push(rest);
  return lines;
}

export function twoColumnLine(left: string, right: string, width: number): string[] {
  const leftWidth = width - right.length - 1;
  if (leftWidth < 8) return [...wrapText(left, width), right.padStart(width, " ")];
  const lines = wrapText(left, leftWidth);
  const last = lines.pop() ?? "";
  return [...lines, `${last.padEnd(leftWidth, " ")} ${right}`];
}

/** The Code 128 payload for the printer's code-set escapes; a "{" of the data is sent as "{{". */
function code128Payload(data: string): number[] {
  const values = code128Values(data);
  if (values[0] === 105) return [0x7b, 0x43, ...values.slice(1, -1)];
  const payload = [0x7b, 0x42];
  for (const ch of data) {
    const c = ch.charCodeAt(0);
    payload.push(c);
    if (c === 0x7b) payload.push(0x7b);
  }
  return payload;
}

export function encodeEscPosBarcode(barcode: ReceiptBarcode, width: number): Uint8Array | undefined {
  let modules: boolean[];
  try {
    modules = barcodeModules(barcode.kind, barcode.data);
  } catch {
    return undefined;
  }
  const n = modules.length + 22;
  const w = Math.min(3, Math.floor(dotsForWidth(width) / n));
  if (w < 2) return undefined;
  const out = [GS, 0x68, 0x40, GS, 0x77, w, GS, 0x48, 0x02, GS, 0x66, 0x00];
  if (barcode.kind === "ean13") {
    out.push(GS, 0x6b, 0x43, 0x0c);
    for (const ch of barcode.data.slice(0, 12)) out.push(ch.charCodeAt(0));
  } else {
    const payload = code128Payload(barcode.data);
    if (payload.length > 255) return undefined;
    out.push(GS, 0x6b, 0x49, payload.length, ...payload);
  }
  out.push(LF);
  return Uint8Array.from(out);
}

/** An image wider than the paper is scaled down to the paper's dots (nearest dot), never sent cut or garbled. */
function fitImage(image: ReceiptImage, maxDots: number): ReceiptImage {
  if (image.width <= maxDots) return image;
  const width = maxDots - (maxDots % 8);
  const height = Math.max(1, Math.round((image.height * width) / image.width));
  const srcRow = image.width / 8;
  const bits = new Uint8Array((width / 8) * height);
  for (let y = 0; y < height; y++) {
    const sy = Math.min(image.height - 1, Math.floor((y * image.height) / height));
    for (let x = 0; x < width; x++) {
      const sx = Math.min(image.width - 1, Math.floor((x * image.width) / width));
      const byte = image.bits[sy * srcRow + (sx >> 3)] ?? 0;
      if (byte & (0x80 >> (sx & 7))) bits[y * (width / 8) + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return { width, height, bits };
}

function pushImage(out: number[], source: ReceiptImage, width: number) {
  const image = fitImage(source, dotsForWidth(width));
  const rowBytes = image.width / 8;
  for (let top = 0; top < image.height; top += BAND_ROWS) {
    const rows = Math.min(BAND_ROWS, image.height - top);
    out.push(GS, 0x76, 0x30, 0x00, rowBytes & 0xff, rowBytes >> 8, rows & 0xff, rows >> 8);
    const start = top * rowBytes;
    for (let i = 0; i < rows * rowBytes; i++) out.push(image.bits[start + i] ?? 0);
  }
}

function pushText(out: number[], lines: string[]) {
  for (const line of lines) {
    for (let i = 0; i < line.length; i++) out.push(line.charCodeAt(i));
    out.push(LF);
  }
}

export function encodeEscPos(lines: ReceiptLine[], width: number): Uint8Array {
  const out: number[] = [ESC, 0x40];
  for (const line of lines) {
    if (line.gapBefore) out.push(LF);
    out.push(ESC, 0x61, line.center ? 1 : 0, ESC, 0x45, line.bold ? 1 : 0);
    if (line.image) {
      pushImage(out, line.image, width);
    } else if (line.barcode) {
      const bytes = encodeEscPosBarcode(line.barcode, width);
      if (bytes) for (const b of bytes) out.push(b);
      else pushText(out, wrapText(toPrinterText(line.barcode.data), width));
    } else if (line.right) {
      pushText(out, twoColumnLine(toPrinterText(line.left), toPrinterText(line.right), width));
    } else {
      pushText(out, wrapText(toPrinterText(line.left), width));
    }
  }
  out.push(ESC, 0x45, 0x00, ESC, 0x61, 0x00, LF, LF, LF, LF, GS, 0x56, 0x42, 0x00);
  return Uint8Array.from(out);
}
