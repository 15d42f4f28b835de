// EAN-13 and Code 128 encoders shared by the printer stream, the label sheets and the previews.
import type { BarcodeKind } from "./receipt-line";

const L_CODES = ["0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011"];
const G_CODES = ["0100111", "0110011", "0011011", "0100001", "0011101", "0111001", "0000101", "0010001", "0001001", "0010111"];
const R_CODES = ["1110010", "1100110", "1101100", "1000010", "1011100", "1001110", "1010000", "1000100", "1001000", "1110100"];
const PARITY = ["LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"];

export function ean13CheckDigit(first12: string): number {
  if (!/^\d{12}$/.test(first12)) throw new Error("ean13_needs_12_digits");
  let sum = 0;
  for (let i = 0; i < 12; i++) sum += Number(first12[i]) * (i % 2 === 0 ? 1 : 3);
  return (10 - (sum % 10)) % 10;
}

export function isValidEan13(text: string): boolean {
  return /^\d{13}$/.test(text) && ean13CheckDigit(text.slice(0, 12)) === Number(text[12]);
}

function pushPattern(out: boolean[], pattern: string) {
  for (const c of pattern) out.push(c === "1");
}

export function ean13Modules(code: string): boolean[] {
  if (!isValidEan13(code)) throw new Error("bad_ean13");
  const out: boolean[] = [];
  const parity = PARITY[Number(code[0])];
  pushPattern(out, "101");
  for (let i = 1; i <= 6; i++) pushPattern(out, (parity[i - 1] === "L" ? L_CODES : G_CODES)[Number(code[i])]);
  pushPattern(out, "01010");
  for (let i = 7; i <= 12; i++) pushPattern(out, R_CODES[Number(code[i])]);
  pushPattern(out, "101");
  return out;
}

// Bar/space widths of the Code 128 symbol values 0-105, and the stop (106).
const CODE128_PATTERNS = [
  "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
  "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
  "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
  "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
  "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
  "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
  "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
  "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
  "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
  "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
  "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
];

export function isCode128Text(text: string): boolean {
  return text.length > 0 && /^[\x20-\x7e]+$/.test(text);
}

export function code128Values(text: string): number[] {
  if (!isCode128Text(text)) throw new Error("bad_code128");
  const values: number[] = [];
  if (/^\d+$/.test(text) && text.length % 2 === 0 && text.length >= 4) {
    values.push(105);
    for (let i = 0; i < text.length; i += 2) values.push(Number(text.slice(i, i + 2)));
  } else {
    values.push(104);
    for (const ch of text) values.push(ch.charCodeAt(0) - 32);
  }
  let sum = values[0];
  for (let i = 1; i < values.length; i++) sum += values[i] * i;
  values.push(sum % 103);
  return values;
}

export function code128Modules(text: string): boolean[] {
  const out: boolean[] = [];
  for (const v of [...code128Values(text), 106]) {
    const widths = CODE128_PATTERNS[v];
    for (let e = 0; e < widths.length; e++) {
      for (let k = 0; k < Number(widths[e]); k++) out.push(e % 2 === 0);
    }
  }
  return out;
}

export function barcodeKind(text: string): BarcodeKind | undefined {
  const t = text.trim();
  if (isValidEan13(t)) return "ean13";
  if (isCode128Text(t)) return "code128";
  return undefined;
}

export function barcodeModules(kind: BarcodeKind, text: string): boolean[] {
  return kind === "ean13" ? ean13Modules(text) : code128Modules(text);
}

/** Start and length of each run of bars. */
export function barRuns(modules: boolean[]): Array<[number, number]> {
  const runs: Array<[number, number]> = [];
  let start = -1;
  for (let i = 0; i <= modules.length; i++) {
    if (i < modules.length && modules[i]) {
      if (start < 0) start = i;
    } else if (start >= 0) {
      runs.push([start, i - start]);
      start = -1;
    }
  }
  return runs;
}
