// The sync contract through the real client: upsert by id in batches, newer wins,
// activity_log keeps the first copy, server columns set by the backend, keyset paging.
import { describe, expect, it, beforeAll } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, record, signedIn, sql } from "./helpers";

let client: SupabaseClient;
let userId: string;
let business: string;

beforeAll(async () => {
  ({ client, userId } = await signedIn("sync"));
  business = await newBusiness(client);
});

const STAMP = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z$/;

describe("upsert", () => {
  it("stores 450 rows sent in batches of 200 and replaces them by id", async () => {
    const rows = Array.from({ length: 450 }, (_, i) => record(business, { name: `P${i}`, sell_price: 10.5, units: [{ name: "box", factor: 12 }] }));
    for (let i = 0; i < rows.length; i += 200) {
      const { error, status } = await client.from("products").upsert(rows.slice(i, i + 200));
      expect(error).toBeNull();
      expect(status).toBe(201);
    }
    // The same ids again, newer: replaced, not duplicated.
    const again = rows.slice(0, 200).map((r) => ({ ...r, name: `${r.name}!`, updated_at: (r.updated_at as number) + 1 }));
    expect((await client.from("products").upsert(again)).error).toBeNull();
    const [{ n, renamed }] = await sql<{ n: string; renamed: string }>(
      `SELECT count(*) AS n, count(*) FILTER (WHERE name LIKE '%!') AS renamed FROM products WHERE business_id = $1`, [business]);
    expect([Number(n), Number(renamed)]).toEqual([450, 200]);
    // JSON values come back as they were sent.
    const { data } = await client.from("products").select("sell_price, units, updated_at").eq("id", rows[300].id).single();
    expect(data).toEqual({ sell_price: 10.5, units: [{ name: "box", factor: 12 }], updated_at: rows[300].updated_at });
  });

  it("keeps the newer updated_at: an older copy never overwrites, an equal one does", async () => {
    const row = record(business, { name: "v2", updated_at: 2000 });
    await client.from("customers").upsert([row]);
    const cases: [number, string, string][] = [
      [1000, "stale", "v2"],
      [2000, "same-time", "same-time"],
      [3000, "newer", "newer"],
      [2500, "late-old", "newer"],
    ];
    for (const [updatedAt, name, expected] of cases) {
      const { error } = await client.from("customers").upsert([{ ...row, name, updated_at: updatedAt }]);
      expect(error).toBeNull();
      const { data } = await client.from("customers").select("name").eq("id", row.id).single();
      expect(data!.name, `after ${name}`).toBe(expected);
    }
  });

  it("undoes a write asked to answer one object that touched several rows", async () => {
    const rows = [record(business, { name: "one" }), record(business, { name: "two" })];
    const { error, status } = await client.from("suppliers").upsert(rows).select().single();
    expect([status, error?.code]).toEqual([406, "PGRST116"]);
    expect((await client.from("suppliers").select("id").in("id", rows.map((r) => r.id as string))).data).toEqual([]);
  });

  it("keeps the first copy of an activity entry, also when pushed with merge", async () => {
    const entry = record(business, { action: "sale", summary: "first", details: { n: 1 }, at: 1 });
    expect((await client.from("activity_log").upsert([entry], { ignoreDuplicates: true })).error).toBeNull();
    const later = { ...entry, summary: "second", updated_at: (entry.updated_at as number) + 10 };
    expect((await client.from("activity_log").upsert([later], { ignoreDuplicates: true })).error).toBeNull();
    expect((await client.from("activity_log").upsert([later])).error).toBeNull();
    const { data } = await client.from("activity_log").select("summary").eq("id", entry.id);
    expect(data).toEqual([{ summary: "first" }]);
  });

  it("sets server_updated_at and owner_id itself, whatever the device sends", async () => {
    const row = record(business, { name: "forger", server_updated_at: "9999-01-01T00:00:00.000000Z", owner_id: "00000000-0000-4000-8000-000000000000" });
    const { data, error } = await client.from("suppliers").upsert([row]).select();
    expect(error).toBeNull();
    expect(data![0].owner_id).toBe(userId);
    expect(data![0].server_updated_at).toMatch(STAMP);
    expect(data![0].server_updated_at < "9999").toBe(true);
    const { data: again } = await client.from("suppliers").upsert([{ ...row, name: "edited", updated_at: Date.now() + 5 }]).select();
    expect(again![0].server_updated_at > data![0].server_updated_at).toBe(true);
    expect(again![0].owner_id).toBe(userId);
  });
});

describe("moving records into another business", () => {
  it("pushes them there under their own ids, upsert by id, leaving the old copies alone", async () => {
    // A device's anonymous user made shop A and pushed; then the owner of shop B signs in
    // there and the device re-homes its records into B with the same ids.
    const device = anonClient();
    await device.auth.signInAnonymously();
    const shopA = await newBusiness(device, "Old kiosk");
    const records = [1, 2, 3].map((i) => record(shopA, { name: `Customer ${i}` }));
    expect((await device.from("customers").upsert(records, { onConflict: "id" })).error).toBeNull();
    const moved = records.map((r) => ({ ...r, business_id: business, updated_at: (r.updated_at as number) + 1 }));
    expect((await client.from("customers").upsert(moved, { onConflict: "id" })).error).toBeNull();
    expect((await client.from("customers").upsert(moved)).error).toBeNull();
    const { data } = await client.from("customers").select("id").eq("business_id", business).in("id", records.map((r) => r.id as string));
    expect(data!.length).toBe(3);
    expect((await device.from("customers").select("id").eq("business_id", shopA)).data!.length).toBe(3);
  });
});

