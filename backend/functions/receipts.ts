// Digital receipts: which channels this backend can send on, and sending one sale's receipt link
// by e-mail or WhatsApp. Every check runs as the caller (their own token against the database),
// so only a member of the sale's business can send it; the link is built here from the sale's
// own token and goes only to the sale customer's own address or phone, so the function can never
// be used to relay someone else's text or link to an address of the caller's choosing.

type Env = Record<string, string>;

interface SaleForSend {
  token: string;
  number: string | null;
  business_name: string | null;
  customer_email: string | null;
  customer_phone: string | null;
  sent: boolean;
}

const PROVIDER_TIMEOUT_MS = 15_000;

function answer(status: number, body: unknown): Response {
  return Response.json(body, { status });
}

function channels(env: Env) {
  return { email: Boolean(env.EMAIL_PROVIDER), whatsapp: Boolean(env.WHATSAPP_PROVIDER) };
}

/** Calls one of the database's functions as the caller. */
async function rpc(env: Env, authorization: string, name: string, args: Record<string, unknown>): Promise<{ ok: boolean; status: number; data: unknown }> {
  const res = await fetch(`${env.SUPABASE_URL}/rest/v1/rpc/${name}`, {
    method: "POST",
    headers: { apikey: env.SUPABASE_ANON_KEY, authorization, "content-type": "application/json" },
    body: JSON.stringify(args),
  });
  const data: unknown = await res.json().catch(() => null);
  return { ok: res.ok, status: res.status, data };
}

const digits = (s: string) => s.replace(/\D+/g, "");

function recipientMatches(channel: string, to: string, sale: SaleForSend): boolean {
  if (channel === "email") {
    const own = (sale.customer_email ?? "").trim().toLowerCase();
    return own !== "" && own === to.trim().toLowerCase() && /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(own);
  }
  // The same number written locally (07…) or with the country code (+254 7…).
  const own = digits(sale.customer_phone ?? "");
  const given = digits(to);
  return own.length >= 9 && given.length >= 9 && own.slice(-9) === given.slice(-9);
}

/** The site's receipt link: the configured site, else the origin of the link the device sent
 * when that link is exactly this sale's receipt link. */
function buildLink(env: Env, given: unknown, token: string): string {
  const tail = `/r/${token}`;
  if (env.SITE_URL) return env.SITE_URL.replace(/\/+$/, "") + tail;
  if (typeof given !== "string") return "";
  try {
    const url = new URL(given);
    if ((url.protocol !== "https:" && url.protocol !== "http:") || url.pathname !== tail || url.search || url.hash || url.username || url.password) return "";
    return url.origin + tail;
  } catch {
    return "";
  }
}

async function deliver(url: string, key: string | undefined, body: unknown): Promise<boolean> {
  const headers: Record<string, string> = { "content-type": "application/json" };
  if (key) headers.authorization = `Bearer ${key}`;
  try {
    const res = await fetch(url, { method: "POST", headers, body: JSON.stringify(body), signal: AbortSignal.timeout(PROVIDER_TIMEOUT_MS) });
    await res.arrayBuffer().catch(() => null);
    return res.ok;
  } catch {
    return false;
  }
}

async function send(env: Env, authorization: string, body: Record<string, unknown>): Promise<Response> {
  const { business_id, sale_id, channel, to } = body;
  if (typeof business_id !== "string" || !business_id || typeof sale_id !== "string" || !sale_id || (channel !== "email" && channel !== "whatsapp") || typeof to !== "string" || !to.trim() || to.length > 200) {
    return answer(400, { error: "bad_request" });
  }
  const provider = channel === "email" ? env.EMAIL_PROVIDER : env.WHATSAPP_PROVIDER;
  const found = await rpc(env, authorization, "receipt_for_send", { p_business: business_id, p_sale: sale_id, p_channel: channel });
  if (!found.ok) return answer(found.status === 401 ? 401 : 502, { error: found.status === 401 ? "unauthorized" : "server_error" });
  const sale = found.data as SaleForSend | null;
  // Not a member, or no such sale there: the same answer, so that nothing can be learnt.
  if (!sale) return answer(403, { error: "forbidden" });
  if (!recipientMatches(channel, to, sale)) return answer(403, { error: "wrong_recipient" });
  if (!provider) return answer(200, { status: "not_configured" });
  const link = buildLink(env, body.link, sale.token);
  if (!link) return answer(400, { error: "bad_link" });
  if (sale.sent) return answer(200, { status: "sent" });
  const shop = sale.business_name ?? "";
  const text = `${shop}\n${sale.number ?? ""}\n\nYour receipt: ${link}`.trim();
  const delivered =
    channel === "email"
      ? await deliver(provider, env.EMAIL_PROVIDER_KEY, { to: to.trim(), subject: `${shop} receipt ${sale.number ?? ""}`.trim(), text, link, kind: "receipt" })
      : await deliver(provider, env.WHATSAPP_PROVIDER_KEY, { to: digits(to), text, link });
  if (!delivered) return answer(200, { status: "failed" });
  await rpc(env, authorization, "receipt_sent", { p_business: business_id, p_sale: sale_id, p_channel: channel, p_to: to.trim() });
  return answer(200, { status: "sent" });
}

export default async function receipts(request: Request, env: Env): Promise<Response> {
  if (request.method !== "POST") return answer(405, { error: "method_not_allowed" });
  const authorization = request.headers.get("authorization") ?? "";
  // A signed-in user's token, not just a project key.
  const bearer = authorization.replace(/^Bearer\s+/i, "");
  if (!bearer || bearer === env.SUPABASE_ANON_KEY || bearer === env.SUPABASE_PUBLISHABLE_KEY) return answer(401, { error: "unauthorized" });
  let body: unknown;
  try {
    body = await request.json();
  } catch {
    return answer(400, { error: "bad_request" });
  }
  if (!body || typeof body !== "object" || Array.isArray(body)) return answer(400, { error: "bad_request" });
  const action = (body as Record<string, unknown>).action;
  if (action === "status") return answer(200, channels(env));
  if (action === "send") return send(env, authorization, body as Record<string, unknown>);
  return answer(400, { error: "bad_request" });
}
