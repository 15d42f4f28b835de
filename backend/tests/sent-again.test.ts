// A copy sent again, as the backend judges it with the real client library: a time further ahead
// than the backend believes is brought down once, and the same copy arriving again keeps the
// time it was given then, while the record's later changes stand; another copy with the same
// time is another act and arrives now.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { newBusiness, record, signedIn, sql } from "./helpers";

const ALLOWANCE_MS = 300_000;

let owner: SupabaseClient;
let shop: string;

beforeAll(async () => {
  owner = (await signedIn("sent-again")).client;
  shop = await newBusiness(owner, "Duka la Saa");
});

async function backendNow(): Promise<number> {
  return Number((await sql<{ now: string }>("SELECT floor(extract(epoch FROM clock_timestamp()) * 1000) AS now"))[0].now);
}

async function stored(table: string, id: string): Promise<{ name?: string; status?: string; updated_at: number }> {
  const [row] = await sql<{ name?: string; status?: string; updated_at: string }>(`SELECT * FROM public.${table} WHERE business_id = $1 AND id = $2`, [shop, id]);
  return { ...row, updated_at: Number(row.updated_at) };
}

async function send(table: string, row: Record<string, unknown>): Promise<void> {
  const { error } = await owner.from(table).upsert([row], { onConflict: "id" });
  expect(error).toBeNull();
}

describe("a copy sent again", () => {
  it("keeps the time it was first given, after another change and whatever its own time says; a changed copy arrives now", async () => {
    const far = (await backendNow()) + 30 * 60_000;
    const sale = record(shop, { kind: "sale", status: "open", total: 200, updated_at: far });
    await send("sales", sale);
    const first = await stored("sales", sale.id as string);
    expect(first.updated_at).toBeLessThan(far - ALLOWANCE_MS);

    // Another device voids it, after the time the backend gave the sale.
    await send("sales", { ...sale, status: "void", updated_at: first.updated_at + 1 });
    // The first copy again, its answer lost: older than the void.
    await send("sales", sale);
    expect(await stored("sales", sale.id as string)).toMatchObject({ status: "void", updated_at: first.updated_at + 1 });

    // The device's own later act, with the same time but a change of its own, is another write.
    const before = await backendNow();
    await send("sales", { ...sale, total: 250 });
    expect((await stored("sales", sale.id as string)).updated_at).toBeGreaterThanOrEqual(before);
    expect(await stored("sales", sale.id as string)).toMatchObject({ status: "open" });
  });

  it("is older than a later change also once the backend's clock has come within the allowance of its time", async () => {
    const beyond = (await backendNow()) + ALLOWANCE_MS + 4_000;
    const product = record(shop, { name: "Sukari", sell_price: 100, updated_at: beyond });
    await send("products", product);
    const first = await stored("products", product.id as string);
    expect(first.updated_at).toBeLessThan(beyond - ALLOWANCE_MS);
    await send("products", { ...product, name: "Sukari 2kg", updated_at: first.updated_at + 1 });

    // Until its own time is believed as it stands.
    while ((await backendNow()) <= beyond - ALLOWANCE_MS) await new Promise((r) => setTimeout(r, 250));
    await send("products", product);
    expect(await stored("products", product.id as string)).toMatchObject({ name: "Sukari 2kg", updated_at: first.updated_at + 1 });
  });
});
