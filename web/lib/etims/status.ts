// What the shop sees of a sale's tax invoice, the tax types and the tax PIN check.

export const TAX_TYPES = ["A", "B", "C", "D", "E"] as const;
export type TaxType = (typeof TAX_TYPES)[number];

export const taxLabelKey = (type: TaxType) => `tax${type}`;

/** A KRA PIN: a letter, nine digits and a letter, however it was typed. */
export function validKraPin(pin: string | null | undefined): boolean {
  return /^[A-Z][0-9]{9}[A-Z]$/.test(String(pin ?? "").trim().toUpperCase());
}

export interface EtimsInvoice {
  status?: string | null;
  cu_invoice_no?: string | null;
  verify_url?: string | null;
  error?: string | null;
}

export type SaleEtimsState =
  | { kind: "sent"; cu_invoice_no: string; verify_url: string }
  | { kind: "failed"; error: string }
  | { kind: "not_configured" }
  | { kind: "gave_up" }
  | { kind: "cancelled" }
  | { kind: "waiting" };

/**
 * A sale's invoice state: its result row when there is one; otherwise given up when the queue
 * dropped it after its last try, else waiting. A cancelled sale is never sent: unless it went
 * before the cancelling, it will not be.
 */
export function saleEtimsState(invoice: EtimsInvoice | undefined, gaveUp: boolean, cancelled = false): SaleEtimsState {
  if (invoice?.status === "sent") return { kind: "sent", cu_invoice_no: String(invoice.cu_invoice_no ?? ""), verify_url: String(invoice.verify_url ?? "") };
  if (cancelled) return { kind: "cancelled" };
  if (invoice?.status === "failed") return { kind: "failed", error: String(invoice.error ?? "") };
  if (invoice?.status === "not_configured") return { kind: "not_configured" };
  return gaveUp ? { kind: "gave_up" } : { kind: "waiting" };
}

/** The status line's text after "eTIMS", in the device's language. */
export function etimsStateText(state: SaleEtimsState, t: (key: string, vars?: Record<string, string>) => string): string {
  switch (state.kind) {
    case "sent":
      return `${t("etimsCuNumber")}: ${state.cu_invoice_no}`;
    case "failed":
      return t("etimsFailed", { error: state.error === "missing_kra_pin" ? t("etimsMissingPin") : state.error });
    case "not_configured":
      return t("etimsNotSent");
    case "gave_up":
      return t("etimsGaveUp");
    case "cancelled":
      return t("etimsCancelled");
    default:
      return t("etimsWaiting");
  }
}
