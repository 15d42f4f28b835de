// The products that a checked price list becomes: the shop's own defaults for a new item.
import type { ProductFields } from "../products";

export interface ListRules {
  /** The business kind's default unit, in the current language. */
  unit: string;
  /** Stock module on and the kind counts new items. */
  counted: boolean;
  expiryOnNewItems: boolean;
}

export interface CheckedItem {
  name: string;
  price: number;
  category: string;
}

export function listProduct(item: CheckedItem, rules: ListRules): ProductFields {
  return {
    name: item.name.trim(),
    barcode: "",
    base_unit: rules.unit,
    sell_price: item.price,
    cost_price: 0,
    track_stock: rules.counted,
    low_stock_level: rules.counted ? 5 : 0,
    track_expiry: rules.expiryOnNewItems,
    units: [],
    category: item.category,
  };
}
