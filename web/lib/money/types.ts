// The shapes these functions read. They name only the fields used here, so any stored row
// (with more fields) can be passed as it is.

export interface Live {
  id: string;
  deleted_at?: number | null;
}

export interface SaleLine {
  product_id: string | null;
  name: string;
  unit: string;
  factor: number;
  qty: number;
  price: number;
  line_total: number;
  discount?: number;
  serials?: string[];
  warranty_until?: number;
}

export type SaleKind = "sale" | "quote" | "opening";
export type SaleStatus = "open" | "void" | "converted";

export interface SaleLike extends Live {
  kind: SaleKind | string;
  status: SaleStatus | string;
  customer_id?: string | null;
  items: SaleLine[];
  total: number;
  sold_at: number;
  due_date?: number | null;
  /** The sale-wide discount, when there is one. */
  discount?: number | null;
  /** The backend's mark of what its returns brought back beyond what it sold (`returnedPastSold`). */
  returned_over?: number | null;
}

export interface PaymentLike extends Live {
  direction: "in" | "out" | string;
  amount: number;
  customer_id?: string | null;
  supplier_id?: string | null;
  sale_id?: string | null;
  purchase_id?: string | null;
  layaway_id?: string | null;
  gift_card_id?: string | null;
}

export interface ReturnLike extends Live {
  sale_id: string;
  total: number;
  items: SaleLine[];
  returned_at?: number;
}

export interface PurchaseLike extends Live {
  supplier_id?: string | null;
  status: string;
  total: number;
}

export interface UnitChoice {
  name: string;
  factor: number;
  price: number;
  barcode: string;
}

export interface ProductLike extends Live {
  name?: string;
  barcode?: string;
  base_unit: string;
  sell_price: number;
  units?: UnitChoice[];
  level_prices?: Record<string, Record<string, unknown>>;
  track_stock?: boolean;
  low_stock_level?: number;
}

export interface MovementLike {
  product_id: string;
  qty: number;
  deleted_at?: number | null;
}

export interface CustomerLike {
  credit_limit?: number | null;
}
