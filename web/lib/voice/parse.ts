// A spoken sale ("nimeuza sukari kilo mbili na mkate mbili") read on the device: numbers, units
// and joining words of Swahili and English, and the shop's own product and customer names.

export interface VoiceUnit {
  name: string;
}

export interface VoiceProduct {
  id: string;
  name: string;
  base_unit: string;
  units?: VoiceUnit[] | null;
  deleted_at?: number | null;
}

export interface VoiceCustomer {
  id: string;
  name: string;
  deleted_at?: number | null;
}

export interface SpokenLine<P extends VoiceProduct = VoiceProduct> {
  product: P;
  unitName: string;
  qty: number;
  heard: string;
}

export interface SpokenSale<P extends VoiceProduct = VoiceProduct, C extends VoiceCustomer = VoiceCustomer> {
  lines: SpokenLine<P>[];
  customer: C | null;
  unmatched: string[];
}

const LEADING_VERBS = new Set(["uza", "nauza", "sell", "sold", "nimeuza", "weka", "add"]);
const CUSTOMER_MARKERS = new Set(["kwa", "to", "for"]);
const JOINERS = new Set(["na", "and", "pia", "plus"]);
const FILLERS = new Set(["ya", "za", "wa", "la", "of", "the", "pcs", "piece", "pieces", "vipande"]);

const SW_UNITS: Record<string, number> = { sifuri: 0, moja: 1, mbili: 2, tatu: 3, nne: 4, tano: 5, sita: 6, saba: 7, nane: 8, tisa: 9 };
const SW_TENS: Record<string, number> = { kumi: 10, ishirini: 20, thelathini: 30, arobaini: 40, hamsini: 50, sitini: 60, sabini: 70, themanini: 80, tisini: 90 };
const EN_NUMBERS: Record<string, number> = {
  zero: 0, a: 1, an: 1, one: 1, two: 2, three: 3, four: 4, five: 5, six: 6, seven: 7, eight: 8, nine: 9, ten: 10,
  eleven: 11, twelve: 12, thirteen: 13, fourteen: 14, fifteen: 15, sixteen: 16, seventeen: 17, eighteen: 18, nineteen: 19,
  twenty: 20, thirty: 30, forty: 40, fifty: 50, half: 0.5, nusu: 0.5,
};

const LITRE = ["l", "litre", "liter", "lita", "ltr"];
const UNIT_WORDS: Record<string, string[]> = {
  kilo: ["kg", "kilo", "kilogram"],
  kg: ["kg", "kilo"],
  kilogram: ["kg", "kilo"],
  lita: LITRE,
  litre: LITRE,
  liter: LITRE,
  pakiti: ["packet", "pkt", "pakiti"],
  packet: ["packet", "pkt", "pakiti"],
  carton: ["carton", "ctn", "katoni"],
  katoni: ["carton", "ctn", "katoni"],
  bale: ["bale", "bunda"],
  bunda: ["bale", "bunda"],
  dozen: ["dozen", "doz", "dazeni"],
  dazeni: ["dozen", "doz", "dazeni"],
  crate: ["crate", "kreti"],
  kreti: ["crate", "kreti"],
  bag: ["bag", "gunia", "sack"],
  gunia: ["bag", "gunia", "sack"],
};

const DIGITS = /^\d+(?:[.,]\d+)?$/;
const has = (table: Record<string, number>, w: string | undefined) => w !== undefined && Object.prototype.hasOwnProperty.call(table, w);

/**
 * The words of a text, lower case. Punctuation splits words, except a point or comma between
 * digits: "2.5 kg" is the number 2.5, not the numbers 2 and 5.
 */
export function voiceWords(text: string): string[] {
  return String(text ?? "")
    .toLowerCase()
    .replace(/(\d)[.,](?=\d)/g, "$1\u0000")
    .replace(/[.,!?;:]/g, " ")
    .replace(/\u0000/g, ".")
    .split(/\s+/)
    .filter(Boolean);
}

export function isNumberWord(w: string): boolean {
  return DIGITS.test(w) || has(SW_UNITS, w) || has(SW_TENS, w) || has(EN_NUMBERS, w);
}

