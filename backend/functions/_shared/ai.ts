// What the photo reader and the assistants share: who may call, the shop's daily allowance, and
// the one outside reading service, reached at the address of the `AI_PROVIDER` setting with the
// `AI_PROVIDER_KEY` key. The key goes only to that address: it is never logged and never put in
// an answer. Without an address the tools answer "not configured".

export type Env = Record<string, string>;
export type Tool = "photo" | "help" | "voice" | "message";

const PROVIDER_TIMEOUT_MS = 60_000;

export function answer(status: number, body: unknown): Response {
  return Response.json(body, { status });
}

export function configured(env: Env): boolean {
  return Boolean(env.AI_PROVIDER);
}

function count(value: string | undefined, fallback: number): number {
  const n = Number(value);
  return value !== undefined && value !== "" && Number.isInteger(n) && n >= 0 ? n : fallback;
}

/** Uses a day and tries a day for one shop and tool. */
export function caps(env: Env, tool: Tool): { uses: number; tries: number } {
  if (tool === "photo") return { uses: count(env.AI_PHOTO_DAY_CAP, 30), tries: count(env.AI_PHOTO_TRIES_DAY, 60) };
  const uses = count(env.AI_TEXT_DAY_CAP, 50);
  return { uses, tries: count(env.AI_TEXT_TRIES_DAY, uses * 2) };
}

/** The caller's own token, or null for none or a bare project key. */
export function callerToken(request: Request, env: Env): string | null {
  const authorization = request.headers.get("authorization") ?? "";
  const bearer = authorization.replace(/^Bearer\s+/i, "");
  if (!bearer || bearer === env.SUPABASE_ANON_KEY || bearer === env.SUPABASE_PUBLISHABLE_KEY) return null;
  return authorization;
}

