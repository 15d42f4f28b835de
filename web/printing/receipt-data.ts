// The receipt data of a saved sale, read from the current shop database.
import { currentDb } from "../data/db";
import { currentBusiness } from "../data/business";
import { customerBalances, returnedBySale, roundMoney } from "../lib/money";
import type { GiftCard, Payment, SaleReturn } from "../lib/selling";
import type { ReceiptData } from "./receipt-lines";
import { receiptReturns } from "./receipt-returns";

export async function loadReceiptData(saleId: string): Promise<ReceiptData | undefined> {
  const db = currentDb();
  const [business, sale] = await Promise.all([currentBusiness(), db.sales.get(saleId)]);
  if (!business || !sale) return undefined;
  const [sales, payments, returns, invoice] = await Promise.all([
    db.sales.toArray(),
    db.payments.toArray(),
    db.returns.toArray(),
    db.etims_invoices.where("sale_id").equals(saleId).first(),
  ]);
  const isQuote = sale.kind === "quote";
  const balances = customerBalances(sales as never, payments as never, returns as never);
  const outstanding = isQuote ? 0 : balances.outstanding.get(saleId) ?? 0;
  const netTotal = Math.max(sale.total - (returnedBySale(returns as never).get(saleId) ?? 0), 0);
  // A cancelled sale's payments were taken back when it was cancelled: it shows nothing as paid.
  const paid = isQuote || sale.status === "void" ? 0 : roundMoney(netTotal - outstanding);
  const etims =
    invoice && invoice.status === "sent" ? { cu_invoice_no: invoice.cu_invoice_no, verify_url: invoice.verify_url } : undefined;
  // The cards a refund went back on name the sale; their use-by day is the card's own.
  const cardIds = [...new Set((payments as Payment[]).filter((p) => p.sale_id === saleId && p.gift_card_id).map((p) => p.gift_card_id!))];
  const cards = (await db.gift_cards.bulkGet(cardIds)).filter((c): c is GiftCard => !!c);
  const saleReturns = isQuote ? [] : receiptReturns(saleId, returns as SaleReturn[], payments as Payment[], cards);
  return { business: business as ReceiptData["business"], sale: sale as unknown as ReceiptData["sale"], paid, outstanding, etims, returns: saleReturns };
}
