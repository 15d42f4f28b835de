// The pull's pages as the synchronisation's adapter reads them: every row once, in (stamp, id)
// order also where rows share a stamp, nothing of another business, and each page read by the
// table's pull index from the previous row on, whatever the table's statistics say.
import { randomUUID } from "node:crypto";
import pg from "pg";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { createRemote, type PageAfter, type Remote } from "../../web/data/remote/adapter";
import { anonClient, env, newBusiness, signedIn } from "./helpers";

const START = "1970-01-01T00:00:00Z";

let owner: SupabaseClient;
let remote: Remote;
let business: string;
let large: string;
let db: pg.Client;

/** Rows written past the sync triggers (this session only), `perStamp` of them sharing each stamp. */
async function seedRows(table: string, biz: string, n: number, perStamp: number): Promise<void> {
  await db.query("BEGIN");
  await db.query("SET LOCAL session_replication_role = replica");
  await db.query(
    `INSERT INTO public.${table} (id, business_id, created_at, updated_at, deleted_at, stocktake_id, product_id, qty, server_updated_at)
     SELECT gen_random_uuid()::text, $1, 1, 1, NULL, 'st', 'p' || g, g,
       to_char(timestamp '2025-01-01' + ((g / $3::int) * interval '1 millisecond'), 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"')
     FROM generate_series(1, $2::int) g`,
    [biz, n, perStamp],
  );
  await db.query("COMMIT");
}

async function pullAll(r: Remote, table: "stocktake_counts" | "businesses", biz: string, cursor = START): Promise<{ ids: string[]; pages: number }> {
  const ids: string[] = [];
  let after: PageAfter | null = null;
  let pages = 0;
  for (;;) {
    const page = await r.fetchPage(table, biz, cursor, after, 500);
    pages++;
    ids.push(...page.map((row) => row.id));
    if (page.length < 500) return { ids, pages };
    const last = page[page.length - 1];
    after = { server_updated_at: last.server_updated_at, id: last.id };
  }
}

beforeAll(async () => {
  ({ client: owner } = await signedIn("pull-pages"));
  remote = createRemote(owner);
  business = await newBusiness(owner, "Pages");
  db = new pg.Client(env().database as pg.ClientConfig);
  db.on("error", () => {});
  await db.connect();
  await seedRows("stocktake_counts", business, 1234, 7);
  // A business whose rows far outnumber what the table's statistics know of.
  large = randomUUID();
  await seedRows("stocktake_counts", large, 12_000, 1);
  // Another shop's rows, in the same stamps' span.
  await seedRows("stocktake_counts", randomUUID(), 300, 1);
});

afterAll(async () => {
  await db?.end();
});

describe("pull pages", () => {
  it("reads every row once, in (stamp, id) order, ties on a stamp across pages included", async () => {
    const { ids, pages } = await pullAll(remote, "stocktake_counts", business);
    const { rows } = await db.query<{ id: string; s: string }>(
      "SELECT id, server_updated_at AS s FROM stocktake_counts WHERE business_id = $1 ORDER BY server_updated_at, id", [business]);
    expect(pages).toBe(3);
    expect(ids).toEqual(rows.map((r) => r.id));
    // From a cursor: only the rows stamped after it, a row stamped at it excluded.
    const cut = rows[600].s;
    expect((await pullAll(remote, "stocktake_counts", business, cut)).ids).toEqual(rows.filter((r) => r.s > cut).map((r) => r.id));
  });

  it("reads the business by its id", async () => {
    const { ids } = await pullAll(remote, "businesses", business);
    expect(ids).toEqual([business]);
    const [{ s }] = (await db.query<{ s: string }>("SELECT server_updated_at AS s FROM businesses WHERE id = $1", [business])).rows;
    expect((await pullAll(remote, "businesses", business, s)).ids).toEqual([]);
  });

  it("gives another shop's member nothing, and refuses callers without a session and tables it does not sync", async () => {
    const { client: stranger } = await signedIn("pull-stranger");
    await newBusiness(stranger, "Other");
    expect((await pullAll(createRemote(stranger), "stocktake_counts", business)).ids).toEqual([]);
    expect((await pullAll(createRemote(stranger), "businesses", business)).ids).toEqual([]);
    await expect(createRemote(anonClient()).fetchPage("stocktake_counts", business, START, null, 500)).rejects.toThrow();
    for (const table of ["members", "pg_authid", "sales; DROP TABLE sales"]) {
      const { error } = await owner.rpc("pull_page", { p_table: table, p_business: business, p_cursor: START }, { get: true });
      expect(error?.code, table).toBe("22023");
    }
    // A previous row given by half.
    const { error } = await owner.rpc("pull_page", { p_table: "sales", p_business: business, p_cursor: START, p_after_id: "x" }, { get: true });
    expect(error?.code).toBe("22023");
  });

  it("reads a page by the pull index from the previous row on and sorts nothing, with the statistics older than the rows", async () => {
    // The plans of the function's own statements, handed back as notices.
    const plans: string[] = [];
    const onNotice = (n: { message?: string }) => plans.push(n.message ?? "");
    db.on("notice", onNotice);
    try {
      const { rows } = await db.query<{ id: string; s: string }>(
        "SELECT id, server_updated_at AS s FROM stocktake_counts WHERE business_id = $1 ORDER BY server_updated_at, id OFFSET 400 LIMIT 1", [large]);
      await db.query("BEGIN");
      await db.query("LOAD 'auto_explain'");
      await db.query("SET LOCAL auto_explain.log_min_duration = 0");
      await db.query("SET LOCAL auto_explain.log_nested_statements = on");
      await db.query("SET LOCAL auto_explain.log_analyze = on");
      await db.query("SET LOCAL auto_explain.log_level = notice");
      // Read as the service role: the owner of `large` is no member here.
      await db.query("SELECT set_config('role', 'service_role', true)");
      const page = await db.query("SELECT count(*)::int AS n FROM public.pull_page('stocktake_counts', $1, $2, $3, $4, 500)", [large, START, rows[0].s, rows[0].id]);
      await db.query("ROLLBACK");
      expect(page.rows[0].n).toBe(500);
    } finally {
      db.off("notice", onNotice);
    }
    const inner = plans.find((p) => p.includes("stocktake_counts_pull"));
    expect(inner, plans.join("\n---\n")).toBeDefined();
    expect(inner).toMatch(/Index Scan using stocktake_counts_pull/);
    expect(inner).toMatch(/Index Cond: .*ROW\(server_updated_at, id\) >/);
    expect(inner).not.toMatch(/Sort|Bitmap/);
    // It stopped at the page: no more rows read than the page's.
    expect(inner).toMatch(/Index Scan using stocktake_counts_pull[^\n]*rows=500 loops=1/);
  });
});
