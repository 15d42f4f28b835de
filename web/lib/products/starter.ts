// The starter catalogue's shapes and rules: common items per business kind, ticked and priced
// on the starter page. The lists themselves are in starter-lists.ts, loaded with that page.
import { industryPreset } from "../industries";

export interface StarterItem {
  name: string;
  name_sw: string;
  base_unit: string;
  base_unit_sw?: string;
  bulk?: { name: string; name_sw: string; factor: number };
  service?: boolean;
}

export interface StarterGroup {
  id: string;
  name: string;
  name_sw: string;
  items: StarterItem[];
}

/** The kinds whose starter list has items (the lists' own test keeps this equal to them). */
export const kindsWithStarterList: ReadonlySet<string> = new Set([
  "retail", "wholesale", "custom", "salon", "clothes", "electronics", "hardware", "chemist", "dental", "food", "bar", "water", "delivery", "market", "repairs", "services",
]);

export function hasStarterList(kind: string | null | undefined): boolean {
  return kindsWithStarterList.has(industryPreset(kind).id);
}

export type StarterLanguage = "sw" | "other";

export const starterName = (item: StarterItem, sw: boolean) => (sw ? item.name_sw : item.name);
export const starterUnit = (item: StarterItem, sw: boolean) => (sw ? (item.base_unit_sw ?? item.base_unit) : item.base_unit);
export const starterBulkUnit = (bulk: NonNullable<StarterItem["bulk"]>, sw: boolean) => (sw ? bulk.name_sw : bulk.name);
export const starterGroupName = (g: StarterGroup, sw: boolean) => (sw ? g.name_sw : g.name);
export const starterKey = (groupId: string, index: number) => `${groupId}:${index}`;

/** Names of the live products, as the starter page compares them. */
export function ownedNames(products: { name?: string; deleted_at?: number | null }[]): Set<string> {
  return new Set(products.filter((p) => p.deleted_at == null).map((p) => String(p.name ?? "").trim().toLowerCase()));
}

export const alreadyOwned = (owned: Set<string>, item: StarterItem, sw: boolean) => owned.has(starterName(item, sw).trim().toLowerCase());

/** The product a ticked starter item becomes, at the typed price. */
export function starterProduct(
  item: StarterItem,
  group: StarterGroup,
  price: number,
  opts: { sw: boolean; stockModule: boolean; expiryOnNewItems: boolean },
) {
  const counted = !item.service && opts.stockModule;
  return {
    name: starterName(item, opts.sw),
    barcode: "",
    base_unit: starterUnit(item, opts.sw),
    sell_price: price,
    cost_price: 0,
    low_stock_level: item.bulk ? Math.min(item.bulk.factor, 5) : 5,
    track_stock: counted,
    track_expiry: counted && opts.expiryOnNewItems,
    units: item.bulk ? [{ name: starterBulkUnit(item.bulk, opts.sw), factor: item.bulk.factor, price: price * item.bulk.factor, barcode: "" }] : [],
    category: starterGroupName(group, opts.sw),
  };
}
