// How a sale (quote, opening balance) becomes receipt lines, in the fixed order of a printed receipt.
import type { ReceiptLine } from "./receipt-line";
import { formatAmount, formatMoney, roundMoney } from "../lib/money";
import { formatDate, formatDateTime } from "../lib/i18n";
import { formatPhone } from "../lib/region/phone";
import { offersEtims } from "./tax-label";
import { moneyBackText, type ReceiptReturn } from "./money-back";

export type Translate = (key: string, vars?: Record<string, string | number>) => string;

export interface ReceiptSaleLine {
  name: string;
  qty: number;
  unit: string;
  price: number;
  line_total: number;
  discount?: number;
  serials?: string[];
  warranty_until?: number | null;
}

export interface ReceiptData {
  business: {
    name?: string;
    phone?: string;
    address?: string;
    kra_pin?: string;
    currency?: string;
    receipt_footer?: string;
    settings?: { country?: string } & Record<string, unknown>;
  };
  sale: {
    kind: string;
    number: string;
    sold_at: number;
    customer_name?: string | null;
    status: string;
    items: ReceiptSaleLine[];
    discount?: number;
    discount_reason?: string | null;
    subtotal?: number;
    vat_rate?: number;
    vat_amount?: number;
    total: number;
    notes?: string | null;
  };
  paid: number;
  outstanding: number;
  etims?: { cu_invoice_no?: string | null; verify_url?: string | null };
  /** The sale's live returns, oldest first (`receiptReturns`). */
  returns?: ReceiptReturn[];
}

/** What the sale comes to once its returns are taken off. */
export function netOfReturns(data: ReceiptData): number {
  let returned = 0;
  for (const r of data.returns ?? []) returned = roundMoney(returned + r.total);
  return roundMoney(Math.max(data.sale.total - returned, 0));
}

export function documentLabel(data: ReceiptData, t: Translate): string {
  if (data.sale.kind === "quote") return t("docQuote");
  if (data.sale.kind === "opening") return t("docOpening");
  return data.outstanding > 0 ? t("docInvoice") : t("docReceipt");
}

export function itemExtraLines(item: ReceiptSaleLine, t: Translate, language: string): string[] {
  const out: string[] = [];
  if (Array.isArray(item.serials) && item.serials.length > 0) out.push(t("serLine", { serials: item.serials.join(", ") }));
  if (item.warranty_until != null) out.push(t("serWarrantyUntil", { date: formatDate(item.warranty_until, language) }));
  return out;
}

/** The goods of a return as "1 pc Soda, 2 kg Sugar". */
export function returnedItemsText(ret: Pick<ReceiptReturn, "items">): string {
  return ret.items.map((l) => [formatAmount(l.qty), l.unit, l.name].filter(Boolean).join(" ")).join(", ");
}

export function buildReceiptLines(data: ReceiptData, t: Translate, language: string): ReceiptLine[] {
  const { business, sale } = data;
  const money = (x: number) => formatMoney(x, business.currency);
  const lines: ReceiptLine[] = [];

  lines.push({ left: business.name || t("appName"), bold: true, center: true });
  if (business.phone) lines.push({ left: formatPhone(business.phone, business.settings?.country), center: true });
  if (business.address) lines.push({ left: business.address, center: true });
  if (business.kra_pin) {
    const label = offersEtims(business.settings?.country) ? t("kraPin") : t("taxNumber");
    lines.push({ left: `${label}: ${business.kra_pin}`, center: true });
  }
  lines.push({ left: `${documentLabel(data, t)} ${sale.number}`, bold: true, gapBefore: true });
  lines.push({ left: formatDateTime(sale.sold_at, language) });
  if (sale.customer_name) lines.push({ left: `${t("customer")}: ${sale.customer_name}` });
  if (sale.status === "void") lines.push({ left: t("statusVoid"), bold: true });

  sale.items.forEach((item, i) => {
    lines.push({ left: item.name, gapBefore: i === 0 });
    const discount = item.discount ?? 0;
    const before = discount ? item.line_total + discount : item.line_total;
    lines.push({
      left: `  ${formatAmount(item.qty)} ${item.unit} \u00d7 ${formatAmount(item.price)}`,
      right: formatAmount(before),
    });
    if (discount > 0) lines.push({ left: `  ${t("discReceiptLine")}`, right: `-${formatAmount(discount)}` });
    for (const extra of itemExtraLines(item, t, language)) lines.push({ left: `  ${extra}` });
  });

  const saleDiscount = sale.discount ?? 0;
  if (saleDiscount > 0) {
    const reason = sale.discount_reason ? ` (${sale.discount_reason})` : "";
    lines.push({ left: `${t("discReceiptSale")}${reason}`, right: `-${money(saleDiscount)}`, gapBefore: true });
  }
  const gapForTotals = !(saleDiscount > 0);
  if ((sale.vat_amount ?? 0) > 0) {
    lines.push({ left: t("subtotal"), right: money(sale.subtotal ?? 0), gapBefore: gapForTotals });
    lines.push({ left: `${t("vat")} ${formatAmount(sale.vat_rate ?? 0)}%`, right: money(sale.vat_amount ?? 0) });
    lines.push({ left: t("total"), right: money(sale.total), bold: true });
  } else {
    lines.push({ left: t("total"), right: money(sale.total), bold: true, gapBefore: gapForTotals });
  }
  // Each return and how its money went back, then what the sale comes to: "Paid" below is what
  // was paid less what was given back, and reads against that figure, not the total.
  const returns = sale.kind === "quote" ? [] : (data.returns ?? []);
  returns.forEach((ret, i) => {
    lines.push({ left: t("rcptReturned", { date: formatDate(ret.returned_at, language) }), right: `-${money(ret.total)}`, gapBefore: i === 0 });
    const items = returnedItemsText(ret);
    if (items) lines.push({ left: `  ${items}` });
    for (const back of ret.back) lines.push({ left: `  ${moneyBackText(back, t, language)}`, right: money(back.amount) });
    if (ret.off_owed > 0) lines.push({ left: `  ${t("rcptOffOwed")}`, right: money(ret.off_owed) });
  });
  if (returns.length > 0) lines.push({ left: t("rcptAfterReturns"), right: money(netOfReturns(data)), bold: true });
  if (sale.kind !== "quote") {
    lines.push({ left: t("paid"), right: money(data.paid) });
    if (data.outstanding > 0) lines.push({ left: t("balanceDue"), right: money(data.outstanding), bold: true });
  }
  if (data.etims?.cu_invoice_no) {
    lines.push({ left: `${t("etimsCuNumber")}: ${data.etims.cu_invoice_no}`, gapBefore: true });
    if (data.etims.verify_url) lines.push({ left: data.etims.verify_url });
  }
  if (sale.notes) lines.push({ left: sale.notes, gapBefore: true });
  if (business.receipt_footer) lines.push({ left: business.receipt_footer, center: true, gapBefore: true });
  return lines;
}
