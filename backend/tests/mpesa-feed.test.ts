// The M-Pesa feed as the provider and as hostile callers: a delivery with the feed key lands in
// the business's inbox once, however often it is retried, and only that business's members read
// it; a shop's own users, an anonymous caller, a wrong key and a backend without a key set
// deliver nothing.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { startBackend, type Backend } from "../testing/start";
import { businessRow, signUp } from "../../tests/e2e/sync-helpers";
import { env } from "./helpers";

const FEED_KEY = "feed-key-for-tests";
let backend: Backend;
let owner: { client: SupabaseClient; token: string };
let stranger: { client: SupabaseClient; token: string };
let shop: string;

/** A call as the provider makes it: the project key, then the feed key; `bearer` stands in for the project key. */
async function deliver(url: string, key: string, body: unknown, bearer = backend.anonKey, apikey = backend.anonKey): Promise<{ status: number; body: Record<string, unknown> }> {
  const headers: Record<string, string> = { apikey, authorization: `Bearer ${bearer}`, "content-type": "application/json" };
  if (key) headers["x-feed-key"] = key;
  const res = await fetch(`${url}/functions/v1/mpesa-feed`, { method: "POST", headers, body: JSON.stringify(body) });
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
}

const payment = (extra: Record<string, unknown> = {}) => ({ business_id: shop, receipt: "qk12ab34cd", amount: 1250, name: "JOHN KAMAU", phone: "254712***678", paid_at: 1_734_180_300_000, ...extra });

async function signedUp(tag: string) {
  const who = await signUp(backend, tag);
  const { data } = await who.client.auth.getSession();
  return { client: who.client, token: data.session!.access_token };
}

beforeAll(async () => {
  backend = await startBackend({ functionEnv: { MPESA_FEED_KEY: FEED_KEY } });
  owner = await signedUp("feed-owner");
  stranger = await signedUp("feed-stranger");
  shop = crypto.randomUUID();
  expect((await owner.client.from("businesses").upsert([businessRow(shop, { name: "Duka la Feed" })])).error).toBeNull();
});

afterAll(async () => {
  await backend?.stop();
});

describe("mpesa-feed", () => {
  it("puts a delivered payment into the business's inbox once, for its members only", async () => {
    const first = await deliver(backend.url, FEED_KEY, payment());
    expect(first).toMatchObject({ status: 200, body: { status: "received" } });
    expect(await deliver(backend.url, FEED_KEY, payment({ receipt: "QK12AB34CD", amount: 9999 }))).toEqual(first);
    const { data, error } = await owner.client.from("mpesa_inbox").select("id, receipt, amount, name, phone, paid_at, server_updated_at");
    expect(error).toBeNull();
    expect(data).toHaveLength(1);
    expect(data![0]).toMatchObject({ id: first.body.id, receipt: "QK12AB34CD", amount: 1250, name: "JOHN KAMAU", phone: "254712***678", paid_at: 1_734_180_300_000 });
    expect(data![0].server_updated_at).not.toBe("");
    expect((await stranger.client.from("mpesa_inbox").select("id")).data).toEqual([]);
  });

  it.each([
    ["the shop's owner, signed in", () => ["", owner.token]],
    ["another shop's user with a guessed key", () => ["feed-key", stranger.token]],
    ["an anonymous caller", () => ["", backend.anonKey]],
    ["a wrong feed key", () => [`${FEED_KEY}x`, backend.anonKey]],
    ["the feed key's first half", () => [FEED_KEY.slice(0, 8), backend.anonKey]],
  ])("refuses %s", async (_who, keys) => {
    const [key, bearer] = keys();
    expect((await deliver(backend.url, key, payment({ receipt: "ZZ99ZZ99ZZ" }), bearer)).status).toBe(401);
    expect(await backend.sql("SELECT 1 FROM public.mpesa_inbox WHERE receipt = 'ZZ99ZZ99ZZ'")).toEqual([]);
  });

  it.each([
    ["an unknown business", { business_id: crypto.randomUUID() }, 404],
    ["a code that is not one", { receipt: "QK12" }, 400],
    ["an amount of 0", { amount: 0 }, 400],
    ["an amount as text", { amount: "100" }, 400],
    ["a name of 201 characters", { name: "x".repeat(201) }, 400],
    ["an amount past what the backend stores", { amount: 1e13 }, 400],
    ["a time of 1e20", { paid_at: 1e20 }, 400],
  ])("refuses a delivery with %s", async (_what, extra, status) => {
    expect((await deliver(backend.url, FEED_KEY, payment({ receipt: "YY88YY88YY", ...extra }))).status).toBe(status);
  });

  it("answers not configured where no feed key is set", async () => {
    const global = env();
    expect(await deliver(global.url, FEED_KEY, payment(), global.anonKey, global.anonKey)).toEqual({ status: 200, body: { status: "not_configured" } });
  });
});
