// The sign-in service at /auth/v1, speaking the endpoints the client library calls:
// sign-up (e-mail and password, or anonymous), password and refresh-token grants, the
// user's own record, recovery e-mails, e-mail links, and sign-out.
import type http from "node:http";
import pg from "pg";
import { signAccessToken, verifyAccessToken } from "../caller";
import { guard } from "../db";
import { header, HttpError, parseJsonBody, readBody, sendJson, send } from "../http";
import type { GatewaySettings } from "../settings";
import { writeMail } from "./mail";
import { DEFAULT_SIGN_IN_LIMITS, SignInGuard } from "./limits";
import { checkPassword, hashPassword, newToken, openWith, sealWith, tokenDigest } from "./passwords";

interface UserRow {
  id: string;
  email: string | null;
  encrypted_password: string | null;
  email_confirmed_at: Date | null;
  new_email: string | null;
  is_anonymous: boolean;
  raw_app_meta_data: Record<string, unknown>;
  raw_user_meta_data: Record<string, unknown>;
  last_sign_in_at: Date | null;
  created_at: Date;
  updated_at: Date;
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const MIN_PASSWORD = 6;
const MAX_PASSWORD = 1024;
const LINK_LIFETIME: Record<string, number> = { signup: 86_400, email_change: 86_400, recovery: 3_600 };
/**
 * Seconds within which a refresh token used again gives the same new session, as the hosted
 * service allows: two tabs, or a request retried after its answer was lost, refresh at once.
 * Later reuse means the token may have been stolen and ends the session.
 */
export const REFRESH_REUSE_INTERVAL_S = 10;

function authError(status: number, errorCode: string, msg: string): HttpError {
  return new HttpError(status, { code: status, error_code: errorCode, msg });
}

function iso(d: Date | null): string | null {
  return d ? d.toISOString() : null;
}

export function userJson(u: UserRow): Record<string, unknown> {
  const provider = u.is_anonymous ? "anonymous" : "email";
  return {
    id: u.id,
    aud: "authenticated",
    role: "authenticated",
    email: u.email ?? "",
    email_confirmed_at: iso(u.email_confirmed_at),
    confirmed_at: iso(u.email_confirmed_at),
    new_email: u.new_email ?? undefined,
    phone: "",
    last_sign_in_at: iso(u.last_sign_in_at),
    app_metadata: { provider, providers: [provider], ...u.raw_app_meta_data },
    user_metadata: u.raw_user_meta_data,
    identities: [],
    created_at: u.created_at.toISOString(),
    updated_at: u.updated_at.toISOString(),
    is_anonymous: u.is_anonymous,
  };
}

function normEmail(v: unknown): string {
  if (typeof v !== "string") throw authError(400, "validation_failed", "Unable to validate email address: invalid format");
  const e = v.trim().toLowerCase();
  if (e.length > 254 || !EMAIL.test(e) || e.includes("\u0000")) {
    throw authError(400, "validation_failed", "Unable to validate email address: invalid format");
  }
  return e;
}

function checkNewPassword(v: unknown): string {
  if (typeof v !== "string" || v.includes("\u0000") || v.length > MAX_PASSWORD) {
    throw authError(400, "validation_failed", "Invalid password");
  }
  if (v.length < MIN_PASSWORD) {
    throw new HttpError(422, { code: 422, error_code: "weak_password", msg: `Password should be at least ${MIN_PASSWORD} characters.`, weak_password: { reasons: ["length"] } });
  }
  return v;
}

export class AuthService {
  readonly pool: pg.Pool;
  private signIns: SignInGuard;

  constructor(private settings: GatewaySettings) {
    this.signIns = new SignInGuard(settings.signInLimits ?? DEFAULT_SIGN_IN_LIMITS);
    this.pool = new pg.Pool({ ...settings.db, user: "auth_admin", max: 8, idleTimeoutMillis: 30_000 });
    this.pool.on("error", () => {});
  }

  async close(): Promise<void> {
    await this.pool.end();
  }

