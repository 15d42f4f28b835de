// The public receipt behind a receipt link, loaded anonymously: the page that shows it starts
// nothing else of the shop, so this module needs only the backend's address and key.
import { supabasePublishableKey, supabaseUrl } from "../data/remote/config";
import { roundMoney } from "../lib/money";
import { offersEtims } from "./tax-label";
import type { ReceiptReturn } from "./money-back";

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
    /** On a customer's account: the customer pays the account, so later payments are not here. */
    has_customer?: boolean;
  };
  returned: number;
  /** Paid by the moment of the sale. */
  paid_with_sale: number;
  /** Paid on the sale afterwards, oldest first (a walk-in sale's debt). */
  paid_later?: { amount: number; paid_at: number; method?: string }[];
  /** The live returns, oldest first, with how their money went back. */
  returns?: PublicReturn[];
}

export interface PublicReturn {
  returned_at: number;
  items: { name: string; qty: number; unit: string }[] | null;
  total: number;
  refund: number | null;
  refund_method: string | null;
  /** A gift card shows only the end of its code: the code is what spends it. */
  back: { method: string; amount: number; code_end?: string | null; expires_at?: number | null }[] | null;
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
  /** What was paid by the moment of the sale, as it was then. */
  paidAtSale: number;
  /** Each later payment with its day. */
  paidLater: { amount: number; paid_at: number }[];
  /** Paid in all, less what returns gave back. */
  paid: number;
  returns: ReceiptReturn[];
  document: "docQuote" | "docReceipt" | "docInvoice";
  /** The key of the tax number's label, as on the paper receipt: by the shop's country. */
  taxLabel: "kraPin" | "taxNumber";
  /** An open sale (not a quote) shows what was paid, and what is still owed or a note of credit. */
  showsPaid: boolean;
  /** A walk-in sale's debt, which the link knows whole. */
  owed: number;
  /** Part of a customer's sale was on credit: their account, not this link, says what is left. */
  onCredit: boolean;
}

const finite = (x: unknown) => (typeof x === "number" && Number.isFinite(x) ? x : Number(x) || 0);

/** A return as the receipt lines tell it; a refund whose payments are not all known is told by the return's own method. */
function publicReturn(r: PublicReturn, i: number): ReceiptReturn {
  const refund = roundMoney(Math.max(finite(r.refund), 0));
  const paid = (Array.isArray(r.back) ? r.back : []).map((b) => ({
    method: String(b.method ?? ""),
    amount: roundMoney(finite(b.amount)),
    ...(b.method === "gift_card" ? { code: `…${b.code_end ?? ""}`, expires_at: b.expires_at ?? null } : {}),
  }));
  const sum = roundMoney(paid.reduce((s, b) => s + b.amount, 0));
  const back = sum === refund ? paid : refund > 0 ? [{ method: r.refund_method || "cash", amount: refund }] : [];
  return {
    id: String(i),
    returned_at: finite(r.returned_at),
    items: (Array.isArray(r.items) ? r.items : []).map((l) => ({ name: String(l.name ?? ""), qty: finite(l.qty), unit: String(l.unit ?? "") })),
    total: roundMoney(finite(r.total)),
    back,
    off_owed: roundMoney(Math.max(finite(r.total) - refund, 0)),
  };
}

export function publicReceiptFigures(r: PublicReceipt): PublicReceiptFigures {
  const { sale } = r;
  const net = roundMoney(Math.max(sale.total - (r.returned ?? 0), 0));
  const items = Array.isArray(sale.items) ? sale.items : [];
  const lineSum = items.reduce((s, l) => s + (Number(l.line_total) || 0), 0);
  const saleDiscount = sale.discount != null ? sale.discount : roundMoney(Math.max(lineSum - sale.total, 0));
  const paidAtSale = roundMoney(r.paid_with_sale ?? 0);
  const paidLater = (Array.isArray(r.paid_later) ? r.paid_later : []).map((p) => ({ amount: roundMoney(finite(p.amount)), paid_at: finite(p.paid_at) }));
  const returns = (Array.isArray(r.returns) ? r.returns : []).map(publicReturn);
  let paid = paidAtSale;
  for (const p of paidLater) paid = roundMoney(paid + p.amount);
  for (const ret of returns) for (const b of ret.back) paid = roundMoney(paid - b.amount);
  const settled = paid >= net;
  const document = sale.kind === "quote" ? "docQuote" : settled ? "docReceipt" : "docInvoice";
  const showsPaid = sale.status === "open" && sale.kind === "sale";
  const walkIn = sale.has_customer !== true;
  return {
    currency: r.business.currency || "KES",
    net,
    saleDiscount,
    paidAtSale,
    paidLater,
    paid,
    returns,
    document,
    taxLabel: offersEtims(r.business.country ?? undefined) ? "kraPin" : "taxNumber",
    showsPaid,
    owed: showsPaid && walkIn ? roundMoney(Math.max(net - paid, 0)) : 0,
    onCredit: showsPaid && !walkIn && !settled,
  };
}
