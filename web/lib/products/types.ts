import type { BaseFields } from "../../data/db";
import type { UnitChoice } from "../money";

export type TaxCode = "" | "A" | "B" | "C" | "D" | "E";

/** A product as every screen reads it. Stock is never a field: it is the sum of movements. */
export interface Product extends BaseFields {
  name: string;
  barcode: string;
  base_unit: string;
  sell_price: number;
  cost_price: number;
  low_stock_level: number;
  track_stock: boolean;
  units: UnitChoice[];
  /** Price level id → unit name → price. */
  level_prices: Record<string, Record<string, number>>;
  track_expiry: boolean;
  tax_code: TaxCode | string;
  track_serial?: boolean;
  warranty_months?: number;
  category: string;
  variant?: { group: string; base: string; label: string };
  recipe?: { yield: number; other_cost: number; materials: unknown[] } | null;
}

/** What a caller may set on a product; the base fields are the writer's. */
export type ProductFields = Partial<Omit<Product, keyof BaseFields>>;
