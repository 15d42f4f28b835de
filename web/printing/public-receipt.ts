// The public receipt behind a receipt link, loaded anonymously: the page that shows it starts
// nothing else of the shop, so this module needs only the backend's address and key.
import { supabasePublishableKey, supabaseUrl } from "../data/remote/config";

export interface PublicReceipt {
  business: { name: string; phone?: string | null; address?: string | null; kra_pin?: string | null; currency?: string | null; receipt_footer?: string | null };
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
