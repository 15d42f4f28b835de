// The live records the report screens read, as the figure functions take them.
import {
  useBusiness,
  useCashUps,
  useCustomers,
  useExpenses,
  useGiftCards,
  useLayaways,
  useMovements,
  usePayments,
  useProducts,
  usePurchases,
  useReturns,
  useSales,
  useStockLevels,
  usePeriodRows,
} from "../../data/live";
import { useBalances } from "../../lib/figures";
import type { CashUpRecord, FigureExpense, FigureGiftCard, FigureLayaway, FigureMovement, FigurePayment, FigureProduct, FigurePurchase, FigureReturn, FigureSale } from "../../lib/insights";
import type { ProductLike } from "../../lib/money";

export const useFigureSales = () => useSales() as unknown as FigureSale[] | undefined;
export const useFigurePayments = () => usePayments() as unknown as (FigurePayment & { created_by: string })[] | undefined;
export const useFigureExpenses = () => useExpenses() as unknown as (FigureExpense & { method: string; created_by: string })[] | undefined;
export const useFigureReturns = () => useReturns() as unknown as FigureReturn[] | undefined;
export const useFigureProducts = () => useProducts() as unknown as (FigureProduct & ProductLike)[] | undefined;
export const useFigureMovements = () => useMovements() as unknown as FigureMovement[] | undefined;
export const useFigureLayaways = () => useLayaways() as unknown as (FigureLayaway & { id: string })[] | undefined;
export const useFigureGiftCards = () => useGiftCards() as unknown as FigureGiftCard[] | undefined;
export const useFigurePurchases = () => usePurchases() as unknown as FigurePurchase[] | undefined;
export const useFigureCashUps = () => useCashUps() as unknown as CashUpRecord[] | undefined;
export { useBalances, useBusiness, useCustomers, useStockLevels };

/**
 * The history a period's figures are worked out from: each table's whole live list once it has
 * been read (a change of period then costs no read), and until then the period's own records:
 * the sales read by their date, today's payments, returns and movements as the device kept them
 * (web/data/live.ts). A fresh start shows today's figures without waiting for a year's records.
 * `until` is the end of what is read: Infinity for a period that runs to the present.
 */
export function usePeriodHistory(from: number, until: number) {
  const allSales = useFigureSales();
  const allReturns = useFigureReturns();
  const allMovements = useFigureMovements();
  const allPayments = useFigurePayments();
  const sales = usePeriodRows("sales", from, until, allSales === undefined) as FigureSale[] | undefined;
  const returns = usePeriodRows("returns", from, until, allReturns === undefined) as FigureReturn[] | undefined;
  const movements = usePeriodRows("stock_movements", from, until, allMovements === undefined) as FigureMovement[] | undefined;
  const payments = usePeriodRows("payments", from, until, allPayments === undefined) as (FigurePayment & { created_by: string })[] | undefined;
  return {
    sales: allSales ?? sales,
    returns: allReturns ?? returns,
    movements: allMovements ?? movements,
    payments: allPayments ?? payments,
  };
}