/** The number that starts at position i, and the position after it; null when none does. */
export function readNumber(words: string[], i: number): { value: number; next: number } | null {
  const w = words[i];
  if (w === undefined) return null;
  if (DIGITS.test(w)) {
    let value = Number(w.replace(",", "."));
    let next = i + 1;
    if ((words[next] === "na" || words[next] === "and") && (words[next + 1] === "nusu" || words[next + 1] === "half")) {
      value += 0.5;
      next += 2;
    }
    return { value, next };
  }
  if (has(SW_TENS, w)) {
    let value = SW_TENS[w];
    let next = i + 1;
    if (words[next] === "na" && has(SW_UNITS, words[next + 1])) {
      value += SW_UNITS[words[next + 1]];
      next += 2;
    }
    return { value, next };
  }
  if (has(SW_UNITS, w)) {
    let value = SW_UNITS[w];
    let next = i + 1;
    if (words[next] === "na" && words[next + 1] === "nusu") {
      value += 0.5;
      next += 2;
    }
    return { value, next };
  }
  if (has(EN_NUMBERS, w)) {
    let value = EN_NUMBERS[w];
    let next = i + 1;
    const after = words[next];
    if (value >= 20 && has(EN_NUMBERS, after) && EN_NUMBERS[after!] > 0 && EN_NUMBERS[after!] < 10) {
      value += EN_NUMBERS[after!];
      next += 1;
    }
    if (words[next] === "and" && words[next + 1] === "a" && words[next + 2] === "half") {
      value += 0.5;
      next += 3;
    }
    return { value, next };
  }
  return null;
}

/** How well heard words fit a name: the share of the name's words heard, from 0 to 1.01. */
export function nameScore(heard: string[], name: string): number {
  const words = voiceWords(name).filter((w) => !FILLERS.has(w) && !isNumberWord(w));
  if (!words.length) return 0;
  let count = 0;
  for (const w of words) {
    if (heard.some((h) => h === w || (h.length >= 4 && (w.startsWith(h) || h.startsWith(w))))) count++;
  }
  return count / words.length + (heard.includes(words[0]) ? 0.01 : 0);
}

/** The first record with the highest score of at least 0.5. */
function best<T extends { name: string; deleted_at?: number | null }>(heard: string[], records: T[]): T | null {
  let found: T | null = null;
  let top = 0;
  for (const r of records) {
    if (r.deleted_at != null) continue;
    const score = nameScore(heard, r.name);
    if (score >= 0.5 && score > top) {
      found = r;
      top = score;
    }
  }
  return found;
}

export function matchCustomer<C extends VoiceCustomer>(text: string, customers: C[]): C | null {
  return best(voiceWords(text), customers);
}

function keptInside(words: string[], i: number): boolean {
  const w = words[i];
  if (w === "na") return (has(SW_TENS, words[i - 1]) && has(SW_UNITS, words[i + 1])) || words[i + 1] === "nusu" || words[i + 1] === "half";
  // "two and a half" is one number; so is "2 and half", as its reading allows.
  if (w === "and") return (words[i + 1] === "a" && words[i + 2] === "half") || (DIGITS.test(words[i - 1] ?? "") && (words[i + 1] === "half" || words[i + 1] === "nusu"));
  return false;
}

function splitParts(words: string[]): string[][] {
  const parts: string[][] = [[]];
  words.forEach((w, i) => {
    const edge = i === 0 || i === words.length - 1;
    if (JOINERS.has(w) && (edge || !keptInside(words, i))) parts.push([]);
    else parts[parts.length - 1].push(w);
  });
  return parts.filter((p) => p.length);
}

function unitFor(product: VoiceProduct, unitWord: string | null): string {
  if (!unitWord) return product.base_unit;
  const texts = UNIT_WORDS[unitWord];
  const names = [product.base_unit, ...(product.units ?? []).map((u) => u.name)];
  return names.find((n) => texts.some((t) => String(n ?? "").toLowerCase().includes(t))) ?? product.base_unit;
}

export function parseSpokenSale<P extends VoiceProduct, C extends VoiceCustomer>(text: string, products: P[], customers: C[]): SpokenSale<P, C> {
  let words = voiceWords(text);
  while (words.length && LEADING_VERBS.has(words[0])) words = words.slice(1);

  let customer: C | null = null;
  let marker = -1;
  words.forEach((w, i) => {
    if (CUSTOMER_MARKERS.has(w)) marker = i;
  });
  if (marker > 0) {
    customer = best(words.slice(marker + 1), customers);
    if (customer) words = words.slice(0, marker);
  }

  const sale: SpokenSale<P, C> = { lines: [], customer, unmatched: [] };
  for (const part of splitParts(words)) {
    let qty = 1;
    let unitWord: string | null = null;
    const name: string[] = [];
    for (let i = 0; i < part.length; ) {
      const number = readNumber(part, i);
      if (number && number.value > 0) {
        qty = number.value;
        i = number.next;
        continue;
      }
      const w = part[i++];
      if (Object.prototype.hasOwnProperty.call(UNIT_WORDS, w)) unitWord = w;
      else if (!FILLERS.has(w)) name.push(w);
    }
    if (!name.length) continue;
    const product = best(name, products);
    if (!product) {
      sale.unmatched.push(part.join(" "));
      continue;
    }
    sale.lines.push({ product, unitName: unitFor(product, unitWord), qty, heard: part.join(" ") });
  }
  return sale;
}