  async handle(req: http.IncomingMessage, res: http.ServerResponse, path: string, url: URL): Promise<void> {
    const method = req.method ?? "GET";
    const route = `${method} ${path}`;
    switch (route) {
      case "GET health":
        return sendJson(res, 200, { name: "auth", description: "Tellimoro local sign-in service" });
      case "GET settings":
        return sendJson(res, 200, {
          external: { email: true, anonymous_users: true, phone: false },
          disable_signup: false,
          mailer_autoconfirm: !this.settings.confirmEmail,
        });
      case "POST signup":
        return sendJson(res, 200, await this.signup(await this.body(req), url));
      case "POST token":
        return sendJson(res, 200, await this.token(url.searchParams.get("grant_type"), await this.body(req), req.socket.remoteAddress ?? ""));
      case "GET user":
        return sendJson(res, 200, userJson(await this.currentUser(req)));
      case "PUT user":
        return sendJson(res, 200, await this.updateUser(req, await this.body(req), url));
      case "POST recover":
        await this.recover(await this.body(req), url);
        return sendJson(res, 200, {});
      case "GET verify":
        return this.verifyLink(res, url);
      case "POST verify":
        return sendJson(res, 200, await this.verifyToken(await this.body(req), url));
      case "POST logout":
        await this.logout(req, url.searchParams.get("scope") ?? "global");
        return send(res, 204, null);
      default:
        throw authError(404, "not_found", "Not found");
    }
  }

  private async body(req: http.IncomingMessage): Promise<Record<string, unknown>> {
    let v: unknown;
    try {
      v = parseJsonBody(await readBody(req, 64 * 1024));
    } catch {
      throw authError(400, "bad_json", "Could not parse request body as JSON");
    }
    if (v === undefined) return {};
    if (!v || typeof v !== "object" || Array.isArray(v)) throw authError(400, "bad_json", "Could not parse request body as JSON");
    return v as Record<string, unknown>;
  }

  /** The address an e-mail link returns to: the one asked for when it is allowed. */
  private redirectTo(url: URL, asked?: unknown): string {
    const raw = typeof asked === "string" ? asked : url.searchParams.get("redirect_to");
    if (raw) {
      const allowed = [...this.settings.corsOrigins, this.settings.siteUrl, ...this.settings.redirectAllowList];
      try {
        const u = new URL(raw);
        if (allowed.some((a) => raw === a || raw.startsWith(a.endsWith("/") ? a : a + "/") || u.origin === a)) return raw;
      } catch {
        // not an address: fall back
      }
    }
    return this.settings.siteUrl;
  }

  private async tx<T>(fn: (c: pg.PoolClient) => Promise<T>): Promise<T> {
    const c = guard(await this.pool.connect());
    try {
      await c.query("BEGIN");
      const out = await fn(c);
      await c.query("COMMIT");
      return out;
    } catch (e) {
      await c.query("ROLLBACK").catch(() => {});
      // Two sign-ups of one address at the same moment: the second loses on the unique index.
      if ((e as { code?: string; constraint?: string }).code === "23505" && (e as { constraint?: string }).constraint === "users_email_key") {
        throw authError(422, "email_exists", "A user with this email address has already been registered");
      }
      throw e;
    } finally {
      c.release();
    }
  }

  private async session(c: pg.PoolClient, user: UserRow, method: string): Promise<Record<string, unknown>> {
    const { rows } = await c.query("INSERT INTO auth.sessions (user_id) VALUES ($1) RETURNING id", [user.id]);
    return this.tokensFor(c, user, rows[0].id, method);
  }

  /** A new access token with `refresh` as its refresh token, stored unless `stored` already. */
  private async tokensFor(c: pg.PoolClient, user: UserRow, sessionId: string, method: string, refresh = newToken(), stored = false): Promise<Record<string, unknown>> {
    if (!stored) await c.query("INSERT INTO auth.refresh_tokens (token_hash, session_id) VALUES ($1, $2)", [tokenDigest(refresh), sessionId]);
    const updated = (await c.query("UPDATE auth.users SET last_sign_in_at = now() WHERE id = $1 RETURNING *", [user.id])).rows[0] as UserRow;
    const expiresIn = this.settings.jwtExpiry;
    const u = userJson(updated);
    const access = await signAccessToken(this.settings, {
      iss: `${this.settings.publicUrl}/auth/v1`,
      aud: "authenticated",
      sub: updated.id,
      email: updated.email ?? "",
      phone: "",
      app_metadata: u.app_metadata,
      user_metadata: u.user_metadata,
      role: "authenticated",
      aal: "aal1",
      amr: [{ method, timestamp: Math.floor(Date.now() / 1000) }],
      session_id: sessionId,
      is_anonymous: updated.is_anonymous,
    }, expiresIn);
    return {
      access_token: access,
      token_type: "bearer",
      expires_in: expiresIn,
      expires_at: Math.floor(Date.now() / 1000) + expiresIn,
      refresh_token: refresh,
      user: u,
    };
  }

