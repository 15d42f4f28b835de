// Hostile identifiers and values: quotes, semicolons, comments, NUL, very long strings.
// Identifiers that are not in the catalog answer 400; values are bound, so they are stored
// or compared as the text they are; no other statement runs; the gateway keeps serving.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { env, newBusiness, record, signedIn, sql } from "./helpers";

let client: SupabaseClient;
let token: string;
let business: string;

const HOSTILE = [
  `name"; DROP TABLE app_private.canary; --`,
  `name'); DELETE FROM public.customers; --`,
  `name /* comment */`,
  `name--`,
  `"name"`,
  `name;`,
  `1 OR 1=1`,
  `$1`,
  `name\\`,
  `pg_sleep(10)`,
  "x".repeat(10_000),
];

beforeAll(async () => {
  ({ client } = await signedIn("hostile"));
  token = (await client.auth.getSession()).data.session!.access_token;
  business = await newBusiness(client);
  await client.from("customers").upsert([record(business, { name: "Amina" }), record(business, { name: "Baraka" })]);
  await sql(`CREATE TABLE IF NOT EXISTS app_private.canary (v text); INSERT INTO app_private.canary VALUES ('alive');
    CREATE TABLE IF NOT EXISTS app_private.ddl_log (tag text, at timestamptz DEFAULT now());
    CREATE OR REPLACE FUNCTION app_private.log_ddl() RETURNS event_trigger LANGUAGE plpgsql AS $$
      BEGIN
        -- Only what the gateway's own connections run counts here.
        IF session_user IN ('authenticator', 'auth_admin') THEN
          INSERT INTO app_private.ddl_log (tag) VALUES (tg_tag);
        END IF;
      END $$;
    DROP EVENT TRIGGER IF EXISTS hostile_ddl; CREATE EVENT TRIGGER hostile_ddl ON ddl_command_start EXECUTE FUNCTION app_private.log_ddl();`);
});

afterAll(async () => {
  await sql(`DROP EVENT TRIGGER IF EXISTS hostile_ddl`);
});

function get(path: string, headers: Record<string, string> = {}): Promise<Response> {
  return fetch(`${env().url}/rest/v1/${path}`, { headers: { apikey: env().anonKey, authorization: `Bearer ${token}`, ...headers } });
}

function post(path: string, body: string, headers: Record<string, string> = {}): Promise<Response> {
  return fetch(`${env().url}/rest/v1/${path}`, {
    method: "POST", body,
    headers: { apikey: env().anonKey, authorization: `Bearer ${token}`, "content-type": "application/json", ...headers },
  });
}

async function expectRestError(res: Response, status: number, what: string): Promise<void> {
  expect(res.status, what).toBe(status);
  const body = await res.json();
  expect(Object.keys(body).sort(), what).toEqual(["code", "details", "hint", "message"]);
}

