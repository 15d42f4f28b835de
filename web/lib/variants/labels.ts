// Size and colour labels of a variant group: typed lists, labels made from them, and reading
// sizes and colours back out of labels that people wrote by hand.

/** Colour words (English and Kiswahili) and the swatch each is drawn with. */
export const variantColours: readonly { words: readonly string[]; swatch: string }[] = [
  { words: ["black", "nyeusi"], swatch: "#111827" },
  { words: ["white", "nyeupe"], swatch: "#FFFFFF" },
  { words: ["red", "nyekundu"], swatch: "#DC2626" },
  { words: ["blue", "bluu", "buluu"], swatch: "#2563EB" },
  { words: ["navy"], swatch: "#1E3A8A" },
  { words: ["green", "kijani"], swatch: "#16A34A" },
  { words: ["yellow", "njano", "manjano"], swatch: "#FACC15" },
  { words: ["orange", "machungwa"], swatch: "#F97316" },
  { words: ["brown", "kahawia"], swatch: "#92400E" },
  { words: ["grey", "gray", "kijivu"], swatch: "#9CA3AF" },
  { words: ["pink", "waridi"], swatch: "#EC4899" },
  { words: ["purple", "zambarau"], swatch: "#9333EA" },
  { words: ["maroon"], swatch: "#7F1D1D" },
  { words: ["beige"], swatch: "#E7D7B9" },
  { words: ["cream"], swatch: "#FEF3C7" },
  { words: ["khaki"], swatch: "#BDB76B" },
  { words: ["gold", "dhahabu"], swatch: "#D4A017" },
  { words: ["silver", "fedha"], swatch: "#C0C0C0" },
  { words: ["teal"], swatch: "#0D9488" },
  { words: ["turquoise"], swatch: "#40E0D0" },
  { words: ["olive"], swatch: "#6B7D2A" },
  { words: ["nude"], swatch: "#E3BC9A" },
  { words: ["lilac"], swatch: "#C8A2C8" },
  { words: ["mint"], swatch: "#98FF98" },
  { words: ["peach"], swatch: "#FFCBA4" },
  { words: ["burgundy"], swatch: "#800020" },
  { words: ["coral"], swatch: "#FF7F50" },
];

const swatchByWord = new Map(variantColours.flatMap((c) => c.words.map((w) => [w, c.swatch] as const)));

export const standardSizes = ["XXS", "XS", "S", "M", "L", "XL", "XXL", "2XL", "XXXL", "3XL", "4XL", "5XL"] as const;

/** Items of a typed list: commas, semicolons and line breaks part them; later repeats go. */
export function splitList(text: string): string[] {
  const out: string[] = [];
  const seen = new Set<string>();
  for (const raw of String(text ?? "").split(/[,;\r\n]+/)) {
    const item = raw.trim();
    const key = item.toLowerCase();
    if (!item || seen.has(key)) continue;
    seen.add(key);
    out.push(item);
  }
  return out;
}

/** Every size with every colour ("M / Black"), sizes outside; either list alone when the other is empty. */
export function variantLabels(sizes: string[], colours: string[]): string[] {
  if (!sizes.length) return [...colours];
  if (!colours.length) return [...sizes];
  return sizes.flatMap((s) => colours.map((c) => `${s} / ${c}`));
}

function words(label: string): string[] {
  return label.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(Boolean);
}

/** The swatch of the last colour word in a label, or null when it names no colour. */
export function colourSwatch(label: string): string | null {
  let swatch: string | null = null;
  for (const w of words(label)) swatch = swatchByWord.get(w) ?? swatch;
  return swatch;
}

const hasColourWord = (label: string) => colourSwatch(label) !== null;

export interface SizeColour {
  size: string;
  colour: string;
}

/**
 * Sizes and colours read back from labels. "M / Black" is size M in black; a label without the
 * slash is taken as a colour when it reads like the colours of the slashed labels, and when no
 * label has a slash the group is colours only if every label names a colour.
 */
export function splitVariantLabels(labels: string[]): SizeColour[] {
  const parts = labels.map((label) => {
    const text = String(label ?? "");
    if (!text.includes(" / ")) return null;
    const pieces = text.split(" / ");
    return { size: pieces.slice(0, -1).join(" / ").trim(), colour: pieces[pieces.length - 1].trim() };
  });
  const known = new Set(parts.filter((p): p is SizeColour => p !== null).map((p) => p.colour.toLowerCase()));
  const anySlash = known.size > 0 || parts.some((p) => p !== null);
  const plain = labels.filter((_, i) => parts[i] === null).map((l) => String(l ?? "").trim());
  const allColours = plain.length > 0 && plain.every(hasColourWord);
  return labels.map((label, i) => {
    const split = parts[i];
    if (split) return split;
    const text = String(label ?? "").trim();
    const isColour = anySlash ? known.size > 0 && (known.has(text.toLowerCase()) || hasColourWord(text)) : allColours;
    return isColour ? { size: "", colour: text } : { size: text, colour: "" };
  });
}

function asNumber(size: string): number | null {
  const t = size.trim().replace(",", ".");
  return /^-?\d+(\.\d+)?$/.test(t) ? Number(t) : null;
}

function distinct(values: string[]): string[] {
  const seen = new Set<string>();
  const out: string[] = [];
  for (const v of values) {
    const key = v.toLowerCase();
    if (!v || seen.has(key)) continue;
    seen.add(key);
    out.push(v);
  }
  return out;
}

/** A group's sizes in the order a shop expects: S before M before XL, 8 before 10; else as met. */
export function orderSizes(sizes: string[]): string[] {
  const list = distinct(sizes);
  if (list.length < 2) return list;
  const rank = (s: string) => (standardSizes as readonly string[]).indexOf(s.toUpperCase());
  if (list.every((s) => rank(s) >= 0)) return [...list].sort((a, b) => rank(a) - rank(b));
  if (list.every((s) => asNumber(s) !== null)) return [...list].sort((a, b) => asNumber(a)! - asNumber(b)!);
  return list;
}

/** A group's colours, each once, as met. */
export function orderColours(colours: string[]): string[] {
  return distinct(colours);
}