  private async sendLink(c: pg.PoolClient, user: UserRow, kind: "signup" | "recovery" | "email_change", to: string, redirect: string): Promise<void> {
    const token = newToken();
    await c.query("INSERT INTO auth.one_time_tokens (token_hash, user_id, kind, email) VALUES ($1, $2, $3, $4)", [tokenDigest(token), user.id, kind, to]);
    const link = `${this.settings.publicUrl}/auth/v1/verify?token=${encodeURIComponent(token)}&type=${kind}&redirect_to=${encodeURIComponent(redirect)}`;
    const texts = {
      signup: ["Confirm your e-mail for Tellimoro", "Open this link to confirm your e-mail address:"],
      email_change: ["Confirm your e-mail for Tellimoro", "Open this link to confirm your e-mail address:"],
      recovery: ["Set a new Tellimoro password", "Open this link to set a new password:"],
    }[kind];
    writeMail(this.settings.outboxDir, { to, subject: texts[0], kind, link, text: `${texts[1]}\r\n${link}\r\n\r\nIf you did not ask for this, ignore this message.` });
  }

  private async signup(body: Record<string, unknown>, url: URL): Promise<Record<string, unknown>> {
    if (body.email === undefined && body.phone === undefined) {
      return this.tx(async (c) => {
        const meta = body.data && typeof body.data === "object" && !Array.isArray(body.data) ? body.data : {};
        const { rows } = await c.query("INSERT INTO auth.users (is_anonymous, raw_user_meta_data) VALUES (true, $1) RETURNING *", [JSON.stringify(meta)]);
        return this.session(c, rows[0], "anonymous");
      });
    }
    if (body.phone !== undefined) throw authError(400, "phone_provider_disabled", "Phone signups are disabled");
    const email = normEmail(body.email);
    const password = checkNewPassword(body.password);
    const digest = await hashPassword(password);
    const redirect = this.redirectTo(url);
    return this.tx(async (c) => {
      const existing = await c.query("SELECT * FROM auth.users WHERE lower(email) = $1 FOR UPDATE", [email]);
      if (existing.rows.length) throw authError(422, "user_already_exists", "User already registered");
      const meta = body.data && typeof body.data === "object" && !Array.isArray(body.data) ? body.data : {};
      const { rows } = await c.query(
        `INSERT INTO auth.users (email, encrypted_password, email_confirmed_at, raw_user_meta_data)
         VALUES ($1, $2, CASE WHEN $3 THEN now() END, $4) RETURNING *`,
        [email, digest, !this.settings.confirmEmail, JSON.stringify(meta)],
      );
      const user = rows[0] as UserRow;
      if (!this.settings.confirmEmail) return this.session(c, user, "password");
      await this.sendLink(c, user, "signup", email, redirect);
      return userJson(user);
    });
  }

