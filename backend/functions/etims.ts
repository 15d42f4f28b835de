// eTIMS tax invoices: whether this backend is connected to an invoicing provider, and submitting
// one sale to it. The provider is reached only at the address of a setting, with its key from
// a setting; neither is ever logged or answered. The outcome is written into the business's
// `etims_invoices` (one row per sale, by an id made from the business and the sale), which its
// devices pull. A sale already sent is never submitted again, and every submission carries the
// sale as its idempotency key, so a provider that accepted but answered too late does not issue
// a second invoice when the device tries again.

type Env = Record<string, string>;

const DEFAULT_TIMEOUT_MS = 15_000;
const MAX_ERROR = 200;

interface SaleRow {
  id: string;
  number: string | null;
  kind: string | null;
  status: string | null;
  deleted_at: number | string | null;
  items: { product_id?: string | null; name?: string; qty?: number; price?: number; line_total?: number; discount?: number }[] | null;
  total: number | string | null;
  sold_at: number | string | null;
  customer_name: string | null;
}

interface BusinessRow {
  name: string | null;
  kra_pin: string | null;
  vat_enabled: boolean | null;
  settings: { etims_default_tax?: string } | null;
}

/** Whether the caller's user is a guest, as the auth service knows it now (a guest who has just
 * become an account still carries a token saying guest until it is refreshed). */
async function isGuest(env: Env, authorization: string): Promise<boolean | null> {
  const res = await fetch(`${env.SUPABASE_URL}/auth/v1/user`, { headers: { apikey: env.SUPABASE_ANON_KEY, authorization } });
  const user = (await res.json().catch(() => null)) as { is_anonymous?: unknown } | null;
  if (!res.ok || !user) return null;
  return user.is_anonymous === true;
}

function answer(status: number, body: unknown): Response {
  return Response.json(body, { status });
}

const TAX_TYPES = new Set(["A", "B", "C", "D", "E"]);
const validPin = (pin: unknown) => /^[A-Z][0-9]{9}[A-Z]$/.test(String(pin ?? "").trim().toUpperCase());

/** A read through the REST interface, as the caller (their row-level security) or as the service. */
async function select<T>(env: Env, authorization: string | null, path: string): Promise<{ ok: boolean; status: number; rows: T[] }> {
  const key = authorization ? env.SUPABASE_ANON_KEY : env.SUPABASE_SERVICE_ROLE_KEY;
  const res = await fetch(`${env.SUPABASE_URL}/rest/v1/${path}`, { headers: { apikey: key, authorization: authorization ?? `Bearer ${key}` } });
  const data: unknown = await res.json().catch(() => null);
  return { ok: res.ok, status: res.status, rows: Array.isArray(data) ? (data as T[]) : [] };
}

