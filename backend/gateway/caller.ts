// Who is calling: the API key picks the project, the bearer token (a key or an access token)
// picks the database role and the claims that row-level security reads.
import type http from "node:http";
import crypto from "node:crypto";
import { jwtVerify, SignJWT, errors as joseErrors } from "jose";
import { header, HttpError } from "./http";
import type { GatewaySettings } from "./settings";

export type DbRole = "anon" | "authenticated" | "service_role";

export interface Caller {
  role: DbRole;
  claims: Record<string, unknown>;
  /** The signed-in user's id, when the bearer is an access token. */
  userId: string | null;
  /** The access token itself, when there is one. */
  token: string | null;
  /** The request headers the database may read (`request.headers`), as PostgREST passes them. */
  headers?: Record<string, string>;
}

/** The few request headers that functions read: who sent it, from where. */
function requestHeaders(req: http.IncomingMessage): Record<string, string> {
  const out: Record<string, string> = {};
  const agent = header(req, "user-agent");
  if (agent) out["user-agent"] = agent.slice(0, 400);
  const forwarded = header(req, "x-forwarded-for");
  const address = (forwarded?.split(",")[0] ?? "").trim() || req.socket?.remoteAddress || "";
  if (address) out["x-forwarded-for"] = address.replace(/^::ffff:/, "");
  return out;
}

function sameText(a: string, b: string): boolean {
  const x = Buffer.from(a);
  const y = Buffer.from(b);
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

export function secretBytes(settings: GatewaySettings): Uint8Array {
  return new TextEncoder().encode(settings.jwtSecret);
}

export async function signAccessToken(settings: GatewaySettings, claims: Record<string, unknown>, expiresIn: number): Promise<string> {
  return new SignJWT(claims)
    .setProtectedHeader({ alg: "HS256", typ: "JWT" })
    .setIssuedAt()
    .setExpirationTime(Math.floor(Date.now() / 1000) + expiresIn)
    .sign(secretBytes(settings));
}

function unauthorized(code: string, message: string): HttpError {
  return new HttpError(401, { code, message, details: null, hint: null });
}

export async function verifyAccessToken(settings: GatewaySettings, token: string): Promise<Record<string, unknown>> {
  try {
    const { payload } = await jwtVerify(token, secretBytes(settings), { algorithms: ["HS256"] });
    return payload as Record<string, unknown>;
  } catch (e) {
    if (e instanceof joseErrors.JWTExpired) throw unauthorized("PGRST303", "JWT expired");
    throw unauthorized("PGRST301", "Invalid JWT");
  }
}

/** Resolves the caller; fails with 401 when the key or token is not valid. */
export async function resolveCaller(req: http.IncomingMessage, settings: GatewaySettings, requireKey = true): Promise<Caller> {
  const apikey = header(req, "apikey");
  let keyRole: DbRole | null = null;
  if (apikey !== undefined) {
    if (sameText(apikey, settings.publishableKey)) keyRole = "anon";
    else if (sameText(apikey, settings.secretKey)) keyRole = "service_role";
    else throw new HttpError(401, { message: "Invalid API key", hint: "Double check your Supabase `anon` or `service_role` API key." });
  } else if (requireKey) {
    throw new HttpError(401, { message: "No API key found in request", hint: "No `apikey` request header or url param was found." });
  }
  const auth = header(req, "authorization");
  const m = auth ? /^Bearer\s+(\S+)\s*$/i.exec(auth) : null;
  if (auth && !m) throw unauthorized("PGRST301", "Invalid authorization header");
  const bearer = m ? m[1] : null;
  const headers = requestHeaders(req);
  if (!bearer || sameText(bearer, settings.publishableKey)) {
    return { role: keyRole ?? "anon", claims: { role: keyRole ?? "anon" }, userId: null, token: null, headers };
  }
  if (sameText(bearer, settings.secretKey)) {
    return { role: "service_role", claims: { role: "service_role" }, userId: null, token: null, headers };
  }
  const claims = await verifyAccessToken(settings, bearer);
  const role = claims.role;
  if (role !== "authenticated" && role !== "anon") throw unauthorized("PGRST301", "Invalid JWT");
  const sub = typeof claims.sub === "string" ? claims.sub : null;
  if (role === "authenticated" && !sub) throw unauthorized("PGRST301", "Invalid JWT");
  return { role, claims, userId: sub, token: bearer, headers };
}
