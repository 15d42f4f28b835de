// A period's profit from the records the page has read so far.
import { profitReport, type FigureExpense, type FigureGiftCard, type FigureLayaway, type FigureMovement, type FigurePayment, type FigureProduct, type FigureReturn, type FigureSale, type ProfitReport } from "../insights";

export interface ProfitInputs {
  sales?: FigureSale[];
  returns?: FigureReturn[];
  products?: FigureProduct[];
  expenses?: FigureExpense[];
  movements?: FigureMovement[];
  layaways?: FigureLayaway[];
  payments?: FigurePayment[];
  giftCards?: FigureGiftCard[];
}

/**
 * The profit of [from, to), or undefined while a record it needs is still being read. Payments
 * count towards profit only when spent from a card given away free: without such a card none
 * is needed, and a start that reads every payment for the day's takings does not hold the
 * profit back until it has.
 */
export function periodProfit(from: number, to: number, inputs: ProfitInputs): ProfitReport | undefined {
  const { sales, returns, products, expenses, movements, layaways, payments, giftCards } = inputs;
  if (!sales || !returns || !products || !expenses || !movements || !layaways || !giftCards) return undefined;
  const freeCards = giftCards.some((g) => g.deleted_at == null && !g.sale_id);
  if (freeCards && !payments) return undefined;
  return profitReport(from, to, sales, returns, products, expenses, movements, layaways, { payments: freeCards ? payments : [], giftCards });
}
