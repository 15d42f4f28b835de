import type { BaseFields } from "../../data/db";

export interface Supplier extends BaseFields {
  name: string;
  phone: string;
  notes: string;
}

export interface SupplierFields {
  name: string;
  phone?: string;
  notes?: string;
}

/** One line of a purchase: `qty` of `unit` (each `factor` base units) at `cost` each. */
export interface PurchaseLine {
  product_id: string | null;
  name: string;
  unit: string;
  factor: number;
  qty: number;
  cost: number;
  line_total: number;
  expires_at?: number | null;
  batch?: string;
}

export interface Purchase extends BaseFields {
  supplier_id: string | null;
  supplier_name: string;
  reference: string;
  items: PurchaseLine[];
  total: number;
  notes: string;
  status: "open" | "void";
  purchased_at: number;
  created_by: string;
}

export interface PurchaseInput {
  supplier_id: string | null;
  supplier_name: string;
  reference: string;
  items: PurchaseLine[];
  notes: string;
  /** What was paid now; cut to the total, and 0 or less writes no payment. */
  paid: number;
  method: string;
}

/** How a cancellation ended: done now, or found already done (on another phone, maybe). */
export type VoidOutcome = "cancelled" | "already_cancelled" | "missing";
