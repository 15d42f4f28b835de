// Eight writers push into one business while a reader pulls by cursor the whole time. The
// reader must end up holding every row in its last committed version: a stamp handed out
// before an earlier one commits would be skipped by the cursor for good.
import { expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, record, signedIn, sql } from "./helpers";

const WRITERS = 8;
const WRITE_FOR_MS = 2500;
const PAGE = 500;

interface Seen {
  stamp: string;
  updatedAt: number;
}

/** One pull run the sound way: pages by (server_updated_at, id) after the cursor. */
async function pullRun(client: SupabaseClient, business: string, cursor: string, into: Map<string, Seen>): Promise<string> {
  let after: { s: string; id: string } | null = null;
  let greatest = cursor;
  for (;;) {
    let q = client.from("customers").select("id, updated_at, server_updated_at").eq("business_id", business);
    q = after ? q.or(`server_updated_at.gt.${after.s},and(server_updated_at.eq.${after.s},id.gt.${after.id})`) : q.gt("server_updated_at", cursor);
    const { data, error } = await q.order("server_updated_at").order("id").limit(PAGE);
    if (error) throw new Error(error.message);
    for (const r of data!) {
      const prev = into.get(r.id);
      if (!prev || prev.stamp < r.server_updated_at) into.set(r.id, { stamp: r.server_updated_at, updatedAt: Number(r.updated_at) });
    }
    if (data!.length) {
      const last = data![data!.length - 1];
      after = { s: last.server_updated_at, id: last.id };
      if (last.server_updated_at > greatest) greatest = last.server_updated_at;
    }
    if (data!.length < PAGE) return greatest;
  }
}

it("loses no row while 8 writers push and a reader pulls by cursor", async () => {
  const owner = await signedIn("concurrent");
  const business = await newBusiness(owner.client);
  // Each writer is its own signed-in device of the same owner.
  const writers = await Promise.all(
    Array.from({ length: WRITERS }, async () => {
      const c = anonClient();
      const { error } = await c.auth.signInWithPassword({ email: owner.email, password: "pass-word-123" });
      if (error) throw error;
      return c;
    }),
  );
  const deadline = Date.now() + WRITE_FOR_MS;
  let written = 0;
  let failures = 0;
  // The reader's pull runs so far: the writers go on until it has made a few while they wrote,
  // however slow the machine.
  let runs = 0;
  const writing = writers.map(async (c, w) => {
    const mine: Record<string, unknown>[] = [];
    let round = 0;
    while (Date.now() < deadline || runs < 3) {
      round++;
      // New rows, and newer versions of some of this writer's earlier rows.
      const fresh = Array.from({ length: 5 + ((w + round) % 20) }, () => record(business, { name: `w${w}` }));
      const edits = mine.filter((_, i) => (i + round) % 7 === 0).slice(0, 10).map((r) => ({ ...r, name: `w${w}r${round}`, updated_at: Date.now() }));
      const { error } = await c.from("customers").upsert([...fresh, ...edits]);
      if (error) {
        failures++;
        continue;
      }
      mine.push(...fresh);
      written += fresh.length;
    }
  });

  const reader = anonClient();
  await reader.auth.signInWithPassword({ email: owner.email, password: "pass-word-123" });
  const held = new Map<string, Seen>();
  let cursor = "1970-01-01T00:00:00Z";
  let done = false;
  const allWritten = Promise.all(writing).then(() => {
    done = true;
  });
  while (!done) {
    cursor = await pullRun(reader, business, cursor, held);
    runs++;
  }
  await allWritten;
  cursor = await pullRun(reader, business, cursor, held);

  const stored = await sql<{ id: string; server_updated_at: string; updated_at: string }>(
    "SELECT id, server_updated_at, updated_at FROM customers WHERE business_id = $1", [business]);
  const missing = stored.filter((r) => !held.has(r.id));
  const stale = stored.filter((r) => held.has(r.id) && held.get(r.id)!.stamp !== r.server_updated_at);
  console.log(`concurrency: ${WRITERS} writers committed ${stored.length} rows (${written} new), ` +
    `the reader holds ${held.size} after ${runs + 1} pull runs; missing ${missing.length}, stale ${stale.length}`);
  expect(failures).toBe(0);
  expect(stored.length).toBe(written);
  expect(missing).toEqual([]);
  expect(stale).toEqual([]);
  expect(runs).toBeGreaterThan(1);
});
