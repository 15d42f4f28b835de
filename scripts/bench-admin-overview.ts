// The console's overview function over a seeded platform history (10,000 businesses, 1,000,000
// usage reports, and the shops' customers, products and sales), beside the plain aggregate
// queries that the same figures need, run one after the other on the same connection.
// Target: the function takes at most twice as long as the plain queries.
// BUSINESSES=, EVENTS=, SALES=, RUNS= change the sizes.
import os from "node:os";
import pg from "pg";
import { startBackend } from "../backend/testing/start";

const BUSINESSES = Number(process.env.BUSINESSES ?? 10_000);
const EVENTS = Number(process.env.EVENTS ?? 1_000_000);
const SALES = Number(process.env.SALES ?? 200_000);
const RUNS = Number(process.env.RUNS ?? 7);
const DAY = 86_400_000;

// Every figure of the overview as the plain query a person would write for it, with the same
// rules: live, non-test businesses; open, live sales that are not quotes and sold no gift card.
const COUNTED = `public.businesses b WHERE b.deleted_at IS NULL
  AND NOT EXISTS (SELECT 1 FROM app_private.business_admin a WHERE a.business_id = b.id AND a.is_test)`;
const SALE = `s.deleted_at IS NULL AND s.kind = 'sale' AND s.status = 'open'
  AND NOT (jsonb_typeof(s.items) = 'array' AND jsonb_array_length(s.items) = 1 AND s.items->0->>'product_id' IS NULL AND s.items->0->>'name' ~ '^Gift card [A-Z0-9]{8}$')`;
const active = (days: number) => `SELECT count(*) FROM ${COUNTED} AND b.id IN (
  SELECT s.business_id FROM public.sales s WHERE s.created_at >= extract(epoch FROM now() - interval '${days} days') * 1000 AND ${SALE}
  UNION SELECT u.business_id FROM app_private.usage_reports u WHERE u.business_id IS NOT NULL AND u.received_at >= now() - interval '${days} days')`;
const PLAIN = [
  `SELECT count(*) FROM ${COUNTED}`,
  `SELECT count(*) FROM ${COUNTED} AND b.created_at > extract(epoch FROM now() - interval '7 days') * 1000`,
  active(7),
  active(30),
  `SELECT count(*) FROM ${COUNTED} AND b.id IN (SELECT f.business_id FROM app_private.business_flags f WHERE f.suspended)`,
  `SELECT count(*) FROM public.customers c WHERE c.deleted_at IS NULL AND c.business_id IN (SELECT b.id FROM ${COUNTED})`,
  `SELECT count(*) FROM public.products p WHERE p.deleted_at IS NULL AND p.business_id IN (SELECT b.id FROM ${COUNTED})`,
  `SELECT count(*), coalesce(sum(s.total), 0) FROM public.sales s WHERE ${SALE} AND s.business_id IN (SELECT b.id FROM ${COUNTED})`,
  `SELECT count(*) FROM auth.users u WHERE NOT u.is_anonymous`,
  `SELECT b.id, b.name, b.settings->'owner', b.created_at,
     (SELECT u.email FROM public.members m JOIN auth.users u ON u.id = m.user_id WHERE m.business_id = b.id AND m.role = 'owner' AND NOT u.is_anonymous LIMIT 1)
   FROM ${COUNTED} ORDER BY b.created_at DESC NULLS LAST, b.id LIMIT 8`,
];

