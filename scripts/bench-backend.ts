// Gateway throughput beside direct SQL: 10,000 rows pushed in batches of 200 and pulled back
// in pages of 500, through the real client library and the gateway, and the same rows with
// plain SQL over one connection under the same role and claims (so row-level security and
// the sync triggers cost the same on both sides). Target: the gateway reaches a third of SQL.
import { randomUUID } from "node:crypto";
import pg from "pg";
import { startBackend } from "../backend/testing/start";
import { testClient } from "../backend/testing/client";

const ROWS = 10_000;
const BATCH = 200;
const PAGE = 500;

function rows(business: string, n: number): Record<string, unknown>[] {
  const now = Date.now();
  return Array.from({ length: n }, (_, i) => ({
    id: randomUUID(), business_id: business, created_at: now, updated_at: now, deleted_at: null,
    name: `Customer ${i}`, phone: `07${String(10_000_000 + i)}`, email: "", notes: "bench", custom: { a: i }, price_level: "", credit_limit: null,
  }));
}

const COLS = ["id", "business_id", "created_at", "updated_at", "deleted_at", "name", "phone", "email", "notes", "custom", "price_level", "credit_limit"];

async function main(): Promise<void> {
  const backend = await startBackend();
  try {
    const client = testClient(backend.url, backend.anonKey);
    const { data, error } = await client.auth.signUp({ email: `bench-${randomUUID().slice(0, 6)}@example.co.ke`, password: "pass-word-123" });
    if (error) throw error;
    const userId = data.user!.id;
    const claims = JSON.stringify((JSON.parse(Buffer.from(data.session!.access_token.split(".")[1], "base64url").toString())));
    const newBusiness = async () => {
      const id = randomUUID();
      const r = await client.from("businesses").upsert([{ id, name: "Bench", updated_at: Date.now() }]);
      if (r.error) throw new Error(r.error.message);
      return id;
    };
    const viaGateway = await newBusiness();
    const viaSql = await newBusiness();

    const db = new pg.Client({ ...backend.database, user: "authenticator" });
    db.on("error", () => {});
    await db.connect();
    const asUser = async <T>(fn: () => Promise<T>): Promise<T> => {
      await db.query("BEGIN");
      await db.query("SELECT set_config('role', 'authenticated', true), set_config('request.jwt.claims', $1, true)", [claims]);
      const out = await fn();
      await db.query("COMMIT");
      return out;
    };

    // Warm both paths up.
    const warm = await newBusiness();
    await client.from("customers").upsert(rows(warm, 10));
    await client.from("customers").select("*").eq("business_id", warm);
    await asUser(() => db.query("SELECT * FROM public.customers WHERE business_id = $1", [warm]));

    const gwRows = rows(viaGateway, ROWS);
    let t = performance.now();
    for (let i = 0; i < ROWS; i += BATCH) {
      const r = await client.from("customers").upsert(gwRows.slice(i, i + BATCH));
      if (r.error) throw new Error(r.error.message);
    }
    const gwPush = performance.now() - t;

    const sqlRows = rows(viaSql, ROWS);
    t = performance.now();
    for (let i = 0; i < ROWS; i += BATCH) {
      const batch = sqlRows.slice(i, i + BATCH);
      const params: unknown[] = [];
      const values = batch.map((r) => `(${COLS.map((c) => {
        params.push(c === "custom" ? JSON.stringify(r[c]) : r[c]);
        return `$${params.length}`;
      }).join(", ")})`);
      await asUser(() => db.query(
        `INSERT INTO public.customers (${COLS.join(", ")}) VALUES ${values.join(", ")}
         ON CONFLICT (business_id, id) DO UPDATE SET ${COLS.filter((c) => c !== "id" && c !== "business_id").map((c) => `${c} = EXCLUDED.${c}`).join(", ")}`, params));
    }
    const sqlPush = performance.now() - t;

    t = performance.now();
    let gwPulled = 0;
    let after: { s: string; id: string } | null = null;
    for (;;) {
      let q = client.from("customers").select("*").eq("business_id", viaGateway);
      q = after ? q.or(`server_updated_at.gt.${after.s},and(server_updated_at.eq.${after.s},id.gt.${after.id})`) : q.gt("server_updated_at", "1970-01-01T00:00:00Z");
      const { data: page, error: e } = await q.order("server_updated_at").order("id").limit(PAGE);
      if (e) throw new Error(e.message);
      gwPulled += page!.length;
      if (page!.length < PAGE) break;
      after = { s: page![page!.length - 1].server_updated_at, id: page![page!.length - 1].id };
    }
    const gwPull = performance.now() - t;

    t = performance.now();
    let sqlPulled = 0;
    let cursor = { s: "1970-01-01T00:00:00Z", id: "" };
    for (;;) {
      const page = await asUser(() => db.query(
        `SELECT * FROM public.customers WHERE business_id = $1 AND (server_updated_at, id) > ($2, $3)
         ORDER BY server_updated_at, id LIMIT ${PAGE}`, [viaSql, cursor.s, cursor.id]));
      sqlPulled += page.rows.length;
      if (page.rows.length < PAGE) break;
      const last = page.rows[page.rows.length - 1];
      cursor = { s: last.server_updated_at, id: last.id };
    }
    const sqlPull = performance.now() - t;
    await db.end();

    if (gwPulled !== ROWS || sqlPulled !== ROWS) throw new Error(`pulled ${gwPulled} / ${sqlPulled} rows, expected ${ROWS}`);
    const rate = (ms: number) => Math.round(ROWS / (ms / 1000));
    const line = (what: string, gw: number, direct: number) =>
      console.log(`${what.padEnd(32)} gateway ${String(rate(gw)).padStart(7)} rows/s   direct SQL ${String(rate(direct)).padStart(7)} rows/s   gateway/SQL ${(direct / gw).toFixed(2)} (target >= 0.33)`);
    console.log(`backend bench: ${ROWS} customer rows, push batches of ${BATCH}, pull pages of ${PAGE}, one user ${userId.slice(0, 8)}`);
    line(`push (${ROWS / BATCH} upserts)`, gwPush, sqlPush);
    line(`pull (${Math.ceil(ROWS / PAGE) + 1} pages, keyset)`, gwPull, sqlPull);
  } finally {
    await backend.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
