// When the device's own reading leaves words over, the assistant gets the text and a short
// list of the shop's products; its answer names products by their place in that list.
import { matchCustomer, type SpokenLine, type SpokenSale, type VoiceCustomer, type VoiceProduct } from "./parse";

export const PRESELECT_LIMIT = 300;

function normalise(text: string): string {
  return String(text ?? "")
    .toLowerCase()
    .normalize("NFD")
    .replace(/[^a-z0-9 ]+/g, " ")
    .replace(/ +/g, " ")
    .trim();
}

function letterPairs(text: string): Set<string> {
  const pairs = new Set<string>();
  for (const word of normalise(text).split(" ")) {
    for (let i = 0; i + 1 < word.length; i++) pairs.add(word.slice(i, i + 2));
  }
  return pairs;
}

/** The live products most like the spoken text by shared letter pairs, at most `limit`. */
export function preselectProducts<P extends VoiceProduct>(text: string, products: P[], limit = PRESELECT_LIMIT): P[] {
  const live = products.filter((p) => p.deleted_at == null);
  if (live.length <= limit) return live;
  const spoken = letterPairs(text);
  const scored = live.map((product, order) => {
    const pairs = letterPairs(product.name);
    let shared = 0;
    for (const p of pairs) if (spoken.has(p)) shared++;
    return { product, order, score: pairs.size ? shared / pairs.size : 0 };
  });
  scored.sort((a, b) => b.score - a.score || a.order - b.order);
  return scored.slice(0, limit).map((s) => s.product);
}

export interface VoiceListItem {
  name: string;
  units: string[];
}

export function voiceProductList(products: VoiceProduct[]): VoiceListItem[] {
  return products.map((p) => ({
    name: String(p.name ?? "").slice(0, 60),
    units: [p.base_unit, ...(p.units ?? []).map((u) => u.name)].filter((u) => typeof u === "string" && u !== ""),
  }));
}

export interface VoiceAnswer {
  lines?: unknown;
  customer?: unknown;
  unmatched?: unknown;
}

/** The assistant's answer in place of the device's parse, when it gave at least one usable line. */
export function mergeVoiceAnswer<P extends VoiceProduct, C extends VoiceCustomer>(parse: SpokenSale<P, C>, answer: VoiceAnswer, candidates: P[], customers: C[]): SpokenSale<P, C> {
  const lines: SpokenLine<P>[] = [];
  for (const raw of Array.isArray(answer?.lines) ? answer.lines : []) {
    const line = (raw ?? {}) as { index?: unknown; unit?: unknown; qty?: unknown; heard?: unknown };
    const product = typeof line.index === "number" && Number.isInteger(line.index) ? candidates[line.index] : undefined;
    if (!product || product.deleted_at != null) continue;
    // Held to what a typed line must be: a finite quantity above 0.
    const qty = Number(line.qty);
    if (typeof line.qty !== "number" || !Number.isFinite(qty) || qty <= 0) continue;
    const said = typeof line.unit === "string" ? line.unit.trim().toLowerCase() : "";
    const names = [product.base_unit, ...(product.units ?? []).map((u) => u.name)];
    const unitName = (said && names.find((n) => String(n ?? "").toLowerCase() === said)) || product.base_unit;
    const same = lines.find((l) => l.product === product && l.unitName === unitName);
    if (same) same.qty = Math.round((same.qty + qty) * 1000) / 1000;
    else lines.push({ product, unitName, qty, heard: typeof line.heard === "string" ? line.heard : "" });
  }
  if (!lines.length) return parse;
  const named = typeof answer.customer === "string" ? answer.customer : "";
  const unmatched = Array.isArray(answer.unmatched) ? answer.unmatched.filter((u): u is string => typeof u === "string" && u.trim() !== "") : [];
  return { lines, customer: parse.customer ?? (named ? matchCustomer(named, customers) : null), unmatched };
}
