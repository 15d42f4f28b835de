// Incoming M-Pesa payments delivered by the mobile-money provider, written into a business's
// `mpesa_inbox`, which its devices pull. Only the provider, holding the feed key from the
// settings (sent as `x-feed-key`, beside the project key that every function call carries),
// may deliver: a signed-in user's token is not enough. A payment delivered twice
// (providers retry) is kept once, by an id made from the business and the transaction code.

type Env = Record<string, string>;

const CODE = /^[A-Z0-9]{10}$/;
const MAX_TEXT = 200;
// What the backend stores of a row (app_private.value_bounds()): a delivery beyond it would be
// refused at every retry, so it is answered as a bad request instead.
const MAX_AMOUNT = 1e12;
const AHEAD_MS = 366 * 86_400_000;

function answer(status: number, body: unknown): Response {
  return Response.json(body, { status });
}

/** Compares without leaking where two keys first differ. */
function sameKey(given: string, expected: string): boolean {
  const a = new TextEncoder().encode(given);
  const b = new TextEncoder().encode(expected);
  let diff = a.length ^ b.length;
  for (let i = 0; i < Math.max(a.length, b.length); i++) diff |= (a[i] ?? 0) ^ (b[i] ?? 0);
  return diff === 0;
}

async function rowId(businessId: string, code: string): Promise<string> {
  const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", new TextEncoder().encode(`mpesa:${businessId}:${code}`)));
  const hex = [...hash.slice(0, 16)].map((b) => b.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20, 32)}`;
}

function serviceHeaders(env: Env): Record<string, string> {
  return { apikey: env.SUPABASE_SERVICE_ROLE_KEY, authorization: `Bearer ${env.SUPABASE_SERVICE_ROLE_KEY}`, "content-type": "application/json" };
}

interface Delivery {
  business_id: string;
  receipt: string;
  amount: number;
  name: string;
  phone: string;
  paid_at: number;
}

function readDelivery(body: unknown): Delivery | null {
  if (!body || typeof body !== "object" || Array.isArray(body)) return null;
  const b = body as Record<string, unknown>;
  const receipt = typeof b.receipt === "string" ? b.receipt.trim().toUpperCase() : "";
  const name = b.name ?? "";
  const phone = b.phone ?? "";
  const paidAt = b.paid_at ?? Date.now();
  if (typeof b.business_id !== "string" || !b.business_id || b.business_id.length > MAX_TEXT || !CODE.test(receipt)) return null;
  if (typeof b.amount !== "number" || !Number.isFinite(b.amount) || b.amount <= 0 || b.amount > MAX_AMOUNT) return null;
  if (typeof name !== "string" || name.length > MAX_TEXT || typeof phone !== "string" || phone.length > 20) return null;
  if (typeof paidAt !== "number" || !Number.isFinite(paidAt) || paidAt < 0 || paidAt > Date.now() + AHEAD_MS) return null;
  return { business_id: b.business_id, receipt, amount: Math.round(b.amount * 100) / 100, name: name.trim(), phone: phone.trim(), paid_at: paidAt };
}

export default async function mpesaFeed(request: Request, env: Env): Promise<Response> {
  if (request.method !== "POST") return answer(405, { error: "method_not_allowed" });
  if (!env.MPESA_FEED_KEY) return answer(200, { status: "not_configured" });
  if (!sameKey(request.headers.get("x-feed-key") ?? "", env.MPESA_FEED_KEY)) return answer(401, { error: "unauthorized" });
  let delivery: Delivery | null;
  try {
    delivery = readDelivery(await request.json());
  } catch {
    delivery = null;
  }
  if (!delivery) return answer(400, { error: "bad_request" });

  const base = env.SUPABASE_URL;
  const found = await fetch(`${base}/rest/v1/businesses?select=id&id=eq.${encodeURIComponent(delivery.business_id)}`, { headers: serviceHeaders(env) });
  if (!found.ok) return answer(502, { error: "server_error" });
  if (((await found.json()) as unknown[]).length === 0) return answer(404, { error: "unknown_business" });

  const now = Date.now();
  const row = { id: await rowId(delivery.business_id, delivery.receipt), created_at: now, updated_at: now, deleted_at: null, ...delivery };
  const put = await fetch(`${base}/rest/v1/mpesa_inbox?on_conflict=business_id,id`, {
    method: "POST",
    headers: { ...serviceHeaders(env), prefer: "resolution=ignore-duplicates,return=minimal" },
    body: JSON.stringify([row]),
  });
  await put.arrayBuffer().catch(() => null);
  if (!put.ok) return answer(502, { error: "server_error" });
  return answer(200, { status: "received", id: row.id });
}
