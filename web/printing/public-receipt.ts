// The public receipt behind a receipt link, loaded anonymously: the page that shows it starts
// nothing else of the shop, so this module needs only the backend's address and key.
import { supabasePublishableKey, supabaseUrl } from "../data/remote/config";
import { roundMoney } from "../lib/money";
import { offersEtims } from "./tax-label";

export interface PublicReceipt {
  business: { name: string; phone?: string | null; address?: string | null; kra_pin?: string | null; currency?: string | null; receipt_footer?: string | null; country?: string | null };
  sale: {
    number: string;
    kind: string;
    status: string;
    sold_at: number;
    customer_name?: string | null;
    items: Record<string, unknown>[] | null;
    subtotal?: number | null;
    vat_rate?: number | null;
    vat_amount?: number | null;
    total: number;
    discount?: number | null;
  };
  returned: number;
  paid_with_sale: number;
}

/** How long the public page waits for the backend before it shows its error. */
export const PUBLIC_RECEIPT_TIMEOUT_MS = 15_000;

export async function fetchPublicReceipt(token: string, timeoutMs = PUBLIC_RECEIPT_TIMEOUT_MS): Promise<PublicReceipt | null> {
  const res = await fetch(`${supabaseUrl()}/rest/v1/rpc/get_receipt`, {
    method: "POST",
    headers: { apikey: supabasePublishableKey(), "content-type": "application/json" },
    body: JSON.stringify({ p_token: token }),
    signal: AbortSignal.timeout(timeoutMs),
  });
  if (!res.ok) throw new Error(`Receipt request failed: ${res.status}`);
  return (await res.json()) as PublicReceipt | null;
}

export interface PublicReceiptFigures {
  currency: string;
  net: number;
  saleDiscount: number;
  paidAtSale: number;
  document: "docQuote" | "docReceipt" | "docInvoice";
  /** The key of the tax number's label, as on the paper receipt: by the shop's country. */
  taxLabel: "kraPin" | "taxNumber";
  /** An open sale (not a quote) shows what was paid, and a note when part was on credit. */
  showsPaid: boolean;
  onCredit: boolean;
}

export function publicReceiptFigures(r: PublicReceipt): PublicReceiptFigures {
  const { sale } = r;
  const net = roundMoney(Math.max(sale.total - (r.returned ?? 0), 0));
  const items = Array.isArray(sale.items) ? sale.items : [];
  const lineSum = items.reduce((s, l) => s + (Number(l.line_total) || 0), 0);
  const saleDiscount = sale.discount != null ? sale.discount : roundMoney(Math.max(lineSum - sale.total, 0));
  const paidAtSale = roundMoney(Math.min(r.paid_with_sale ?? 0, net));
  const document = sale.kind === "quote" ? "docQuote" : paidAtSale >= net ? "docReceipt" : "docInvoice";
  const showsPaid = sale.status === "open" && sale.kind === "sale";
  return {
    currency: r.business.currency || "KES",
    net,
    saleDiscount,
    paidAtSale,
    document,
    taxLabel: offersEtims(r.business.country ?? undefined) ? "kraPin" : "taxNumber",
    showsPaid,
    onCredit: showsPaid && paidAtSale < net,
  };
}
