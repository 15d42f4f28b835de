// A helper's rights as the owner stored them in the business settings hold on the backend too,
// tried as a hostile helper writing directly with the real client library: the owner's rules
// on the business row, products and expenses follow the rights, and a right given or taken
// away takes effect at the helper's next write.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { newBusiness, record, signedIn } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let helper: Who;
let shop: string;

async function setHelperRights(can: Record<string, boolean> | undefined): Promise<void> {
  const settings = can ? { helpers: { [helper.userId]: { name: "Juma", can } } } : {};
  const { error } = await owner.client.from("businesses").upsert([{ id: shop, name: "Duka R", created_at: 1, updated_at: Date.now(), deleted_at: null, settings }]);
  expect(error).toBeNull();
}

beforeAll(async () => {
  owner = await signedIn("rights-owner");
  helper = await signedIn("rights-helper");
  shop = await newBusiness(owner.client, "Duka R");
  const { data: code } = await owner.client.rpc("create_invite", { p_business: shop });
  expect((await helper.client.rpc("accept_invite", { p_code: code, p_name: "Juma" })).error).toBeNull();
});

const product = () => record(shop, { name: "Soda", sell_price: 60, cost_price: 30 });
const expense = () => record(shop, { amount: 200, note: "Transport" });

describe("helper rights on the backend", () => {
  it("follow the stored rights and their defaults for products and expenses", async () => {
    const cases: { can: Record<string, boolean> | undefined; products: boolean; expenses: boolean }[] = [
      { can: undefined, products: false, expenses: true },
      { can: { products: true, expenses: false }, products: true, expenses: false },
      { can: { products: false }, products: false, expenses: true },
    ];
    for (const c of cases) {
      await setHelperRights(c.can);
      const p = await helper.client.from("products").upsert([product()]);
      const e = await helper.client.from("expenses").upsert([expense()]);
      expect({ can: c.can, products: p.error === null, expenses: e.error === null }).toEqual({ can: c.can, products: c.products, expenses: c.expenses });
      if (p.error) expect(p.error.message).toMatch(/not_allowed/);
      if (e.error) expect(e.error.message).toMatch(/not_allowed/);
    }
  });

  it("refuses a helper's edit of an existing product without the right, and never the owner's", async () => {
    await setHelperRights({ products: false });
    const row = product();
    expect((await owner.client.from("products").upsert([row])).error).toBeNull();
    const changed = { ...row, sell_price: 1, updated_at: Date.now() + 1000 };
    const refused = await helper.client.from("products").upsert([changed]);
    expect(refused.error?.message).toMatch(/not_allowed/);
    const { data } = await owner.client.from("products").select("sell_price").eq("business_id", shop).eq("id", row.id);
    expect(data?.[0]?.sell_price).toBe(60);
  });

  it("refuses a helper's write of the owner-only business row, which would give them rights", async () => {
    const { error } = await helper.client
      .from("businesses")
      .upsert([{ id: shop, name: "Duka R", created_at: 1, updated_at: Date.now() + 5000, deleted_at: null, settings: { helpers: { [helper.userId]: { can: { products: true } } } } }]);
    // Refused by the owner's rule, or, while the helper is still judged by rules it has not
    // been served, before it: the table does not show the helper the row to change.
    expect(error?.message).toMatch(/not_owner|row-level security/);
    expect((await helper.client.from("products").upsert([product()])).error?.message).toMatch(/not_allowed/);
  });
});
