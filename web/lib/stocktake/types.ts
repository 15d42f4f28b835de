import type { BaseFields } from "../../data/db";

export type StocktakeScope = { kind: "all" } | { kind: "category"; value: string } | { kind: "supplier"; value: string };
export type StocktakeStatus = "counting" | "approved" | "cancelled";

export interface ResultLine {
  product_id: string;
  name: string;
  expected: number;
  counted: number;
  cost: number;
}

export interface Stocktake extends BaseFields {
  name: string;
  scope: StocktakeScope;
  status: StocktakeStatus;
  started_at: number;
  result: ResultLine[] | null;
  approved_at: number | null;
  approved_by: string;
  note: string;
  created_by: string;
}

export interface StocktakeCount extends BaseFields {
  stocktake_id: string;
  product_id: string;
  qty: number;
  counted_at: number;
  created_by: string;
}

export type Uncounted = "leave" | "zero";

export interface ApproveOptions {
  uncounted: Uncounted;
  shortagesAsLoss: boolean;
  /** The log's summary from the name and the net value; the device's language when left out. */
  summary?: (name: string, net: number) => string;
}
