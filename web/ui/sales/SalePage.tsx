// The sale page: the receipt card, the sale's payments and what can be done next. Everything is
// read through the shared live lists, so a return or payment pulled from another phone shows at
// once and the return sheet counts it before offering more.
import { useMemo, useState } from "react";
import {
  useBusiness,
  useCancelledPayments,
  useCustomers,
  useEtimsInvoices,
  useGiftCards,
  usePayments,
  useReturns,
  useRole,
  useSales,
  useUndoneReturns,
} from "../../data/live";
import { useBalances } from "../../lib/figures";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, returnedPastSold, salePaymentState, type ReturnLike } from "../../lib/money";
import { sellingErrorKey } from "../../lib/sales";
import { cardRooms, refundPaymentsOf, undoReturn, voidSale, type GiftCard } from "../../lib/selling";
import type { Payment, Sale, SaleReturn } from "../../lib/selling/types";
import { documentLabel, type ReceiptData } from "../../printing/receipt-lines";
import { receiptReturns } from "../../printing/receipt-returns";
import { ConfirmSheet, EmptyState, PageSkeleton, RowList, toast } from "../kit";
import { PageHeader } from "../page-header";
import { PaymentRow } from "../customers/PaymentRow";
import { EtimsSaleLine } from "../etims/EtimsSaleLine";
import { ReturnSheet } from "./ReturnSheet";
import { SaleActions } from "./SaleActions";
import { SaleCard } from "./SaleCard";
import { SerialsTwiceNotice } from "./SerialsTwiceNotice";
import "./sales.css";

const byTimeDesc = (field: "paid_at" | "returned_at") => (a: Record<string, unknown>, b: Record<string, unknown>) => Number(b[field]) - Number(a[field]);