describe("hostile requests", () => {
  it("answers 400 to names that are not in the catalog, wherever they stand", async () => {
    const e = encodeURIComponent;
    // `"name"` is the quoted form of a real column, so it is no stranger here.
    for (const h of [...HOSTILE.filter((x) => x !== `"name"`), "name\u0000", "customers\u0000"]) {
      const biz = `business_id=eq.${business}`;
      const requests: [string, Promise<Response>][] = [
        ["table", get(e(h))],
        ["select", get(`customers?select=${e(h)}&${biz}`)],
        ["select cast", get(`customers?select=name::${e(h)}&${biz}`)],
        ["filter column", get(`customers?${e(h)}=eq.1&${biz}`)],
        ["operator", get(`customers?name=${e(h)}.1&${biz}`)],
        ["order", get(`customers?order=${e(h)}.asc&${biz}`)],
        ["logic tree", get(`customers?or=(${e(h)}.eq.1,name.eq.2)&${biz}`)],
        ["limit", get(`customers?limit=${e(h)}&${biz}`)],
        ["columns", post(`customers?columns=${e(h)}`, JSON.stringify([record(business)]))],
        ["on_conflict", post(`customers?on_conflict=${e(h)}`, JSON.stringify([record(business)]), { prefer: "resolution=merge-duplicates" })],
        ["body key", post("customers", JSON.stringify([{ ...record(business), [h]: 1 }]))],
      ];
      for (const [what, res] of requests) await expectRestError(await res, 400, `${what}: ${h.slice(0, 40)}`);
      const rpc = await post(`rpc/${e(h)}`, "{}");
      expect([400, 404], `rpc name ${h.slice(0, 40)}`).toContain(rpc.status);
      const arg = await post("rpc/get_receipt", JSON.stringify({ [h]: "x" }));
      expect([400, 404], `rpc argument ${h.slice(0, 40)}`).toContain(arg.status);
    }
  });

  it("binds hostile values: stored and compared as plain text", async () => {
    const rows = HOSTILE.map((h) => record(business, { name: h, notes: h, custom: { [h]: h } }));
    expect((await client.from("customers").upsert(rows)).error).toBeNull();
    for (const h of HOSTILE) {
      const { data, error } = await client.from("customers").select("name, notes, custom").eq("business_id", business).eq("name", h);
      expect(error, h.slice(0, 40)).toBeNull();
      expect(data, h.slice(0, 40)).toEqual([{ name: h, notes: h, custom: { [h]: h } }]);
      // The client library quotes list items but leaves their own quotes as they are.
      if (!/["\\]/.test(h)) {
        const viaIn = await client.from("customers").select("id").eq("business_id", business).in("name", [h, "nobody"]);
        expect(viaIn.error, h.slice(0, 40)).toBeNull();
        expect(viaIn.data!.length, h.slice(0, 40)).toBe(1);
      }
      if (!/["\\]/.test(h) && h.length <= 200) {
        // An alias is only ever a key of the answer.
        const alias = h.replace(/[,:()]/g, "");
        const aliased = await get(`customers?select=${encodeURIComponent(alias)}:name&business_id=eq.${business}&name=eq.${encodeURIComponent(h)}`);
        expect(await aliased.json(), h.slice(0, 40)).toEqual([{ [alias]: h }]);
        const pathSelect = await get(`customers?select=v:custom->>${encodeURIComponent(alias)}&id=eq.${rows[HOSTILE.indexOf(h)].id}`);
        expect(await pathSelect.json(), h.slice(0, 40)).toEqual([{ v: alias === h ? h : null }]);
      }
      // JSON keys in a filter's path are bound too.
      const viaPath = await get(`customers?select=name&business_id=eq.${business}&custom->>${encodeURIComponent(h)}=eq.${encodeURIComponent(h)}`);
      if (h.length < 5000) expect(await viaPath.json(), h.slice(0, 40)).toEqual([{ name: h }]);
      else expect([viaPath.status, (await viaPath.json()).code]).toEqual([431, "PGRST100"]);
      const receipt = await post("rpc/get_receipt", JSON.stringify({ p_token: h }));
      expect(await receipt.json()).toBeNull();
    }
    // A text as long as the backend keeps is stored as it is; a longer one is refused whole.
    const long = "é'\";--".repeat(1_667).slice(0, 10_000);
    const big = record(business, { name: "big", notes: long });
    expect((await client.from("customers").upsert([big])).error).toBeNull();
    expect((await client.from("customers").select("notes").eq("id", big.id as string).single()).data!.notes).toBe(long);
    const huge = record(business, { name: "huge", notes: "é'\";--".repeat(200_000) });
    expect((await client.from("customers").upsert([huge])).error?.message).toBe("out_of_bounds");
    expect((await client.from("customers").select("id").eq("id", huge.id as string)).data).toEqual([]);
  });

  it("refuses NUL characters in values and malformed bodies, filters and ranges", async () => {
    const biz = `business_id=eq.${business}`;
    const cases: [string, Promise<Response>, number][] = [
      ["NUL in filter value", get(`customers?${biz}&name=eq.a%00b`), 400],
      ["NUL in body value", post("customers", JSON.stringify([record(business, { name: "a\u0000b" })])), 400],
      ["NUL in rpc value", post("rpc/get_receipt", JSON.stringify({ p_token: "a\u0000b" })), 400],
      ["broken JSON", post("customers", `[{"id": "x",`), 400],
      ["body not objects", post("customers", `[1, 2]`), 400],
      ["unbalanced logic", get(`customers?${biz}&or=(name.eq.1`), 400],
      ["empty logic", get(`customers?${biz}&or=()`), 400],
      ["deep logic", get(`customers?${biz}&or=${"or(".repeat(40)}name.eq.1${")".repeat(40)}`.replace("or=or(", "or=(")), 400],
      ["bad in list", get(`customers?${biz}&name=in.Amina`), 400],
      ["bad is value", get(`customers?${biz}&deleted_at=is.maybe`), 400],
      ["negative limit", get(`customers?${biz}&limit=-1`), 400],
      ["embedding", get(`customers?${biz}&select=*,members(*)`), 400],
      ["number for text compare", get(`customers?${biz}&updated_at=gt.abc`), 400],
      ["range", get(`customers?${biz}`, { range: "10-2" }), 416],
      ["other schema", get(`users?select=*`, { "accept-profile": "auth" }), 406],
      ["unfiltered delete", fetch(`${env().url}/rest/v1/customers`, { method: "DELETE", headers: { apikey: env().anonKey, authorization: `Bearer ${token}` } }), 400],
      ["bad key", fetch(`${env().url}/rest/v1/customers`, { headers: { apikey: "sb_publishable_' OR 1=1 --" } }), 401],
      ["forged token", get("customers", { authorization: `Bearer ${token.slice(0, -4)}AAAA` }), 401],
    ];
    for (const [what, res, status] of cases) {
      const r = await res;
      expect(r.status, what).toBe(status);
      expect(typeof (await r.json()).message, what).toBe("string");
    }
  });

  it("ran nothing but the intended statements and still serves", async () => {
    expect(await sql("SELECT v FROM app_private.canary")).toContainEqual({ v: "alive" });
    expect(await sql("SELECT tag FROM app_private.ddl_log")).toEqual([]);
    const { data } = await client.from("customers").select("name").eq("business_id", business).in("name", ["Amina", "Baraka"]).order("name");
    expect(data).toEqual([{ name: "Amina" }, { name: "Baraka" }]);
    const waiting = await sql("SELECT query FROM pg_stat_activity WHERE query ILIKE '%pg_sleep%' AND pid <> pg_backend_pid()");
    expect(waiting).toEqual([]);
  });
});