  private async token(grant: string | null, body: Record<string, unknown>, address: string): Promise<Record<string, unknown>> {
    if (grant === "password") {
      if (typeof body.email !== "string" || typeof body.password !== "string") {
        throw authError(400, "validation_failed", "You must provide either an email or phone number and a password");
      }
      const email = body.email.trim().toLowerCase();
      // Keyed by digest: a caller sending long made-up addresses cannot fill memory.
      const who = tokenDigest(email);
      const wait = this.signIns.take(who, address);
      if (wait > 0) {
        throw new HttpError(429, { code: 429, error_code: "over_request_rate_limit", msg: "Too many sign-in attempts. Try again later." }, {
          "retry-after": String(Math.ceil(wait / 1000)),
        });
      }
      const { rows } = await this.pool.query("SELECT * FROM auth.users WHERE lower(email) = $1", [email.includes("\u0000") ? "" : email]);
      const user = rows[0] as UserRow | undefined;
      const ok = await checkPassword(body.password.slice(0, MAX_PASSWORD), user?.encrypted_password ?? null);
      if (!user || !ok) throw authError(400, "invalid_credentials", "Invalid login credentials");
      // The right password: this attempt was no guess.
      this.signIns.give(who, address);
      if (!user.email_confirmed_at) throw authError(400, "email_not_confirmed", "Email not confirmed");
      return this.tx((c) => this.session(c, user, "password"));
    }
    if (grant === "refresh_token") {
      const token = body.refresh_token;
      if (typeof token !== "string" || token === "") throw authError(400, "validation_failed", "Refresh token is required");
      return this.tx(async (c) => {
        // The row lock makes two refreshes of one token take turns: the second sees the first's.
        const { rows } = await c.query(
          `SELECT t.session_id, t.revoked, t.successor,
                  coalesce(t.revoked_at > now() - make_interval(secs => $2), false) AS recent, u.*
           FROM auth.refresh_tokens t
           JOIN auth.sessions s ON s.id = t.session_id JOIN auth.users u ON u.id = s.user_id
           WHERE t.token_hash = $1 FOR UPDATE OF t`,
          [tokenDigest(token), REFRESH_REUSE_INTERVAL_S],
        );
        if (!rows.length) throw authError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        const row = rows[0];
        if (row.revoked) {
          const next = row.recent ? openWith(token, row.successor) : null;
          if (next !== null) return this.tokensFor(c, row, row.session_id, "token_refresh", next, true);
          // A token used twice may have been stolen: end that whole session.
          await c.query("DELETE FROM auth.sessions WHERE id = $1", [row.session_id]);
          return { reused: true };
        }
        const next = newToken();
        await c.query("UPDATE auth.refresh_tokens SET revoked = true, revoked_at = now(), successor = $2 WHERE token_hash = $1", [
          tokenDigest(token),
          sealWith(token, next),
        ]);
        return this.tokensFor(c, row, row.session_id, "token_refresh", next);
      }).then((r) => {
        if ((r as { reused?: boolean }).reused) throw authError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
        return r;
      });
    }
    throw authError(400, "unsupported_grant_type", "unsupported_grant_type");
  }

