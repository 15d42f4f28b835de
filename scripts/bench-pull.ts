// The pull's pages of one large table through the synchronisation's own adapter and the local
// backend, each page's time from the first to the last, beside the first page's; and the whole
// pull beside the same requests sent raw (plain fetch, no client library), in the same run.
// The table's statistics are stale, as a busy shop's first push leaves them: analysed while
// empty, then filled, with the table's autovacuum held off so that it cannot analyse midway.
// Then the same once analysed. Sizes: SIZES=2500,10000,40000 (rows of sales per business).
import { execSync } from "node:child_process";
import { randomUUID } from "node:crypto";
import { startBackend } from "../backend/testing/start";
import { testClient } from "../backend/testing/client";
import { createRemote, type PageAfter } from "../web/data/remote/adapter";
import { PULL_PAGE } from "../web/data/sync/pull";

const SIZES = (process.env.SIZES ?? "2500,10000,40000").split(",").map(Number);
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const PAGE_TARGET = 2;
const RAW_TARGET = 1.2;
const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

interface Sent {
  url: string;
  init: RequestInit;
}

const backend = await startBackend();
try {
  // Every request the adapter makes is kept, so that the floor sends the very same ones.
  let record: Sent[] | null = null;
  const keeping: typeof fetch = (input, init) => {
    if (record) record.push({ url: String(input instanceof Request ? input.url : input), init: { method: init?.method, headers: init?.headers, body: init?.body } });
    return fetch(input, init);
  };
  const client = testClient(backend.url, backend.anonKey, { global: { fetch: keeping } });
  const signUp = await client.auth.signUp({ email: `bench-${randomUUID().slice(0, 8)}@example.co.ke`, password: "pass-word-123" });
  if (signUp.error) throw signUp.error;
  const remote = createRemote(client);

  await backend.sql("ANALYZE public.sales");
  await backend.sql("ALTER TABLE public.sales SET (autovacuum_enabled = false)");
  await backend.sql("ALTER TABLE public.sales DISABLE TRIGGER sync_row");
  const businesses: { id: string; rows: number }[] = [];
  for (const rows of SIZES) {
    const id = randomUUID();
    const made = await client.from("businesses").upsert([{ id, name: "Duka", currency: "KES", created_at: Date.now(), updated_at: Date.now(), deleted_at: null, settings: {} }]);
    if (made.error) throw made.error;
    await backend.sql(
      `INSERT INTO sales (id, business_id, created_at, updated_at, deleted_at, kind, number, customer_id, customer_name, items, subtotal,
         vat_rate, vat_amount, total, status, sold_at, created_by, receipt_token, server_updated_at)
       SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, 'sale', 'INV-AB' || lpad(g::text, 6, '0'), NULL, '',
         jsonb_build_array(jsonb_build_object('product_id', 'p1', 'name', 'Unga 2kg', 'unit', 'piece', 'factor', 1, 'qty', 2, 'price', 210, 'line_total', 420)),
         420, 16, 57.93, 420, 'open', $2::bigint - g * 1000, 'Amina', '',
         to_char((now() AT TIME ZONE 'UTC') - interval '1 day' + (g * interval '1 microsecond'), 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"')
       FROM generate_series(1, $3::int) g`,
      [id, Date.now(), rows],
    );
    businesses.push({ id, rows });
  }
  await backend.sql("ALTER TABLE public.sales ENABLE TRIGGER sync_row");

  const pull = async (businessId: string) => {
    const times: number[] = [];
    let after: PageAfter | null = null;
    let rows = 0;
    const t0 = performance.now();
    for (;;) {
      const t = performance.now();
      const page = await remote.fetchPage("sales", businessId, "1970-01-01T00:00:00Z", after, PULL_PAGE);
      times.push(performance.now() - t);
      rows += page.length;
      if (page.length < PULL_PAGE) break;
      const last = page[page.length - 1];
      after = { server_updated_at: last.server_updated_at, id: last.id };
    }
    return { ms: performance.now() - t0, rows, times };
  };
  const raw = async (sent: Sent[]) => {
    const t0 = performance.now();
    for (const s of sent) {
      const res = await fetch(s.url, s.init);
      await res.json();
    }
    return performance.now() - t0;
  };

  const measure = async (label: string) => {
    console.log(`${label} (${load()})`);
    for (const b of businesses) {
      await pull(b.id); // warm
      const pulls: Awaited<ReturnType<typeof pull>>[] = [];
      const raws: number[] = [];
      for (let round = 0; round < ROUNDS; round++) {
        record = [];
        pulls.push(await pull(b.id));
        const sent = record;
        record = null;
        raws.push(await raw(sent));
      }
      const best = pulls.reduce((a, x) => (x.ms < a.ms ? x : a));
      if (best.rows !== b.rows) throw new Error(`pulled ${best.rows} rows of ${b.rows}`);
      const n = best.times.length;
      // Each page's time, the median over the rounds page by page; the last, short page apart.
      const perPage = best.times.map((_, i) => median(pulls.map((p) => p.times[i]))).slice(0, Math.max(1, n - 1));
      const tenth = Math.max(1, Math.floor(perPage.length / 10));
      const first = perPage[0];
      const worst = Math.max(...perPage);
      const early = median(perPage.slice(0, tenth));
      const late = median(perPage.slice(-tenth));
      const pullMs = median(pulls.map((p) => p.ms));
      const rawMs = median(raws);
      console.log(
        `  ${b.rows.toLocaleString("en").padStart(6)} rows, ${n} pages: pull ${pullMs.toFixed(0)} ms, raw requests ${rawMs.toFixed(0)} ms, ` +
          `${(pullMs / rawMs).toFixed(2)}x (target at most ${RAW_TARGET}x)${pullMs / rawMs <= RAW_TARGET ? "" : "  ABOVE TARGET"}`,
      );
      console.log(
        `         first page ${first.toFixed(1)} ms, slowest ${worst.toFixed(1)} ms = ${(worst / first).toFixed(2)}x the first; ` +
          `first tenth median ${early.toFixed(1)} ms, last tenth ${late.toFixed(1)} ms = ${(early / late).toFixed(2)}x (target: every page at most ${PAGE_TARGET}x another)` +
          `${worst / first <= PAGE_TARGET && early / late <= PAGE_TARGET ? "" : "  ABOVE TARGET"}`,
      );
    }
  };
  await measure("statistics stale (analysed while empty)");
  await backend.sql("ANALYZE public.sales");
  await measure("after ANALYZE");
} finally {
  await backend.stop();
}
