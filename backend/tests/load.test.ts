// Fifty shops push and pull at once, each as its own signed-in owner, with pauses between
// rounds as a device's sync makes them: some short, some about as long as a connection is kept
// idle. Every request must be answered (no connection reset on a reused socket) and every shop
// must pull back exactly what it pushed.
import { expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { newBusiness, record, signedIn } from "./helpers";

const SHOPS = 50;
const ROUNDS = 5;
const PAGE = 200;

/** Pauses that straddle how long the gateway and the client keep an idle connection. */
function pause(shop: number, round: number): number {
  return ((shop * 7 + round * 13) % 12) * 500;
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function pullAll(client: SupabaseClient, business: string): Promise<Set<string>> {
  const ids = new Set<string>();
  let after: { s: string; id: string } | null = null;
  for (;;) {
    let q = client.from("customers").select("id, server_updated_at").eq("business_id", business);
    q = after ? q.or(`server_updated_at.gt.${after.s},and(server_updated_at.eq.${after.s},id.gt.${after.id})`) : q.gt("server_updated_at", "1970-01-01T00:00:00Z");
    const { data, error } = await q.order("server_updated_at").order("id").limit(PAGE);
    if (error) throw new Error(error.message);
    for (const r of data!) ids.add(r.id);
    if (data!.length < PAGE) return ids;
    const last = data![data!.length - 1];
    after = { s: last.server_updated_at, id: last.id };
  }
}

it(`answers every request of ${SHOPS} shops pushing and pulling at once`, async () => {
  const shops = await Promise.all(
    Array.from({ length: SHOPS }, async (_, i) => {
      const { client } = await signedIn(`load${i}`);
      return { client, business: await newBusiness(client, `Duka ${i}`), pushed: new Set<string>() };
    }),
  );
  const errors: string[] = [];
  const note = (e: unknown) => errors.push(e instanceof Error ? e.message : String(e));
  await Promise.all(
    shops.map(async (shop, i) => {
      for (let round = 0; round < ROUNDS; round++) {
        await sleep(pause(i, round));
        const rows = Array.from({ length: 20 + ((i + round) % 30) }, (_, n) => record(shop.business, { name: `Mteja ${round}-${n}`, phone: "" }));
        const { error } = await shop.client.from("customers").upsert(rows);
        if (error) note(error);
        else for (const r of rows) shop.pushed.add(r.id as string);
        try {
          await pullAll(shop.client, shop.business);
        } catch (e) {
          note(e);
        }
      }
    }),
  );
  expect(errors).toEqual([]);
  for (const shop of shops) expect(await pullAll(shop.client, shop.business)).toEqual(shop.pushed);
}, 240_000);
