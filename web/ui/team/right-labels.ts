// The words for each helper's right: its label and its hint, on the Helpers screen and wherever
// a right is named to the owner.
import type { Right } from "../../data/rights";

export const RIGHT_LABEL: Record<Right, [string, string]> = {
  credit: ["rightCredit", "rightCreditHint"],
  prices: ["rightPrices", "rightPricesHint"],
  expenses: ["rightExpenses", "rightExpensesHint"],
  products: ["rightProducts", "rightProductsHint"],
};
