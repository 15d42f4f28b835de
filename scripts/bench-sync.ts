// The first synchronisation of a large shop into an empty device database, in Debian's
// Chromium against the local backend: its time and rows per second beside the floor (the same
// pages fetched without storing them), in the same run. Sizes scale with SCALE (default 1).
// Beside them: the same pages stored alone, through Dexie and with bare IndexedDB puts at both
// durabilities, which is what one record per row costs in this browser at the least. Then the
// first sync again with the live data of the sale screen, the stock list and a customer list
// open (LIVE=0 leaves it out).
import fs from "node:fs";
import { randomUUID } from "node:crypto";
import { launchChromium } from "../tests/e2e/lib/chromium";
import { startHarnessServer } from "../web/data/testing/dev-server";
import { startBackend } from "../backend/testing/start";
import { testClient } from "../backend/testing/client";

const SCALE = Number(process.env.SCALE ?? 1);
const LIVE = process.env.LIVE !== "0";
const LIVE_TARGET = 1.2;
const TARGET = 2;
const sizes = {
  products: Math.round(20_000 * SCALE),
  sales: Math.round(50_000 * SCALE),
  payments: Math.round(60_000 * SCALE),
  stock_movements: Math.round(100_000 * SCALE),
};

const harness = await startHarnessServer();
const origin = new URL(harness.harnessUrl).origin;
const backend = await startBackend({ corsOrigins: [origin] });
const { context, userDataDir } = await launchChromium();
try {
  const email = `bench-${randomUUID().slice(0, 8)}@example.co.ke`;
  const password = "pass-word-123";
  const client = testClient(backend.url, backend.anonKey);
  const signUp = await client.auth.signUp({ email, password });
  if (signUp.error) throw signUp.error;
  const businessId = randomUUID();
  const now = Date.now();
  const made = await client.from("businesses").upsert([{ id: businessId, name: "Duka Kubwa", currency: "KES", created_at: now, updated_at: now, deleted_at: null, settings: {} }]);
  if (made.error) throw made.error;

  const t0 = performance.now();
  // The backend stamps rows one by one under the business's clock; for a quarter of a million
  // rows that takes minutes, so the seed writes strictly increasing stamps itself and then
  // sets the clock past them, as if the rows had been pushed a day ago.
  const tables = Object.keys(sizes) as (keyof typeof sizes)[];
  for (const t of tables) await backend.sql(`ALTER TABLE public.${t} DISABLE TRIGGER sync_row`);
  const stamp = (offset: number) =>
    `to_char((now() AT TIME ZONE 'UTC') - interval '1 day' + ((${offset} + g) * interval '1 microsecond'), 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"')`;
  // Records shaped like the shop's own: a product list, sales of three lines each with their
  // payments and stock movements.
  await backend.sql(
    `INSERT INTO products (id, business_id, created_at, updated_at, deleted_at, name, barcode, base_unit, sell_price, cost_price,
       low_stock_level, track_stock, units, level_prices, track_expiry, category, server_updated_at)
     SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, 'Product ' || g, lpad(g::text, 13, '6'), 'piece', 50 + g % 500, 30 + g % 300,
       5, true, '[{"name":"box","factor":12}]', '{}', false, 'General', ${stamp(0)}
     FROM generate_series(1, $3::int) g`,
    [businessId, now, sizes.products],
  );
  await backend.sql(
    `INSERT INTO sales (id, business_id, created_at, updated_at, deleted_at, kind, number, customer_id, customer_name, items, subtotal,
       vat_rate, vat_amount, total, status, sold_at, created_by, receipt_token, server_updated_at)
     SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, 'sale', 'INV-AB' || lpad(g::text, 6, '0'), NULL, '',
       jsonb_build_array(
         jsonb_build_object('product_id', 'p1', 'name', 'Unga 2kg', 'unit', 'piece', 'factor', 1, 'qty', 2, 'price', 210, 'line_total', 420),
         jsonb_build_object('product_id', 'p2', 'name', 'Sukari 1kg', 'unit', 'piece', 'factor', 1, 'qty', 1, 'price', 160, 'line_total', 160),
         jsonb_build_object('product_id', 'p3', 'name', 'Mafuta 1L', 'unit', 'piece', 'factor', 1, 'qty', 1, 'price', 350, 'line_total', 350)),
       930, 16, 128.28, 930, 'open', $2::bigint - g * 1000, 'Amina', 'abcdefghijkmnopqrstu', ${stamp(1_000_000)}
     FROM generate_series(1, $3::int) g`,
    [businessId, now, sizes.sales],
  );
  await backend.sql(
    `INSERT INTO payments (id, business_id, created_at, updated_at, deleted_at, direction, customer_id, supplier_id, sale_id, purchase_id,
       amount, method, reference, note, paid_at, created_by, server_updated_at)
     SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, 'in', NULL, NULL, gen_random_uuid()::text, NULL, 930, 'cash', '', '', $2::bigint - g * 1000, 'Amina', ${stamp(2_000_000)}
     FROM generate_series(1, $3::int) g`,
    [businessId, now, sizes.payments],
  );
  await backend.sql(
    `INSERT INTO stock_movements (id, business_id, created_at, updated_at, deleted_at, product_id, qty, reason, ref_id, note, moved_at,
       created_by, expires_at, batch, server_updated_at)
     SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, gen_random_uuid()::text, -2, 'sale', gen_random_uuid()::text, '', $2::bigint - g * 1000,
       'Amina', NULL, '', ${stamp(3_000_000)}
     FROM generate_series(1, $3::int) g`,
    [businessId, now, sizes.stock_movements],
  );
  for (const t of tables) await backend.sql(`ALTER TABLE public.${t} ENABLE TRIGGER sync_row`);
  await backend.sql(
    `INSERT INTO app_private.sync_clocks (business_id, last) VALUES ($1, now()) ON CONFLICT (business_id) DO UPDATE SET last = greatest(app_private.sync_clocks.last, now())`,
    [businessId],
  );
  await backend.sql("VACUUM ANALYZE");
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log(`seeded ${total.toLocaleString("en")} rows in ${((performance.now() - t0) / 1000).toFixed(1)} s`);

  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(harness.harnessUrl.replace("/data/testing/harness.html", "/data/sync/bench/sync.html"));
  await page.waitForFunction("typeof window.runSyncBench === 'function'", null, { timeout: 120_000 });
  const args = { url: backend.url, key: backend.anonKey, email, password, businessId, live: LIVE };
  const r = (await page.evaluate(`window.runSyncBench(${JSON.stringify(args)})`)) as {
    sync: { ms: number; rows: number; stored: number };
    watched: { ms: number; rows: number; stored: number; reruns: number } | null;
    floorMs: number;
    floors: number[];
    floorRows: number;
    storeMs: number;
    bareMs: number;
    bareRelaxedMs: number;
  };
  const rate = (rows: number, ms: number) => Math.round(rows / (ms / 1000)).toLocaleString("en");
  const ratio = r.sync.ms / r.floorMs;
  console.log(
    `first sync of ${sizes.products.toLocaleString("en")} products, ${sizes.sales.toLocaleString("en")} sales, ` +
      `${sizes.payments.toLocaleString("en")} payments, ${sizes.stock_movements.toLocaleString("en")} movements (+1 business), ` +
      `pages of 500, 6 workers, strict durability`,
  );
  console.log(`  first sync        ${(r.sync.ms / 1000).toFixed(2)} s   ${rate(r.sync.rows, r.sync.ms)} rows/s   (${r.sync.stored.toLocaleString("en")} rows stored)`);
  console.log(`  floor (fetch only) ${(r.floorMs / 1000).toFixed(2)} s   ${rate(r.floorRows, r.floorMs)} rows/s   (runs: ${r.floors.map((f) => (f / 1000).toFixed(2)).join(" s, ")} s)`);
  const perRow = (ms: number) => `${Math.round((ms * 1000) / r.floorRows)} µs/row`;
  console.log(`  storing alone      ${(r.storeMs / 1000).toFixed(2)} s   ${rate(r.floorRows, r.storeMs)} rows/s   ${perRow(r.storeMs)}   (the same pages put into an empty database, no reads, no network)`);
  console.log(`  bare IndexedDB     ${(r.bareMs / 1000).toFixed(2)} s   ${rate(r.floorRows, r.bareMs)} rows/s   ${perRow(r.bareMs)}   (the same, one put() per row without Dexie, strict)`);
  console.log(`  bare, relaxed      ${(r.bareRelaxedMs / 1000).toFixed(2)} s   ${rate(r.floorRows, r.bareRelaxedMs)} rows/s   ${perRow(r.bareRelaxedMs)}   (the same, relaxed durability)`);
  if (r.watched) {
    const live = r.watched.ms / r.sync.ms;
    console.log(
      `  with screens open  ${(r.watched.ms / 1000).toFixed(2)} s   ${rate(r.watched.rows, r.watched.ms)} rows/s   ` +
        `(the live data of the sale screen, stock list and a customer list open; ${r.watched.reruns} redraws)   ` +
        `${live.toFixed(2)}x the sync with none (target at most ${LIVE_TARGET}x)${live <= LIVE_TARGET ? "" : "  ABOVE TARGET"}`,
    );
  }
  console.log(`  ratio             ${ratio.toFixed(2)}x (target at most ${TARGET}x)${ratio <= TARGET ? "" : "  ABOVE TARGET"}`);
  console.log(`  sync / bare puts   ${(r.sync.ms / r.bareMs).toFixed(2)}x (what the sync costs beyond the browser's own cost of one record per row)`);
  if (r.sync.stored !== total + 1 || r.sync.rows !== total + 1) {
    console.error(`  stored ${r.sync.stored} rows, pulled ${r.sync.rows}, expected ${total + 1}`);
    process.exitCode = 1;
  }
} finally {
  await context.close();
  await harness.close();
  await backend.stop();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
