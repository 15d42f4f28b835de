import { getSupabase } from "./client";

/** A server function's failure: `code` (also the message) is a short code, `detail` a text. */
export class ServerCallError extends Error {
  readonly code: string;
  readonly detail: string;

  constructor(code: string, detail = "") {
    super(code);
    this.name = "ServerCallError";
    this.code = code;
    this.detail = detail;
  }
}

async function readAnswer(response: Response): Promise<Record<string, unknown> | null> {
  try {
    const body: unknown = await response.json();
    return body && typeof body === "object" && !Array.isArray(body) ? (body as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

function answerOf(result: { error: unknown; response?: Response }): Response | null {
  if (result.response instanceof Response) return result.response;
  const context = (result.error as { context?: unknown } | null)?.context;
  return context instanceof Response ? context : null;
}

/**
 * Calls a server function with a JSON body through the shop's client (which adds the session's
 * token) and answers its JSON answer, or throws a `ServerCallError`: the answer's `error` code
 * ("server_error" without one) and `detail`, or "network" when no answer came at all.
 */
export async function callServerFunction<T = unknown>(name: string, body: unknown): Promise<T> {
  let result: { data: unknown; error: unknown; response?: Response };
  try {
    const client = await getSupabase();
    result = (await client.functions.invoke(name, { body: body as Record<string, unknown> })) as typeof result;
  } catch {
    throw new ServerCallError("network");
  }
  if (!result.error) return result.data as T;
  const response = answerOf(result);
  if (!response) throw new ServerCallError("network");
  const answer = await readAnswer(response);
  const code = typeof answer?.error === "string" && answer.error ? answer.error : "server_error";
  const detail = typeof answer?.detail === "string" ? answer.detail : "";
  throw new ServerCallError(code, detail);
}
