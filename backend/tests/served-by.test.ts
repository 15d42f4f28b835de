// A sale keeps the staff member it is credited to, and another shop's member cannot read it.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { newBusiness, record, signedIn } from "./helpers";

let client: SupabaseClient;
let business: string;

beforeAll(async () => {
  ({ client } = await signedIn("served-by"));
  business = await newBusiness(client);
});

describe("sales served by a staff member", () => {
  it("stores the member beside the name and shows it to no other shop", async () => {
    const sale = record(business, { kind: "sale", status: "open", total: 1000, sold_at: Date.now(), items: [], served_by: "Mary", served_by_id: "m1" });
    expect((await client.from("sales").upsert([sale])).error).toBeNull();
    const { data } = await client.from("sales").select("served_by, served_by_id").eq("id", sale.id).single();
    expect(data).toEqual({ served_by: "Mary", served_by_id: "m1" });
    const { client: stranger } = await signedIn("served-by-stranger");
    const seen = await stranger.from("sales").select("id").eq("id", sale.id);
    expect(seen.data).toEqual([]);
  });
});
