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
