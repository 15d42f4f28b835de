// What the admin functions share: calling the database as the calling admin, and their own
// check of the caller's admin role before anything else.
type Env = Record<string, string>;

export const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export function refuse(status: number, error: string): Response {
  return Response.json({ error }, { status });
}

/** Calls a database function with the caller's own token; a refusal comes back as its code. */
export async function asCaller(env: Env, authorization: string, fn: string, args: Record<string, unknown>): Promise<{ ok: true; data: unknown } | { ok: false; response: Response }> {
  const res = await fetch(`${env.SUPABASE_URL}/rest/v1/rpc/${fn}`, {
    method: "POST",
    headers: { apikey: env.SUPABASE_ANON_KEY, authorization, "content-type": "application/json" },
    body: JSON.stringify(args),
  });
  const answer = (await res.json().catch(() => null)) as Record<string, unknown> | null;
  if (res.ok) return { ok: true, data: answer };
  const code = typeof answer?.message === "string" && /^[a-z_]+$/.test(answer.message) ? answer.message : "server_error";
  return { ok: false, response: refuse(res.status === 401 || res.status === 403 ? 403 : 400, code) };
}

/** The caller's admin role, or the refusal to answer with. */
export async function callerRole(request: Request, env: Env): Promise<{ role: string; authorization: string } | Response> {
  const authorization = request.headers.get("authorization") ?? "";
  if (!/^Bearer\s+\S+/i.test(authorization)) return refuse(401, "not_admin");
  const me = await asCaller(env, authorization, "admin_whoami", {});
  if (!me.ok) return me.response;
  const role = (me.data as { role?: unknown } | null)?.role;
  return typeof role === "string" ? { role, authorization } : refuse(403, "not_admin");
}
