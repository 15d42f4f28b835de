// Shared pieces of the backend tests: the suite's backend, clients and seeded users.
import { randomUUID } from "node:crypto";
import pg from "pg";
import { inject } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { readMails } from "../gateway/auth/mail";
import { testClient } from "../testing/client";

export const env = () => inject("backend");

export function anonClient(): SupabaseClient {
  const b = env();
  return testClient(b.url, b.anonKey);
}

export function serviceClient(): SupabaseClient {
  const b = env();
  return testClient(b.url, b.serviceRoleKey);
}

let pool: pg.Pool | null = null;

/** SQL as the cluster's superuser, for checks the client cannot make. */
export async function sql<R extends pg.QueryResultRow = Record<string, unknown>>(query: string, params: unknown[] = []): Promise<R[]> {
  pool ??= new pg.Pool({ ...(env().database as pg.PoolConfig), max: 2 });
  return (await pool.query<R>(query, params)).rows;
}

export function mails() {
  return readMails(env().outboxDir);
}

/** mulberry32: a small, fast seeded generator, the same on every machine, so a seeded run replays exactly. */
export function seeded(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function uniqueEmail(tag: string): string {
  return `${tag}-${randomUUID().slice(0, 8)}@example.co.ke`;
}

/** A signed-in client with an e-mail account. */
export async function signedIn(tag: string): Promise<{ client: SupabaseClient; userId: string; email: string }> {
  const client = anonClient();
  const email = uniqueEmail(tag);
  const { data, error } = await client.auth.signUp({ email, password: "pass-word-123" });
  if (error || !data.session) throw error ?? new Error("no session after sign-up");
  return { client, userId: data.user!.id, email };
}

export function record(business: string, extra: Record<string, unknown> = {}): Record<string, unknown> {
  const now = Date.now();
  return { id: randomUUID(), business_id: business, created_at: now, updated_at: now, deleted_at: null, ...extra };
}

/** Creates a business through the client, making the caller its owner. */
export async function newBusiness(client: SupabaseClient, name = "Duka"): Promise<string> {
  const id = randomUUID();
  const now = Date.now();
  const { error } = await client.from("businesses").upsert([{ id, name, created_at: now, updated_at: now, deleted_at: null, settings: {} }]);
  if (error) throw new Error(error.message);
  return id;
}

/** Makes `who` a helper of `business`, by the owner's invite. */
export async function joinAsHelper(owner: SupabaseClient, business: string, who: SupabaseClient, name: string): Promise<void> {
  const { data: code } = await owner.rpc("create_invite", { p_business: business });
  const { error } = await who.rpc("accept_invite", { p_code: code, p_name: name });
  if (error) throw new Error(error.message);
}

/**
 * As if the owner had changed the shop's settings and prices an hour ago and the member's
 * device had pushed, and so pulled, since: what it sends now is judged by the rules as they
 * stand, not by any it might still have held while offline.
 */
export async function caughtUp(business: string, userId: string): Promise<void> {
  await sql("UPDATE app_private.settings_history SET replaced_ms = replaced_ms - 3600000 WHERE business_id = $1", [business]);
  await sql("UPDATE app_private.replaced_prices SET replaced_ms = replaced_ms - 3600000 WHERE business_id = $1", [business]);
  await sql(
    `INSERT INTO app_private.helper_contacts (business_id, user_id, at_ms)
     VALUES ($1, $2, floor(extract(epoch FROM clock_timestamp()) * 1000) - 1800000)`,
    [business, userId],
  );
}