export function SalePage({ id, send }: { id: string; send: boolean }) {
  const t = useT();
  const sales = useSales() as Sale[] | undefined;
  const business = useBusiness();
  const balances = useBalances();
  const returns = useReturns() as SaleReturn[] | undefined;
  const undone = useUndoneReturns() as SaleReturn[] | undefined;
  const payments = usePayments() as Payment[] | undefined;
  const cancelled = useCancelledPayments() as Payment[] | undefined;
  const customers = useCustomers() as { id: string; phone?: string }[] | undefined;
  const giftCards = useGiftCards() as GiftCard[] | undefined;
  const role = useRole();
  const invoice = useEtimsInvoices()?.get(id);
  const [returning, setReturning] = useState(false);
  const [cancelling, setCancelling] = useState(false);
  const [undoing, setUndoing] = useState<SaleReturn | null>(null);

  const sale = useMemo(() => sales?.find((s) => s.id === id), [sales, id]);
  const saleReturns = useMemo(() => (returns ? returns.filter((r) => r.sale_id === id) : undefined), [returns, id]);
  const shownReturns = useMemo(
    () => (saleReturns && undone ? [...saleReturns, ...undone.filter((r) => r.sale_id === id)].sort(byTimeDesc("returned_at") as never) : []),
    [saleReturns, undone, id],
  );
  const backs = useMemo(() => (saleReturns && payments && giftCards ? receiptReturns(id, saleReturns, payments, giftCards) : []), [saleReturns, payments, giftCards, id]);
  // The money in for the sale, and what its returns gave back (a customer's refund names the
  // customer, not the sale).
  const salePayments = useMemo(() => {
    if (!payments || !cancelled) return [];
    const refunds = new Set((saleReturns ?? []).flatMap((r) => refundPaymentsOf(r, payments)));
    return [...payments, ...cancelled]
      .filter((p) => (p.sale_id === id && p.direction === "in") || refunds.has(p))
      .sort(byTimeDesc("paid_at") as never);
  }, [payments, cancelled, saleReturns, id]);
  const cards = useMemo(() => (payments && giftCards ? cardRooms(id, payments, giftCards) : []), [payments, giftCards, id]);

  if (sales === undefined || business === undefined || !balances || !returns) return <PageSkeleton />;
  if (!sale || !business)
    return (
      <section className="page sale-page">
        <PageHeader title={t("navSales")} back="/sales" />
        <EmptyState title={t("notFound")} />
      </section>
    );

  const state = salePaymentState(balances, returns as ReturnLike[])(sale);
  const quote = sale.kind === "quote";
  const etims = invoice?.status === "sent" ? { cu_invoice_no: invoice.cu_invoice_no, verify_url: invoice.verify_url } : undefined;
  const data: ReceiptData = {
    business: business as ReceiptData["business"],
    sale: sale as unknown as ReceiptData["sale"],
    paid: state.paid,
    outstanding: state.outstanding,
    etims,
    returns: quote ? [] : backs,
  };
  const owner = role === "owner";
  const money = (x: number) => formatMoney(x, business.currency);
  const phone = sale.customer_id ? (customers?.find((c) => c.id === sale.customer_id)?.phone ?? "") : "";
  const overReturned = returnedPastSold(sale, returns as ReturnLike[]);

  return (
    <section className="page sale-page" data-page="sale" data-status={sale.status}>
      <PageHeader
        title={
          <>
            {documentLabel(data, t)} <span className="doc-number">{sale.number}</span>
          </>
        }
        back="/sales"
      />
      {overReturned > 0 ? (
        <p className="notice tone-critical sale-over-returned no-print" role="status">
          {t("saleOverReturned", { amount: money(overReturned) })}
        </p>
      ) : null}
      <SerialsTwiceNotice sale={sale as never} sales={sales as never} returns={returns as never} />
      <SaleCard data={data} sale={sale} state={state} returns={shownReturns} onUndo={owner ? setUndoing : undefined} />
      <EtimsSaleLine sale={sale} />

      {sale.kind === "sale" && salePayments.length > 0 ? (
        <section className="sale-payments no-print" aria-labelledby="sale-payments-title">
          <h2 id="sale-payments-title">{t("payListTitle")}</h2>
          <RowList label={t("payListTitle")}>
            {salePayments.map((p) =>
              p.direction === "out" ? (
                <PaymentRow key={p.id} payment={p} title={t("stmtRefund")} money={money} mayFix={false} />
              ) : (
                <PaymentRow key={p.id} payment={p} title={t("payment")} money={money} mayFix={owner && sale.status === "open"} sign="" />
              ),
            )}
          </RowList>
        </section>
      ) : null}

      <SaleActions sale={sale} data={data} state={state} owner={owner} phone={phone} send={send} onReturn={() => setReturning(true)} onCancel={() => setCancelling(true)} />

      {owner && saleReturns ? <ReturnSheet sale={sale} returns={saleReturns} state={state} cards={cards} currency={business.currency} cardMonths={business.settings?.gift_card_months} open={returning} onOpenChange={setReturning} /> : null}
      <ConfirmSheet
        open={cancelling}
        onOpenChange={setCancelling}
        title={t(quote ? "cancelQuote" : "cancelSale")}
        body={t(quote ? "cancelQuoteBody" : "cancelSaleBody")}
        confirmLabel={t(quote ? "cancelQuote" : "cancelSale")}
        onConfirm={async () => {
          try {
            await voidSale(sale.id);
            toast.success(t("saved"));
          } catch (e) {
            const { key, vars } = sellingErrorKey(e);
            toast.error(t(key, vars));
          }
        }}
      />
      <ConfirmSheet
        open={undoing !== null}
        onOpenChange={(o) => !o && setUndoing(null)}
        title={t("retUndo")}
        body={t("retUndoBody")}
        confirmLabel={t("retUndo")}
        onConfirm={async () => {
          if (!undoing) return;
          try {
            await undoReturn(undoing.id);
            toast.success(t("retUndone"));
          } catch (e) {
            const { key, vars } = sellingErrorKey(e);
            toast.error(t(key, vars));
          }
        }}
      />
    </section>
  );
}