async function seed(db: pg.Client): Promise<void> {
  const now = Date.now();
  // Seeding only: the sync triggers (cursor stamps, ownership) are not what is measured.
  await db.query("SET session_replication_role = replica");
  await db.query(
    `INSERT INTO public.businesses (id, name, created_at, updated_at, settings)
     SELECT 'b' || i, 'Duka ' || i, $1::numeric - (i % 400) * $2::numeric, $1::numeric, '{"owner":{"name":"Mama"}}'::jsonb FROM generate_series(1, $3) i`,
    [now, DAY, BUSINESSES],
  );
  await db.query("INSERT INTO app_private.business_admin (business_id, is_test) SELECT 'b' || i, true FROM generate_series(1, $1, 100) i", [BUSINESSES]);
  await db.query("INSERT INTO app_private.business_flags (business_id, suspended) SELECT 'b' || i, true FROM generate_series(7, $1, 50) i", [BUSINESSES]);
  await db.query(
    `INSERT INTO public.customers (id, business_id, name, created_at, updated_at, deleted_at)
     SELECT 'c' || i, 'b' || (1 + i % $1), 'Customer ' || i, $2::numeric, $2::numeric, CASE WHEN i % 20 = 0 THEN $2::numeric END FROM generate_series(1, $1 * 5) i`,
    [BUSINESSES, now],
  );
  await db.query(
    `INSERT INTO public.products (id, business_id, name, created_at, updated_at)
     SELECT 'p' || i, 'b' || (1 + i % $1), 'Product ' || i, $2::numeric, $2::numeric FROM generate_series(1, $1 * 10) i`,
    [BUSINESSES, now],
  );
  await db.query(
    `INSERT INTO public.sales (id, business_id, kind, status, total, created_at, sold_at, updated_at, items)
     SELECT 's' || i, 'b' || (1 + i % $1), CASE WHEN i % 25 = 0 THEN 'quote' ELSE 'sale' END, CASE WHEN i % 40 = 0 THEN 'cancelled' ELSE 'open' END,
            50 + i % 900, $2::numeric - (i % 90) * $3::numeric, $2::numeric - (i % 90) * $3::numeric, $2::numeric,
            -- One sale in 30 sells a gift card; the others a product or two.
            CASE WHEN i % 30 = 0 THEN jsonb_build_array(jsonb_build_object('product_id', NULL, 'name', 'Gift card ' || upper(substr(md5(i::text), 1, 8)), 'qty', 1))
                 ELSE jsonb_build_array(jsonb_build_object('product_id', 'p' || i, 'name', 'Product', 'qty', 1)) END
     FROM generate_series(1, $4) i`,
    [BUSINESSES, now, DAY, SALES],
  );
  // A third of the reports come from phones that are not signed in.
  await db.query(
    `INSERT INTO app_private.usage_reports (device, session, surface, business_id, report, received_at)
     SELECT 'd' || (i % ($1 * 3)), 'v' || (i / 4), 'app', CASE WHEN i % 3 = 0 THEN NULL ELSE 'b' || (1 + i % $1) END,
            '{"seconds":15,"events":[{"k":"page","n":"/app"}]}'::jsonb, now() - (i % 90) * interval '1 day' - (i % 1440) * interval '1 minute'
     FROM generate_series(1, $2) i`,
    [BUSINESSES, EVENTS],
  );
  await db.query("SET session_replication_role = DEFAULT");
  await db.query("ANALYZE");
}

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function main(): Promise<void> {
  const backend = await startBackend();
  try {
    const db = new pg.Client(backend.database);
    db.on("error", () => {});
    await db.connect();
    let t = performance.now();
    await seed(db);
    const seeded = performance.now() - t;
    const [{ id: admin }] = await backend.sql<{ id: string }>("INSERT INTO auth.users (email, is_anonymous) VALUES ('bench-admin@example.co.ke', false) RETURNING id");
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, 'bench-admin@example.co.ke', 'support')", [admin]);
    await db.query("SELECT set_config('request.jwt.claims', $1, false)", [JSON.stringify({ sub: admin, role: "authenticated" })]);

    const fn = async () => (await db.query("SELECT public.admin_overview() AS o")).rows[0].o;
    const plain = async () => {
      for (const q of PLAIN) await db.query(q);
    };
    // Both sides give the same figures, or the comparison means nothing.
    const o = await fn();
    const check = (await db.query(PLAIN[0])).rows[0].count;
    if (Number(o.businesses) !== Number(check)) throw new Error(`overview says ${o.businesses} businesses, the plain count ${check}`);
    const sold = (await db.query(PLAIN[7])).rows[0].count;
    if (Number(o.sales) !== Number(sold)) throw new Error(`overview says ${o.sales} sales, the plain count ${sold}`);
    await plain();

    const fnTimes: number[] = [];
    const plainTimes: number[] = [];
    for (let i = 0; i < RUNS; i++) {
      t = performance.now();
      await fn();
      fnTimes.push(performance.now() - t);
      t = performance.now();
      await plain();
      plainTimes.push(performance.now() - t);
    }
    await db.end();
    const f = median(fnTimes);
    const p = median(plainTimes);
    console.log(`admin overview bench: ${BUSINESSES} businesses, ${EVENTS} usage reports, ${SALES} sales, ${BUSINESSES * 5} customers, ${BUSINESSES * 10} products (seeded in ${(seeded / 1000).toFixed(1)} s)`);
    console.log(`  answer: ${o.businesses} businesses, ${o.active_7d} active in 7 days, ${o.active_30d} in 30, ${o.sales} sales`);
    console.log(`  admin_overview()            median ${f.toFixed(1).padStart(8)} ms of ${RUNS}`);
    console.log(`  plain aggregate queries (${PLAIN.length}) median ${p.toFixed(1).padStart(8)} ms of ${RUNS}`);
    console.log(`  function / plain            ${(f / p).toFixed(2)}x (target <= 2.00x)`);
    console.log(`  load average                ${os.loadavg().map((x) => x.toFixed(2)).join(" ")}`);
  } catch (e) {
    console.error(e);
    process.exitCode = 1;
  } finally {
    await backend.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