async function invoiceId(businessId: string, saleId: string): Promise<string> {
  const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", new TextEncoder().encode(`etims:${businessId}:${saleId}`)));
  const hex = [...hash.slice(0, 16)].map((b) => b.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20, 32)}`;
}

async function writeInvoice(env: Env, businessId: string, saleId: string, fields: { status: string; cu_invoice_no?: string; verify_url?: string; error?: string }): Promise<boolean> {
  const now = Date.now();
  const row = { id: await invoiceId(businessId, saleId), business_id: businessId, sale_id: saleId, created_at: now, updated_at: now, deleted_at: null, cu_invoice_no: "", verify_url: "", error: "", ...fields };
  const key = env.SUPABASE_SERVICE_ROLE_KEY;
  const res = await fetch(`${env.SUPABASE_URL}/rest/v1/etims_invoices?on_conflict=business_id,id`, {
    method: "POST",
    headers: { apikey: key, authorization: `Bearer ${key}`, "content-type": "application/json", prefer: "resolution=merge-duplicates,return=minimal" },
    body: JSON.stringify([row]),
  });
  await res.arrayBuffer().catch(() => null);
  return res.ok;
}

const text = (v: unknown, max = MAX_ERROR) => (typeof v === "string" ? v.slice(0, max) : "");

type Delivery = { kind: "sent"; cu_invoice_no: string; verify_url: string } | { kind: "refused"; error: string } | { kind: "unavailable" };

async function submitToProvider(env: Env, body: unknown, idempotencyKey: string): Promise<Delivery> {
  const headers: Record<string, string> = { "content-type": "application/json", "idempotency-key": idempotencyKey };
  if (env.ETIMS_PROVIDER_KEY) headers.authorization = `Bearer ${env.ETIMS_PROVIDER_KEY}`;
  const timeout = Number(env.ETIMS_PROVIDER_TIMEOUT_MS) > 0 ? Number(env.ETIMS_PROVIDER_TIMEOUT_MS) : DEFAULT_TIMEOUT_MS;
  try {
    const res = await fetch(env.ETIMS_PROVIDER, { method: "POST", headers, body: JSON.stringify(body), signal: AbortSignal.timeout(timeout) });
    const data = (await res.json().catch(() => null)) as Record<string, unknown> | null;
    if (res.ok && data && text(data.cu_invoice_no)) return { kind: "sent", cu_invoice_no: text(data.cu_invoice_no), verify_url: text(data.verify_url, 500) };
    // A refusal names what is wrong with the invoice; trying again would be refused again.
    if (res.status >= 400 && res.status < 500 && res.status !== 401 && res.status !== 403 && res.status !== 429) return { kind: "refused", error: text(data?.error) || "refused" };
    return { kind: "unavailable" };
  } catch {
    return { kind: "unavailable" };
  }
}

async function submit(env: Env, authorization: string, body: Record<string, unknown>): Promise<Response> {
  const { business_id: businessId, sale_id: saleId } = body;
  if (typeof businessId !== "string" || !businessId || businessId.length > 100 || typeof saleId !== "string" || !saleId || saleId.length > 100) return answer(400, { error: "bad_request" });
  const b = encodeURIComponent(businessId);
  const s = encodeURIComponent(saleId);
  // Read as the caller: someone who is not a member of the business sees no sale there.
  const sales = await select<SaleRow>(env, authorization, `sales?select=id,number,kind,status,deleted_at,items,total,sold_at,customer_name&business_id=eq.${b}&id=eq.${s}`);
  if (!sales.ok) return answer(sales.status === 401 ? 401 : 502, { error: sales.status === 401 ? "unauthorized" : "server_error" });
  const sale = sales.rows[0];
  // Not a member, or not pushed yet: the same answer, and the device tries again later.
  if (!sale) return answer(404, { error: "not_found" });
  if (sale.kind !== "sale") return answer(400, { error: "not_a_sale" });
  // A sale cancelled or deleted after the device queued it is no sale to report.
  if (sale.status !== "open" || sale.deleted_at != null) return answer(409, { error: "not_open" });

  const existing = await select<{ status: string }>(env, null, `etims_invoices?select=status&business_id=eq.${b}&sale_id=eq.${s}&deleted_at=is.null`);
  if (!existing.ok) return answer(502, { error: "server_error" });
  if (existing.rows.some((r) => r.status === "sent")) return answer(200, { status: "sent" });

  if (!env.ETIMS_PROVIDER) {
    if (!(await writeInvoice(env, businessId, saleId, { status: "not_configured" }))) return answer(502, { error: "server_error" });
    return answer(200, { status: "not_configured" });
  }
  // The caller's membership is shown by the sale it may read; the business row itself is read
  // as the service, since the table shows a helper a changed row only once its rights are judged by it.
  const business = (await select<BusinessRow>(env, null, `businesses?select=name,kra_pin,vat_enabled,settings&id=eq.${b}`)).rows[0];
  if (!business || !validPin(business.kra_pin)) {
    if (!(await writeInvoice(env, businessId, saleId, { status: "failed", error: "missing_kra_pin" }))) return answer(502, { error: "server_error" });
    return answer(200, { status: "failed" });
  }

  const items = Array.isArray(sale.items) ? sale.items : [];
  const productIds = [...new Set(items.map((i) => i.product_id).filter((id): id is string => typeof id === "string" && /^[A-Za-z0-9-]{1,100}$/.test(id)))];
  const taxOf = new Map<string, string>();
  if (productIds.length) {
    const products = await select<{ id: string; tax_code: string | null }>(env, authorization, `products?select=id,tax_code&business_id=eq.${b}&id=in.(${productIds.join(",")})`);
    for (const p of products.rows) if (p.tax_code && TAX_TYPES.has(p.tax_code)) taxOf.set(p.id, p.tax_code);
  }
  const stored = business.settings?.etims_default_tax;
  const fallback = stored && TAX_TYPES.has(stored) ? stored : business.vat_enabled ? "B" : "D";
  const invoice = {
    seller_pin: String(business.kra_pin).trim().toUpperCase(),
    seller_name: business.name ?? "",
    invoice_number: sale.number ?? "",
    sold_at: Number(sale.sold_at) || null,
    customer_name: sale.customer_name ?? "",
    total: Number(sale.total) || 0,
    items: items.map((i) => ({
      name: String(i.name ?? ""),
      qty: Number(i.qty) || 0,
      price: Number(i.price) || 0,
      discount: Number(i.discount) || 0,
      total: Number(i.line_total) || 0,
      tax_type: (i.product_id && taxOf.get(i.product_id)) || fallback,
    })),
  };
  const delivered = await submitToProvider(env, invoice, `${businessId}:${saleId}`);
  if (delivered.kind === "unavailable") return answer(502, { error: "provider_unavailable" });
  const fields = delivered.kind === "sent" ? { status: "sent", cu_invoice_no: delivered.cu_invoice_no, verify_url: delivered.verify_url } : { status: "failed", error: delivered.error };
  if (!(await writeInvoice(env, businessId, saleId, fields))) return answer(502, { error: "server_error" });
  return answer(200, { status: fields.status });
}

async function status(env: Env, authorization: string, body: Record<string, unknown>): Promise<Response> {
  const businessId = body.business_id;
  if (typeof businessId !== "string" || !businessId || businessId.length > 100) return answer(400, { error: "bad_request" });
  const member = await select<{ business_id: string }>(env, authorization, `members?select=business_id&business_id=eq.${encodeURIComponent(businessId)}&limit=1`);
  if (!member.ok) return answer(member.status === 401 ? 401 : 502, { error: member.status === 401 ? "unauthorized" : "server_error" });
  if (!member.rows.length) return answer(403, { error: "forbidden" });
  return answer(200, { configured: Boolean(env.ETIMS_PROVIDER), provider: env.ETIMS_PROVIDER ? (env.ETIMS_PROVIDER_NAME ?? "") : "" });
}

export default async function etims(request: Request, env: Env): Promise<Response> {
  if (request.method !== "POST") return answer(405, { error: "method_not_allowed" });
  const authorization = request.headers.get("authorization") ?? "";
  // A signed-in user's token, not just a project key.
  const bearer = authorization.replace(/^Bearer\s+/i, "");
  if (!bearer || bearer === env.SUPABASE_ANON_KEY || bearer === env.SUPABASE_PUBLISHABLE_KEY) return answer(401, { error: "unauthorized" });
  // Sales are sent from an account; a guest session is told so.
  const guest = await isGuest(env, authorization);
  if (guest === null) return answer(401, { error: "unauthorized" });
  if (guest) return answer(401, { error: "account_required" });
  let body: unknown;
  try {
    body = await request.json();
  } catch {
    return answer(400, { error: "bad_request" });
  }
  if (!body || typeof body !== "object" || Array.isArray(body)) return answer(400, { error: "bad_request" });
  const action = (body as Record<string, unknown>).action;
  if (action === "status") return status(env, authorization, body as Record<string, unknown>);
  if (action === "submit") return submit(env, authorization, body as Record<string, unknown>);
  return answer(400, { error: "bad_request" });
}
