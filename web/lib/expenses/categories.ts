import { ownValue } from "../own";

// The kinds of money that leave the shop for things other than stock, in the order they are offered.
export const expenseCategories = ["rent", "transport", "airtime", "power", "wages", "supplies", "fees", "other"] as const;

export type ExpenseCategory = (typeof expenseCategories)[number];

const LABEL_KEYS: Record<ExpenseCategory, string> = {
  rent: "expRent",
  transport: "expTransport",
  airtime: "expAirtime",
  power: "expPower",
  wages: "expWages",
  supplies: "expSupplies",
  fees: "expFees",
  other: "expOther",
};

/** The label key of a category; anything stored outside the list reads as "Other". */
export function expenseCategoryLabel(category: string): string {
  return ownValue(LABEL_KEYS, category) ?? "expOther";
}
