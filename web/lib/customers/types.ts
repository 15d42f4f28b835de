import type { BaseFields } from "../../data/db";

export interface Customer extends BaseFields {
  name: string;
  phone: string;
  email: string;
  notes: string;
  /** Customer-field id → text, for the business's `customer_fields`. */
  custom: Record<string, string>;
  /** A price level's id, or empty for normal prices. */
  price_level: string;
  /** Null: no limit. */
  credit_limit: number | null;
}

/** What a form sends: a field left out (undefined) keeps what is stored. */
export interface CustomerInput {
  name: string;
  phone: string;
  notes: string;
  email?: string;
  custom?: Record<string, string>;
  price_level?: string;
  /** Null clears the limit. */
  credit_limit?: number | null;
}

export type TimelineKind = "sale" | "payment" | "refund" | "return";

export interface TimelineEntry {
  at: number;
  kind: TimelineKind;
  label: string;
  /** Positive raises the debt. */
  amount: number;
  /** The running balance after this entry. */
  balance: number;
}