export async function readJson(request: Request): Promise<Record<string, unknown> | null> {
  if (request.method !== "POST") return null;
  try {
    const body: unknown = await request.json();
    return body && typeof body === "object" && !Array.isArray(body) ? (body as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

// The counters are the service's own: called as the caller, they would let a caller name their
// own allowance and count uses that never happened. The caller's token is checked with the
// sign-in service, and its user is passed on.
async function serviceRpc(env: Env, name: string, args: Record<string, unknown>): Promise<{ ok: boolean; data: unknown }> {
  const key = env.SUPABASE_SERVICE_ROLE_KEY;
  const res = await fetch(`${env.SUPABASE_URL}/rest/v1/rpc/${name}`, {
    method: "POST",
    headers: { apikey: key, authorization: `Bearer ${key}`, "content-type": "application/json" },
    body: JSON.stringify(args),
  });
  const data: unknown = await res.json().catch(() => null);
  return { ok: res.ok, data };
}

/** The id of the token's user, or null when the sign-in service does not accept the token. */
async function callerId(env: Env, authorization: string): Promise<string | null> {
  const res = await fetch(`${env.SUPABASE_URL}/auth/v1/user`, { headers: { apikey: env.SUPABASE_ANON_KEY, authorization } });
  const user = (await res.json().catch(() => null)) as { id?: unknown } | null;
  return res.ok && typeof user?.id === "string" && user.id ? user.id : null;
}

const REFUSALS: Record<string, [number, string]> = {
  not_signed_in: [401, "not_signed_in"],
  needs_account: [403, "needs_account"],
  forbidden: [403, "forbidden"],
  limit: [429, "limit"],
  daily_limit: [429, "daily_limit"],
  // AI switched off for every shop by the operator: the phones show the tools as not on.
  ai_off: [503, "not_configured"],
};

function refusal(code: unknown, tool: Tool): Response {
  const [status, error] = Object.hasOwn(REFUSALS, String(code)) ? REFUSALS[String(code)] : [502, "server_error"];
  return answer(status, error === "limit" && tool === "photo" ? { error, detail: "photo" } : { error });
}

async function counted(env: Env, authorization: string, tool: Tool, name: string, args: Record<string, unknown>): Promise<{ refused: Response } | { data: Record<string, unknown> }> {
  const user = await callerId(env, authorization);
  if (!user) return { refused: refusal("not_signed_in", tool) };
  const res = await serviceRpc(env, name, { p_user: user, ...args });
  const data = (res.data ?? {}) as Record<string, unknown>;
  if (!res.ok) return { refused: refusal("", tool) };
  if (data.error !== undefined) return { refused: refusal(data.error, tool) };
  return { data };
}

export interface Started {
  /** The try that `done` counts as a use. */
  tryId: string;
  /** Uses left once this one succeeds. */
  left: number;
}

/** Starts one use: a refusal to answer at once, or the open try and the uses left. */
export async function begin(env: Env, authorization: string, business: string, tool: Tool): Promise<{ refused: Response } | Started> {
  const cap = caps(env, tool);
  const res = await counted(env, authorization, tool, "ai_begin", { p_business: business, p_tool: tool, p_cap: cap.uses, p_tries_cap: cap.tries });
  if ("refused" in res) return res;
  if (typeof res.data.try !== "string") return { refused: refusal("", tool) };
  return { tryId: res.data.try, left: typeof res.data.left === "number" ? res.data.left : 0 };
}

/** Counts the use of a try that succeeded. */
export async function done(env: Env, started: Started): Promise<void> {
  await serviceRpc(env, "ai_done", { p_try: started.tryId });
}

/**
 * Ends a try whose call failed, counting no use: while open it holds a place in the day's
 * allowance, as a call on its way does.
 */
export async function failed(env: Env, started: Started): Promise<void> {
  await serviceRpc(env, "ai_failed", { p_try: started.tryId }).catch(() => null);
}

export async function usesLeft(env: Env, authorization: string, business: string, tool: Tool): Promise<{ refused: Response } | { left: number }> {
  const res = await counted(env, authorization, tool, "ai_left", { p_business: business, p_tool: tool, p_cap: caps(env, tool).uses });
  if ("refused" in res) return res;
  return { left: typeof res.data.left === "number" ? res.data.left : 0 };
}

/** The tokens a call used, when the service's answer reports them as `usage`. */
function usageOf(data: unknown): { input: number; output: number } | null {
  const usage = (data as { usage?: unknown } | null)?.usage as Record<string, unknown> | undefined;
  if (!usage || typeof usage !== "object") return null;
  const tokens = (v: unknown) => (typeof v === "number" && Number.isSafeInteger(v) && v >= 0 ? v : 0);
  const input = tokens(usage.input_tokens);
  const output = tokens(usage.output_tokens);
  return input || output ? { input, output } : null;
}

/** Adds a call's tokens to the shop's day of the tool, with the service's key (members cannot). */
async function recordTokens(env: Env, business: string, tool: Tool, used: { input: number; output: number }): Promise<void> {
  const key = env.SUPABASE_SERVICE_ROLE_KEY;
  if (!key) return;
  const res = await fetch(`${env.SUPABASE_URL}/rest/v1/rpc/ai_tokens`, {
    method: "POST",
    headers: { apikey: key, authorization: `Bearer ${key}`, "content-type": "application/json" },
    body: JSON.stringify({ p_business: business, p_tool: tool, p_input: used.input, p_output: used.output }),
  }).catch(() => null);
  // The answer waits for nothing here: a cost figure that misses one call is no reason to fail it.
  await res?.arrayBuffer().catch(() => null);
}

/**
 * One request to the reading service for a shop's use of a tool: the task, how to do it, and its
 * input. The tokens the service reports are counted to the shop, also for an answer that fails.
 * Answers the service's JSON object, or a failure to pass on: `busy` when it says so (429, 503,
 * 529) or does not answer in time, `provider_failed` for anything else.
 */
export async function askProvider(
  env: Env,
  use: { business: string; tool: Tool },
  task: string,
  instructions: string,
  input: Record<string, unknown>,
): Promise<{ ok: true; data: Record<string, unknown> } | { ok: false; failure: Response }> {
  const headers: Record<string, string> = { "content-type": "application/json" };
  if (env.AI_PROVIDER_KEY) headers.authorization = `Bearer ${env.AI_PROVIDER_KEY}`;
  let res: Response;
  try {
    res = await fetch(env.AI_PROVIDER, { method: "POST", headers, body: JSON.stringify({ task, instructions, input }), signal: AbortSignal.timeout(PROVIDER_TIMEOUT_MS) });
  } catch (e) {
    const timedOut = (e as Error)?.name === "TimeoutError";
    return { ok: false, failure: answer(timedOut ? 503 : 502, { error: timedOut ? "busy" : "provider_failed" }) };
  }
  const data: unknown = await res.json().catch(() => null);
  const used = usageOf(data);
  if (used) await recordTokens(env, use.business, use.tool, used);
  if (res.status === 429 || res.status === 503 || res.status === 529) return { ok: false, failure: answer(503, { error: "busy" }) };
  if (!res.ok || !data || typeof data !== "object" || Array.isArray(data)) return { ok: false, failure: answer(502, { error: "provider_failed" }) };
  return { ok: true, data: data as Record<string, unknown> };
}

export const text = (v: unknown, max: number): string | null => (typeof v === "string" && v.length <= max ? v : null);
