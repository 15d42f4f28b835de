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
