// The AI ceilings under a burst: calls that arrive together are counted with the ones still on
// their way, so a shop's day and the platform's day hold however many come at once, and a call
// that fails gives its place back. The reading service is a fake on loopback that holds its
// answers until every call has been let through or refused.
import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { startBackend, type Backend } from "../testing/start";
import { businessRow, signUp } from "../../tests/e2e/sync-helpers";
import { within } from "../../scripts/lib/patience";

let backend: Backend;
let provider: http.Server;
let held: (() => void)[] = [];
let failNext = 0;
let owner: SupabaseClient;

async function voice(client: SupabaseClient, business: string): Promise<{ status: number; body: Record<string, unknown> }> {
  const token = (await client.auth.getSession()).data.session?.access_token;
  const res = await fetch(`${backend.url}/functions/v1/assistant`, {
    method: "POST",
    headers: { apikey: backend.anonKey, authorization: `Bearer ${token}`, "content-type": "application/json" },
    body: JSON.stringify({ action: "voice", business_id: business, text: "sukari mbili", lang: "sw", products: [{ name: "Sukari", units: [] }] }),
  });
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
}

async function ownShop(client: SupabaseClient): Promise<string> {
  const id = crypto.randomUUID();
  expect((await client.from("businesses").upsert([businessRow(id)])).error).toBeNull();
  return id;
}

/** Sends the calls at once; the service answers once each call is either with it or refused. */
async function burst(calls: (() => Promise<{ status: number; body: Record<string, unknown> }>)[]) {
  held = [];
  let answered = 0;
  const results = calls.map((call) => call().finally(() => (answered += 1)));
  const deadline = Date.now() + within(30_000);
  while (held.length + answered < calls.length) {
    if (Date.now() > deadline) throw new Error(`${held.length} held and ${answered} answered of ${calls.length}`);
    await new Promise((r) => setTimeout(r, 10));
  }
  for (const release of held) release();
  return Promise.all(results);
}

beforeAll(async () => {
  provider = http.createServer((req, res) => {
    req.resume();
    req.on("end", () => {
      const reply = () => {
        if (failNext > 0) {
          failNext -= 1;
          res.writeHead(500, { "content-type": "application/json" }).end(JSON.stringify({ error: "boom" }));
        } else res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify({ lines: [], customer: "", unmatched: [] }));
      };
      held.push(reply);
    });
  });
  await new Promise<void>((r) => provider.listen(0, "127.0.0.1", r));
  const url = `http://127.0.0.1:${(provider.address() as AddressInfo).port}/read`;
  backend = await startBackend({ functionEnv: { AI_PROVIDER: url, AI_TEXT_DAY_CAP: "3", AI_TEXT_TRIES_DAY: "20" } });
  owner = (await signUp(backend, "burst-owner")).client;
}, 60_000);

afterAll(async () => {
  await backend?.stop();
  await new Promise((r) => provider?.close(r));
});

const served = (results: { status: number; body: Record<string, unknown> }[]) => results.filter((r) => r.body.status === "ok").length;

describe("a burst of AI calls", () => {
  it("gets no more answers than the shop's day allows, the rest refused as the day's limit", async () => {
    const shop = await ownShop(owner);
    const results = await burst(Array.from({ length: 12 }, () => () => voice(owner, shop)));
    expect(served(results)).toBe(3);
    expect(results.filter((r) => r.status === 429 && r.body.error === "limit")).toHaveLength(9);
    expect(await backend.sql("SELECT uses FROM app_private.ai_uses WHERE business_id = $1", [shop])).toEqual([{ uses: 3 }]);
    expect((await voice(owner, shop)).body).toEqual({ error: "limit" });
  });

  it("gets no more answers across shops than the platform's day has left", async () => {
    const shops = await Promise.all(Array.from({ length: 4 }, () => ownShop(owner)));
    await backend.sql(
      "UPDATE app_private.ai_settings SET text_day_cap = (SELECT coalesce(sum(uses), 0) FROM app_private.ai_uses WHERE day = current_date AND tool <> 'photo') + 4",
    );
    try {
      const results = await burst(shops.flatMap((shop) => Array.from({ length: 3 }, () => () => voice(owner, shop))));
      expect(served(results)).toBe(4);
      expect(results.filter((r) => r.body.error === "limit")).toHaveLength(8);
    } finally {
      await backend.sql("UPDATE app_private.ai_settings SET text_day_cap = 5000");
    }
  });

  it("gives back the place of a call that failed", async () => {
    const shop = await ownShop(owner);
    failNext = 1;
    expect(served(await burst([() => voice(owner, shop)]))).toBe(0);
    expect(served(await burst(Array.from({ length: 4 }, () => () => voice(owner, shop))))).toBe(3);
  });
});
