// A variant group as the till offers it: one row in the picker, and the choices of its sheet.
import { formatAmount, formatMoney, roundQuantity } from "../money";
import { orderColours, orderSizes, splitVariantLabels } from "./labels";

export interface VariantProduct {
  id: string;
  name: string;
  track_stock?: boolean;
  variant?: { group: string; base: string; label: string } | null;
}

export type PickerRow<P extends VariantProduct> = { kind: "product"; product: P } | { kind: "group"; group: string; name: string; products: P[] };

/**
 * The picker's rows: products that share a variant group with another product of the list
 * become one row at the place of the first of them; a lone variant stays a plain row.
 */
export function variantPickerRows<P extends VariantProduct>(products: P[]): PickerRow<P>[] {
  const groups = new Map<string, P[]>();
  for (const p of products) {
    const g = p.variant?.group;
    if (g) groups.set(g, [...(groups.get(g) ?? []), p]);
  }
  const rows: PickerRow<P>[] = [];
  const placed = new Set<string>();
  for (const p of products) {
    const g = p.variant?.group;
    const members = g ? groups.get(g)! : undefined;
    if (!g || !members || members.length < 2) rows.push({ kind: "product", product: p });
    else if (!placed.has(g)) {
      placed.add(g);
      rows.push({ kind: "group", group: g, name: members[0].variant?.base || members[0].name, products: members });
    }
  }
  return rows;
}

export interface VariantChoice<P extends VariantProduct> {
  product: P;
  size: string;
  colour: string;
}

export interface VariantGroup<P extends VariantProduct> {
  name: string;
  choices: VariantChoice<P>[];
  sizes: string[];
  colours: string[];
}

export function describeVariantGroup<P extends VariantProduct>(products: P[]): VariantGroup<P> {
  const split = splitVariantLabels(products.map((p) => p.variant?.label ?? ""));
  const choices = products.map((product, i) => ({ product, ...split[i] }));
  return {
    name: products[0]?.variant?.base || products[0]?.name || "",
    choices,
    sizes: orderSizes(choices.map((c) => c.size)),
    colours: orderColours(choices.map((c) => c.colour)),
  };
}

const same = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

export function findChoice<P extends VariantProduct>(group: VariantGroup<P>, colour: string, size: string): VariantChoice<P> | undefined {
  return group.choices.find((c) => same(c.colour, colour) && same(c.size, size));
}

/** "250" when all cost the same, else "200 – 300": the lowest as money, the highest as a number. */
export function priceRangeText(prices: number[], currency?: string | null): string {
  if (!prices.length) return "";
  const low = Math.min(...prices);
  const high = Math.max(...prices);
  return low === high ? formatMoney(low, currency) : `${formatMoney(low, currency)} – ${formatAmount(high)}`;
}

type Levels = ReadonlyMap<string, number> | undefined;

/** Stock of one colour: none when a product of it does not count stock or none has it. */
export function colourStock<P extends VariantProduct>(group: VariantGroup<P>, colour: string, levels: Levels): number | null {
  const of = group.choices.filter((c) => same(c.colour, colour));
  if (!of.length || of.some((c) => !c.product.track_stock)) return null;
  let sum = 0;
  for (const c of of) sum = roundQuantity(sum + Math.max(levels?.get(c.product.id) ?? 0, 0));
  return sum;
}

/** What is left to sell of a product: stock less what the sale holds already; null when it is not counted. */
export function availableOf(product: VariantProduct, levels: Levels, inSale: Map<string, number>): number | null {
  if (!product.track_stock) return null;
  return Math.max(roundQuantity((levels?.get(product.id) ?? 0) - (inSale.get(product.id) ?? 0)), 0);
}

/** The sheet's first colour (one with something left, else the first) and size (only when there is one). */
export function initialChoice<P extends VariantProduct>(group: VariantGroup<P>, levels: Levels, inSale: Map<string, number>): SizeChoice {
  const left = (c: VariantChoice<P>) => availableOf(c.product, levels, inSale) !== 0;
  const colour = group.colours.find((col) => group.choices.some((c) => same(c.colour, col) && left(c))) ?? group.colours[0] ?? "";
  return { colour, size: group.sizes.length === 1 ? group.sizes[0] : "" };
}

export interface SizeChoice {
  colour: string;
  size: string;
}

/** The chosen product, when the colour and size chosen name one. */
export function selectedChoice<P extends VariantProduct>(group: VariantGroup<P>, chosen: SizeChoice): VariantChoice<P> | undefined {
  if (!group.sizes.length && !group.colours.length) return undefined;
  return findChoice(group, chosen.colour, chosen.size);
}

/** The quantity kept between 1 and what is left (no upper bound for products not counted). */
export function clampQuantity(qty: number, available: number | null): number {
  const upper = available === null ? Infinity : Math.max(available, 1);
  return Math.min(Math.max(1, Math.round(qty) || 1), upper);
}
