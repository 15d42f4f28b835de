// Sign-in flows through the real client: anonymous users and their upgrade in place,
// password sign-in, refresh, recovery mail, sign-out; and the same with e-mailed links.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { anonClient, env, mails, sql, uniqueEmail } from "./helpers";
import { startBackend, type Backend } from "../testing/start";
import { testClient } from "../testing/client";
import { readMails } from "../gateway/auth/mail";

describe("with sign-ups confirmed at once", () => {
  it("upgrades an anonymous user in place, keeping its id and its data", async () => {
    const client = anonClient();
    const { data: anon, error } = await client.auth.signInAnonymously();
    expect(error).toBeNull();
    expect(anon.user!.is_anonymous).toBe(true);
    const id = anon.user!.id;
    const biz = crypto.randomUUID();
    expect((await client.from("businesses").upsert([{ id: biz, name: "Kiosk", updated_at: 1 }])).error).toBeNull();

    const email = uniqueEmail("Upgrade");
    const { data: up, error: upErr } = await client.auth.updateUser({ email: `  ${email.toUpperCase()} `.trim(), password: "pass-word-123" });
    expect(upErr).toBeNull();
    expect(up.user).toMatchObject({ id, is_anonymous: false, email: email.toLowerCase() });
    expect((await client.auth.getSession()).data.session!.user.is_anonymous).toBe(false);

    const other = anonClient();
    const { data: signed, error: sErr } = await other.auth.signInWithPassword({ email, password: "pass-word-123" });
    expect(sErr).toBeNull();
    expect(signed.user!.id).toBe(id);
    const { data: members } = await other.from("members").select("business_id, role").eq("user_id", id);
    expect(members).toEqual([{ business_id: biz, role: "owner" }]);
  });

  it("refuses a taken e-mail with the codes the interface maps", async () => {
    const email = uniqueEmail("taken");
    expect((await anonClient().auth.signUp({ email, password: "pass-word-123" })).error).toBeNull();
    const again = await anonClient().auth.signUp({ email, password: "pass-word-456" });
    expect(again.error).toMatchObject({ code: "user_already_exists", status: 422 });
    const anon = anonClient();
    await anon.auth.signInAnonymously();
    expect((await anon.auth.updateUser({ email, password: "pass-word-123" })).error).toMatchObject({ code: "email_exists" });
    // At the same moment, one sign-up wins and the others hear the address is taken.
    const race = uniqueEmail("race");
    const results = await Promise.all(Array.from({ length: 6 }, () => anonClient().auth.signUp({ email: race, password: "pass-word-123" })));
    const codes = results.map((r) => r.error?.code ?? "ok");
    expect(codes.filter((c) => c === "ok")).toHaveLength(1);
    expect(codes.every((c) => ["ok", "user_already_exists", "email_exists"].includes(c))).toBe(true);
  });

  it("rejects wrong passwords, short passwords and malformed e-mails", async () => {
    const email = uniqueEmail("pw");
    await anonClient().auth.signUp({ email, password: "pass-word-123" });
    const cases: [string, string, string][] = [
      [email, "wrong-password", "invalid_credentials"],
      [uniqueEmail("nobody"), "pass-word-123", "invalid_credentials"],
    ];
    for (const [e, p, code] of cases) {
      expect((await anonClient().auth.signInWithPassword({ email: e, password: p })).error, e).toMatchObject({ code });
    }
    expect((await anonClient().auth.signUp({ email: uniqueEmail("short"), password: "12345" })).error).toMatchObject({ code: "weak_password" });
    expect((await anonClient().auth.signUp({ email: "no-at-sign", password: "pass-word-123" })).error).toMatchObject({ code: "validation_failed" });
  });

  it("refreshes tokens once per refresh token, and signs out", async () => {
    const client = anonClient();
    const email = uniqueEmail("refresh");
    const { data } = await client.auth.signUp({ email, password: "pass-word-123" });
    const first = data.session!;
    const { data: r, error } = await client.auth.refreshSession();
    expect(error).toBeNull();
    expect(r.session!.refresh_token).not.toBe(first.refresh_token);
    expect(r.session!.user.id).toBe(first.user.id);
    expect((await client.from("members").select("*")).error).toBeNull();
    const replayOf = (token: string) =>
      fetch(`${env().url}/auth/v1/token?grant_type=refresh_token`, {
        method: "POST", headers: { apikey: env().anonKey, "content-type": "application/json" }, body: JSON.stringify({ refresh_token: token }),
      });
    // Used again within the reuse interval, the spent token gives the same new session.
    const soon = await replayOf(first.refresh_token);
    expect(soon.status).toBe(200);
    expect((await soon.json()).refresh_token).toBe(r.session!.refresh_token);
    // Past the interval it no longer works, and using it again ends the session.
    await sql("UPDATE auth.refresh_tokens SET revoked_at = revoked_at - interval '11 seconds' WHERE session_id IN (SELECT id FROM auth.sessions WHERE user_id = $1)", [first.user.id]);
    const replay = await replayOf(first.refresh_token);
    expect(replay.status).toBe(400);
    expect(await replay.json()).toMatchObject({ error_code: "refresh_token_already_used" });
    expect((await client.auth.refreshSession()).error).not.toBeNull();

    const again = anonClient();
    await again.auth.signInWithPassword({ email, password: "pass-word-123" });
    expect((await again.auth.getUser()).data.user!.email).toBe(email);
    const saved = (await again.auth.getSession()).data.session!;
    expect((await again.auth.signOut({ scope: "local" })).error).toBeNull();
    const after = testClient(env().url, env().anonKey);
    expect((await after.auth.refreshSession({ refresh_token: saved.refresh_token })).error).not.toBeNull();
  });

  it("gives two simultaneous refreshes of one refresh token the same working session", async () => {
    const email = uniqueEmail("twotabs");
    const { data } = await anonClient().auth.signUp({ email, password: "pass-word-123" });
    const token = data.session!.refresh_token;
    const [a, b] = [anonClient(), anonClient()];
    const answers = await Promise.all([a.auth.refreshSession({ refresh_token: token }), b.auth.refreshSession({ refresh_token: token })]);
    for (const { error } of answers) expect(error).toBeNull();
    expect(answers[0].data.session!.refresh_token).toBe(answers[1].data.session!.refresh_token);
    for (const c of [a, b]) {
      expect((await c.from("members").select("*")).error).toBeNull();
      expect((await c.auth.getUser()).data.user!.email).toBe(email);
    }
    // The shared new token keeps working: the session goes on.
    const { error } = await a.auth.refreshSession();
    expect(error).toBeNull();
  });

  it("answers 429 with Retry-After to password guesses for one e-mail, without holding up other accounts", async () => {
    const email = uniqueEmail("guessed");
    await anonClient().auth.signUp({ email, password: "pass-word-123" });
    const attempt = (password: string) =>
      fetch(`${env().url}/auth/v1/token?grant_type=password`, {
        method: "POST", headers: { apikey: env().anonKey, "content-type": "application/json" }, body: JSON.stringify({ email: email.toUpperCase(), password }),
      });
    const statuses: number[] = [];
    let retryAfter: string | null = null;
    // Until the first refusal, then a few more at once: a try comes back 30 s after it was
    // used, and a busy machine must not give one back within the guesses that follow.
    for (let i = 0, refusedAt = -1; i < 50 && (refusedAt < 0 || i < refusedAt + 6); i++) {
      const res = await attempt(`wrong-${i}`);
      statuses.push(res.status);
      if (res.status === 429) {
        if (refusedAt < 0) refusedAt = i;
        retryAfter ??= res.headers.get("retry-after");
        expect(await res.json()).toMatchObject({ error_code: "over_request_rate_limit" });
      }
    }
    const firstRefusal = statuses.indexOf(429);
    expect(firstRefusal).toBeGreaterThan(0);
    expect(firstRefusal).toBeLessThan(44);
    expect(statuses.slice(firstRefusal)).toEqual(Array(6).fill(429));
    expect(Number(retryAfter)).toBeGreaterThan(0);
    // While refused, even the right password waits: a guess cannot be told from it.
    expect((await anonClient().auth.signInWithPassword({ email, password: "pass-word-123" })).error).toMatchObject({ status: 429 });
    // Another account from the same address is not held up by these guesses.
    const other = uniqueEmail("bystander");
    await anonClient().auth.signUp({ email: other, password: "pass-word-123" });
    expect((await anonClient().auth.signInWithPassword({ email: other, password: "pass-word-123" })).error).toBeNull();
  });

  it("writes a recovery mail whose link signs in for a new password", async () => {
    const client = anonClient();
    const email = uniqueEmail("recover");
    await client.auth.signUp({ email, password: "pass-word-123" });
    expect((await anonClient().auth.resetPasswordForEmail(email, { redirectTo: "http://localhost:5173/app" })).error).toBeNull();
    expect((await anonClient().auth.resetPasswordForEmail(uniqueEmail("stranger"))).error).toBeNull();
    const mail = mails().find((m) => m.to === email && m.kind === "recovery");
    expect(mail).toBeDefined();
    expect(mails().some((m) => m.to.startsWith("stranger"))).toBe(false);
    const res = await fetch(mail!.link, { redirect: "manual" });
    expect(res.status).toBe(303);
    const location = new URL(res.headers.get("location")!);
    expect(location.origin + location.pathname).toBe("http://localhost:5173/app");
    const frag = new URLSearchParams(location.hash.slice(1));
    expect(frag.get("type")).toBe("recovery");
    const fresh = anonClient();
    await fresh.auth.setSession({ access_token: frag.get("access_token")!, refresh_token: frag.get("refresh_token")! });
    expect((await fresh.auth.updateUser({ password: "new-pass-word" })).error).toBeNull();
    expect((await anonClient().auth.signInWithPassword({ email, password: "new-pass-word" })).error).toBeNull();
    // A link works once.
    const reuse = await fetch(mail!.link, { redirect: "manual" });
    expect(reuse.headers.get("location")).toContain("error_code=otp_expired");
  });

  it("never sends an e-mail link to an address outside the allowed ones", async () => {
    const email = uniqueEmail("redirect");
    await anonClient().auth.signUp({ email, password: "pass-word-123" });
    await anonClient().auth.resetPasswordForEmail(email, { redirectTo: "https://evil.example/steal" });
    const mail = mails().find((m) => m.to === email)!;
    expect(decodeURIComponent(mail.link)).not.toContain("evil.example");
  });
});