  /** The user behind the request's access token; its session must still exist. */
  private async currentUser(req: http.IncomingMessage): Promise<UserRow & { session_id: string }> {
    const m = /^Bearer\s+(\S+)$/i.exec(header(req, "authorization") ?? "");
    if (!m) throw authError(401, "no_authorization", "This endpoint requires a Bearer token");
    let claims: Record<string, unknown>;
    try {
      claims = await verifyAccessToken(this.settings, m[1]);
    } catch {
      throw authError(403, "bad_jwt", "invalid JWT: unable to parse or verify signature");
    }
    if (typeof claims.sub !== "string" || typeof claims.session_id !== "string") throw authError(403, "bad_jwt", "invalid claim: missing sub claim");
    const { rows } = await this.pool.query(
      "SELECT u.*, s.id AS session_id FROM auth.users u JOIN auth.sessions s ON s.user_id = u.id WHERE u.id = $1 AND s.id = $2",
      [claims.sub, claims.session_id],
    );
    if (!rows.length) throw authError(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    return rows[0];
  }

  private async updateUser(req: http.IncomingMessage, body: Record<string, unknown>, url: URL): Promise<Record<string, unknown>> {
    const me = await this.currentUser(req);
    const password = body.password !== undefined ? checkNewPassword(body.password) : null;
    const digest = password !== null ? await hashPassword(password) : null;
    const email = body.email !== undefined ? normEmail(body.email) : null;
    const redirect = this.redirectTo(url);
    const user = await this.tx(async (c) => {
      let u = (await c.query("SELECT * FROM auth.users WHERE id = $1 FOR UPDATE", [me.id])).rows[0] as UserRow;
      if (digest !== null) {
        u = (await c.query("UPDATE auth.users SET encrypted_password = $2, updated_at = now() WHERE id = $1 RETURNING *", [u.id, digest])).rows[0];
      }
      if (body.data && typeof body.data === "object" && !Array.isArray(body.data)) {
        u = (await c.query("UPDATE auth.users SET raw_user_meta_data = raw_user_meta_data || $2, updated_at = now() WHERE id = $1 RETURNING *", [u.id, JSON.stringify(body.data)])).rows[0];
      }
      if (email !== null && email !== (u.email ?? "")) {
        const taken = await c.query("SELECT 1 FROM auth.users WHERE lower(email) = $1 AND id <> $2", [email, u.id]);
        if (taken.rows.length) throw authError(422, "email_exists", "A user with this email address has already been registered");
        if (this.settings.confirmEmail) {
          u = (await c.query("UPDATE auth.users SET new_email = $2, updated_at = now() WHERE id = $1 RETURNING *", [u.id, email])).rows[0];
          await this.sendLink(c, u, "email_change", email, redirect);
        } else {
          // An anonymous user who gets an e-mail becomes a permanent account, same id.
          u = (await c.query(
            `UPDATE auth.users SET email = $2, new_email = NULL, email_confirmed_at = now(), is_anonymous = false, updated_at = now()
             WHERE id = $1 RETURNING *`, [u.id, email])).rows[0];
        }
      }
      return u;
    });
    return userJson(user);
  }

  private async recover(body: Record<string, unknown>, url: URL): Promise<void> {
    const email = normEmail(body.email);
    const redirect = this.redirectTo(url);
    await this.tx(async (c) => {
      const { rows } = await c.query("SELECT * FROM auth.users WHERE lower(email) = $1", [email]);
      // The answer is the same whether or not the address has an account.
      if (rows.length) await this.sendLink(c, rows[0], "recovery", email, redirect);
    });
  }

  /** Uses a link's token once; answers the user it signs in. */
  private async useToken(c: pg.PoolClient, token: string, type: string): Promise<UserRow> {
    const lifetime = LINK_LIFETIME[type];
    if (!lifetime) throw authError(400, "validation_failed", "Verify requires a verification type");
    const { rows } = await c.query(
      `UPDATE auth.one_time_tokens SET used_at = now()
       WHERE token_hash = $1 AND kind = $2 AND used_at IS NULL AND created_at > now() - make_interval(secs => $3)
       RETURNING user_id, email`,
      [tokenDigest(token), type, lifetime],
    );
    if (!rows.length) throw authError(403, "otp_expired", "Email link is invalid or has expired");
    const { user_id, email } = rows[0];
    if (type === "signup") {
      return (await c.query("UPDATE auth.users SET email_confirmed_at = coalesce(email_confirmed_at, now()), updated_at = now() WHERE id = $1 RETURNING *", [user_id])).rows[0];
    }
    if (type === "email_change") {
      const taken = await c.query("SELECT 1 FROM auth.users WHERE lower(email) = $1 AND id <> $2", [email, user_id]);
      if (taken.rows.length) throw authError(422, "email_exists", "A user with this email address has already been registered");
      return (await c.query(
        `UPDATE auth.users SET email = $2, new_email = NULL, email_confirmed_at = now(), is_anonymous = false, updated_at = now()
         WHERE id = $1 RETURNING *`, [user_id, email])).rows[0];
    }
    return (await c.query("SELECT * FROM auth.users WHERE id = $1", [user_id])).rows[0];
  }

  private async verifyLink(res: http.ServerResponse, url: URL): Promise<void> {
    const type = url.searchParams.get("type") ?? "";
    const token = url.searchParams.get("token") ?? "";
    const redirect = this.redirectTo(url);
    try {
      const s = await this.tx(async (c) => this.session(c, await this.useToken(c, token, type), type === "recovery" ? "recovery" : "otp"));
      const frag = new URLSearchParams({
        access_token: String(s.access_token), expires_at: String(s.expires_at), expires_in: String(s.expires_in),
        refresh_token: String(s.refresh_token), token_type: "bearer", type,
      });
      send(res, 303, null, { location: `${redirect}#${frag}` });
    } catch (e) {
      if (!(e instanceof HttpError)) throw e;
      const frag = new URLSearchParams({ error: "access_denied", error_code: "otp_expired", error_description: "Email link is invalid or has expired" });
      send(res, 303, null, { location: `${redirect}#${frag}` });
    }
  }

  private async verifyToken(body: Record<string, unknown>, _url: URL): Promise<Record<string, unknown>> {
    const type = typeof body.type === "string" ? body.type : "";
    const token = typeof body.token_hash === "string" ? body.token_hash : typeof body.token === "string" ? body.token : "";
    return this.tx(async (c) => this.session(c, await this.useToken(c, token, type), "otp"));
  }

  private async logout(req: http.IncomingMessage, scope: string): Promise<void> {
    const me = await this.currentUser(req);
    if (scope === "local") await this.pool.query("DELETE FROM auth.sessions WHERE id = $1", [me.session_id]);
    else if (scope === "others") await this.pool.query("DELETE FROM auth.sessions WHERE user_id = $1 AND id <> $2", [me.id, me.session_id]);
    else await this.pool.query("DELETE FROM auth.sessions WHERE user_id = $1", [me.id]);
  }
}
