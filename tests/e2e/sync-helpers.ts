// Shared pieces of the synchronisation suites: a signed-in device on the local backend, its
// own shop database, and local edits written the way the record writer writes them.
import { randomUUID } from "node:crypto";
import type { SupabaseClient } from "@supabase/supabase-js";
import { testClient } from "../../backend/testing/client";
import type { Backend } from "../../backend/testing/start";
import { ShopDatabase, setMeta, type SyncTable } from "../../web/data/db";
import { createRemote, type PushAct, type Remote } from "../../web/data/remote/adapter";

export interface Device {
  client: SupabaseClient;
  userId: string;
  db: ShopDatabase;
  remote: Remote;
}

let n = 0;

export async function signUp(backend: Backend, tag: string): Promise<{ client: SupabaseClient; userId: string; email: string }> {
  const client = testClient(backend.url, backend.anonKey);
  const email = `${tag}-${randomUUID().slice(0, 8)}@example.co.ke`;
  const { data, error } = await client.auth.signUp({ email, password: "pass-word-123" });
  if (error || !data.session) throw error ?? new Error("no session after sign-up");
  return { client, userId: data.user!.id, email };
}

/** A device database of `businessId`, signed in with `client`. */
export async function device(client: SupabaseClient, userId: string, businessId: string): Promise<Device> {
  const db = new ShopDatabase(`device-${++n}-${randomUUID().slice(0, 6)}`);
  await setMeta("business_id", businessId, db);
  return { client, userId, db, remote: createRemote(client) };
}

export function record(businessId: string, extra: Record<string, unknown> = {}, at = Date.now()): Record<string, unknown> & { id: string } {
  return { id: randomUUID(), business_id: businessId, created_at: at, updated_at: at, deleted_at: null, ...extra };
}

export function businessRow(id: string, extra: Record<string, unknown> = {}, at = Date.now()): Record<string, unknown> & { id: string } {
  return { id, created_at: at, updated_at: at, deleted_at: null, name: "Duka", settings: {}, ...extra };
}

/** A local change: the row and its outbox row in one transaction, as the record writer does. */
export async function edit(db: ShopDatabase, table: SyncTable, ...rows: ({ id: string } & Record<string, unknown>)[]): Promise<void> {
  await db.transaction("rw", [db.table(table), db.outbox], async () => {
    for (const row of rows) {
      await db.table(table).put(row);
      await db.outbox.add({ table, record_id: row.id, at: Date.now() });
    }
  });
}

/** The tables of a request's acts in the order sent, joined with "+", and its rows. */
export function requestShape(acts: readonly PushAct[]): { table: string; rows: number } {
  const rows = acts.flatMap((a) => a.rows);
  return { table: [...new Set(rows.map((r) => r.table))].join("+"), rows: rows.length };
}

/** A remote adapter that records every call it passes on: each request of acts by `requestShape`. */
export function recording(remote: Remote): Remote & { upserts: { table: string; rows: number }[]; pages: { table: string; rows: number }[] } {
  const upserts: { table: string; rows: number }[] = [];
  const pages: { table: string; rows: number }[] = [];
  return {
    upserts,
    pages,
    async pushActs(acts) {
      upserts.push(requestShape(acts));
      return remote.pushActs(acts);
    },
    async fetchPage(table, businessId, cursor, after, limit) {
      const page = await remote.fetchPage(table, businessId, cursor, after, limit);
      pages.push({ table, rows: page.length });
      return page;
    },
    fetchRows: remote.fetchRows,
  };
}