describe("pull", () => {
  it("pages by (server_updated_at, id) after a cursor and reads every row once", async () => {
    const pullBusiness = await newBusiness(client, "Pull");
    const rows = Array.from({ length: 1234 }, (_, i) => record(pullBusiness, { qty: i, reason: "opening" }));
    for (let i = 0; i < rows.length; i += 200) await client.from("stock_movements").upsert(rows.slice(i, i + 200));
    const seen: string[] = [];
    let last: { s: string; id: string } | null = null;
    let pages = 0;
    for (;;) {
      let q = client.from("stock_movements").select("*").eq("business_id", pullBusiness);
      q = last
        ? q.or(`server_updated_at.gt.${last.s},and(server_updated_at.eq.${last.s},id.gt.${last.id})`)
        : q.gt("server_updated_at", "1970-01-01T00:00:00Z");
      const { data, error } = await q.order("server_updated_at", { ascending: true }).order("id", { ascending: true }).range(0, 499);
      expect(error).toBeNull();
      pages++;
      seen.push(...data!.map((r) => r.id as string));
      if (data!.length < 500) break;
      last = { s: data![data!.length - 1].server_updated_at, id: data![data!.length - 1].id };
    }
    expect(pages).toBe(3);
    expect(new Set(seen).size).toBe(1234);
    // Offset paging and an exact count answer in the same shape.
    const { data, count } = await client.from("stock_movements").select("id", { count: "exact" })
      .eq("business_id", pullBusiness).order("server_updated_at").order("id").range(1000, 1499);
    expect(count).toBe(1234);
    expect(data!.length).toBe(234);
    expect(data!.map((r) => r.id)).toEqual(seen.slice(1000));
  });

  it("answers keyset steps exactly as their or-groups read, in both directions", async () => {
    const biz = await newBusiness(client, "Keyset");
    await client.from("expenses").upsert(Array.from({ length: 30 }, (_, i) => record(biz, { amount: i, category: i % 3 ? "rent" : null })));
    const all = await sql<{ id: string; s: string; category: string | null }>(
      "SELECT id, server_updated_at AS s, category FROM expenses WHERE business_id = $1 ORDER BY server_updated_at, id", [biz]);
    const mid = all[12];
    const other = all[20];
    const cases: [string, boolean, (r: (typeof all)[number]) => boolean][] = [
      [`server_updated_at.gt.${mid.s},and(server_updated_at.eq.${mid.s},id.gt.${mid.id})`, false, (r) => r.s > mid.s || (r.s === mid.s && r.id > mid.id)],
      [`and(id.gte.${mid.id},server_updated_at.eq.${mid.s}),server_updated_at.gt.${mid.s}`, false, (r) => r.s > mid.s || (r.s === mid.s && r.id >= mid.id)],
      [`server_updated_at.lt.${mid.s},and(server_updated_at.eq.${mid.s},id.lt.${mid.id})`, true, (r) => r.s < mid.s || (r.s === mid.s && r.id < mid.id)],
      // Not a keyset step (the values differ): read as written.
      [`server_updated_at.gt.${other.s},and(server_updated_at.eq.${mid.s},id.gt.${mid.id})`, false, (r) => r.s > other.s || (r.s === mid.s && r.id > mid.id)],
      [`server_updated_at.gt.${mid.s},and(server_updated_at.eq.${mid.s},category.gt.m)`, false, (r) => r.s > mid.s || (r.s === mid.s && (r.category ?? "") > "m" && r.category !== null)],
    ];
    for (const [or, desc, keep] of cases) {
      const { data, error } = await client.from("expenses").select("id").eq("business_id", biz).or(or)
        .order("server_updated_at", { ascending: !desc }).order("id", { ascending: !desc });
      expect(error, or).toBeNull();
      const expected = all.filter(keep).map((r) => r.id);
      expect(data!.map((r) => r.id), or).toEqual(desc ? expected.reverse() : expected);
    }
  });

  it("answers the member and business reads the interface makes", async () => {
    const other = await newBusiness(client, "Second shop");
    const { data: mine } = await client.from("members").select("business_id, role").eq("user_id", userId).order("business_id");
    expect(mine!.map((m) => m.business_id)).toEqual(expect.arrayContaining([business, other]));
    expect(new Set(mine!.map((m) => m.role))).toEqual(new Set(["owner"]));
    await client.from("businesses").upsert([{ id: other, name: "Second shop", updated_at: Date.now() + 1, deleted_at: Date.now() }]);
    const { data } = await client.from("businesses").select("id, name, address").in("id", [business, other]).is("deleted_at", null);
    expect(data).toEqual([{ id: business, name: "Duka", address: null }]);
  });
});