describe("with sign-ups waiting for the e-mailed link, and few sign-in tries per address", () => {
  let backend: Backend;
  const PER_ADDRESS = 5;
  beforeAll(async () => {
    backend = await startBackend({
      confirmEmail: true,
      signInLimits: { perEmail: { burst: 100, refillMs: 60_000 }, perAddress: { burst: PER_ADDRESS, refillMs: 60_000 } },
    });
  });
  afterAll(async () => {
    await backend.stop();
  });

  it("confirms a sign-up by its link before the password works", async () => {
    const client = testClient(backend.url, backend.anonKey);
    const email = uniqueEmail("confirm");
    const { data, error } = await client.auth.signUp({ email, password: "pass-word-123" });
    expect(error).toBeNull();
    expect(data.session).toBeNull();
    expect((await client.auth.signInWithPassword({ email, password: "pass-word-123" })).error).toMatchObject({ code: "email_not_confirmed" });
    const mail = readMails(backend.outboxDir).find((m) => m.to === email && m.kind === "signup")!;
    expect((await fetch(mail.link, { redirect: "manual" })).headers.get("location")).toContain("access_token=");
    expect((await client.auth.signInWithPassword({ email, password: "pass-word-123" })).error).toBeNull();
  });

  it("upgrades an anonymous user once the new address is confirmed, same id", async () => {
    const client = testClient(backend.url, backend.anonKey);
    const { data: anon } = await client.auth.signInAnonymously();
    const email = uniqueEmail("later");
    const { data: up } = await client.auth.updateUser({ email, password: "pass-word-123" });
    expect(up.user).toMatchObject({ id: anon.user!.id, is_anonymous: true, new_email: email });
    const mail = readMails(backend.outboxDir).find((m) => m.to === email && m.kind === "email_change")!;
    await fetch(mail.link, { redirect: "manual" });
    const { data: signed, error } = await testClient(backend.url, backend.anonKey).auth.signInWithPassword({ email, password: "pass-word-123" });
    expect(error).toBeNull();
    expect(signed.user).toMatchObject({ id: anon.user!.id, is_anonymous: false });
  });

  // Last in this block: it uses up the address's tries.
  it("answers 429 to one address guessing across many accounts, the right password included", async () => {
    const email = uniqueEmail("sprayed");
    await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: "pass-word-123" });
    await fetch(readMails(backend.outboxDir).find((m) => m.to === email && m.kind === "signup")!.link, { redirect: "manual" });
    const guess = (email: string) => testClient(backend.url, backend.anonKey).auth.signInWithPassword({ email, password: "guess-123456" });
    for (let i = 0; i < PER_ADDRESS; i++) expect((await guess(uniqueEmail(`spray${i}`))).error).toMatchObject({ status: 400 });
    const refused = await fetch(`${backend.url}/auth/v1/token?grant_type=password`, {
      method: "POST", headers: { apikey: backend.anonKey, "content-type": "application/json" }, body: JSON.stringify({ email: uniqueEmail("spray"), password: "x" }),
    });
    expect(refused.status).toBe(429);
    expect(Number(refused.headers.get("retry-after"))).toBeGreaterThanOrEqual(59);
    expect((await testClient(backend.url, backend.anonKey).auth.signInWithPassword({ email, password: "pass-word-123" })).error).toMatchObject({ status: 429 });
  });
});
