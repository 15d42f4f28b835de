import type { BaseFields } from "../../data/db";
import type { SaleLine } from "../money";

export type { SaleLine };

export interface Sale extends BaseFields {
  kind: "sale" | "quote" | "opening";
  number: string;
  customer_id: string | null;
  customer_name: string;
  items: SaleLine[];
  subtotal: number;
  vat_rate: number;
  vat_amount: number;
  total: number;
  due_date: number | null;
  notes: string;
  status: "open" | "void" | "converted";
  converted_sale_id: string | null;
  sold_at: number;
  created_by: string;
  receipt_token: string;
  served_by?: string;
  served_by_id?: string | null;
  discount?: number | null;
  discount_reason?: string | null;
  layaway_id?: string;
  /**
   * Kept by the backend, never written here: what the sale's live returns brought back beyond
   * what it sold, once returns of several devices met there. Read where the returns are not.
   */
  returned_over?: number | null;
  /**
   * Kept by the backend, never written here: the serial numbers of this sale that another
   * standing sale also sold, once the sales of several devices met there.
   */
  serials_twice?: string[] | null;
}

export type PaymentMethod = "cash" | "mpesa" | "bank" | "gift_card";

export interface Payment extends BaseFields {
  direction: "in" | "out";
  customer_id: string | null;
  supplier_id: string | null;
  sale_id: string | null;
  purchase_id: string | null;
  amount: number;
  method: PaymentMethod | string;
  reference: string;
  note: string;
  paid_at: number;
  created_by: string;
  layaway_id?: string | null;
  gift_card_id?: string | null;
}

export interface StockMovement extends BaseFields {
  expires_at: number | null;
  batch: string;
  product_id: string;
  qty: number;
  reason: string;
  ref_id: string;
  note: string;
  moved_at: number;
  created_by: string;
}

export interface SaleReturn extends BaseFields {
  sale_id: string;
  customer_id: string | null;
  sale_number: string;
  items: SaleLine[];
  total: number;
  refund: number;
  refund_method: string | null;
  note: string;
  returned_at: number;
  created_by: string;
}

export interface Delivery extends BaseFields {
  sale_id: string;
  sale_number: string;
  customer_id: string | null;
  customer_name: string;
  phone: string;
  place: string;
  rider: string;
  status: "pending" | "out" | "delivered" | "failed";
  due_at: number | null;
  delivered_at: number | null;
  summary: string;
  containers_out: number;
  containers_in: number;
  note: string;
  created_by: string;
}

export interface PaymentEntry {
  amount: number;
  method: string;
  reference?: string;
  note?: string;
}

export interface PaymentLink {
  direction: "in" | "out";
  customer_id?: string | null;
  supplier_id?: string | null;
  sale_id?: string | null;
  purchase_id?: string | null;
}
