// The `etims` function against a fake invoicing provider on loopback, as its callers and as
// hostile callers: the owner and a helper submit their shop's sales; a refusal and a sale
// without a valid KRA PIN end as failed rows, a provider that does not answer leaves no row and
// an error to retry on; a sale already sent is never submitted again; the provider's key reaches
// only the provider. A member of another shop, an anonymous session and a bare project key are
// refused, a member cannot write a result row of their own, and a backend without a provider
// answers "not configured".
import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { startBackend, type Backend } from "../testing/start";
import { testClient } from "../testing/client";
import { businessRow, record, signUp } from "../../tests/e2e/sync-helpers";
import { anonClient, env } from "./helpers";

const KEY = "provider-secret-key";
let backend: Backend;
let provider: http.Server;
const calls: { auth?: string; idempotency?: string; body: Record<string, any> }[] = [];
const behaviour = new Map<string, "refuse" | "hang">();
let owner: SupabaseClient;
let helper: SupabaseClient;
let stranger: SupabaseClient;
let shop: string;
let noPinShop: string;

type Answer = { status: number; body: Record<string, unknown> };

async function invoke(who: SupabaseClient, body: Record<string, unknown>): Promise<Answer> {
  const { data, error } = await who.functions.invoke("etims", { body });
  if (!error) return { status: 200, body: data as Record<string, unknown> };
  const res = (error as { context?: Response }).context!;
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
}

async function sale(client: SupabaseClient, business: string, number: string, items: Record<string, unknown>[] = [{ product_id: null, name: "Sugar 2 kg", qty: 1, price: 300, line_total: 300 }]) {
  const row = record(business, { number, kind: "sale", status: "open", items, total: 300, sold_at: Date.now() });
  expect((await client.from("sales").upsert([row])).error).toBeNull();
  return row.id as string;
}

const invoices = (business: string) => backend.sql<{ sale_id: string; status: string; cu_invoice_no: string; error: string }>("SELECT sale_id, status, cu_invoice_no, error FROM public.etims_invoices WHERE business_id = $1 ORDER BY sale_id", [business]);

beforeAll(async () => {
  const issued = new Map<string, string>();
  provider = http.createServer((req, res) => {
    let data = "";
    req.on("data", (c) => (data += c));
    req.on("end", () => {
      const body = JSON.parse(data);
      const key = String(req.headers["idempotency-key"]);
      calls.push({ auth: req.headers.authorization, idempotency: key, body });
      const how = behaviour.get(body.invoice_number);
      if (how === "hang") return; // never answers
      if (how === "refuse") return res.writeHead(422, { "content-type": "application/json" }).end(JSON.stringify({ error: "invalid_item" }));
      if (!issued.has(key)) issued.set(key, `CU${String(issued.size + 1).padStart(6, "0")}`);
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify({ cu_invoice_no: issued.get(key), verify_url: `https://itax.example/verify/${issued.get(key)}` }));
    });
  });
  await new Promise<void>((r) => provider.listen(0, "127.0.0.1", r));
  const url = `http://127.0.0.1:${(provider.address() as AddressInfo).port}/invoices`;
  backend = await startBackend({ functionEnv: { ETIMS_PROVIDER: url, ETIMS_PROVIDER_KEY: KEY, ETIMS_PROVIDER_NAME: "Fake VSCU", ETIMS_PROVIDER_TIMEOUT_MS: "1500" } });
  const who = await signUp(backend, "etims-owner");
  owner = who.client;
  stranger = (await signUp(backend, "etims-stranger")).client;
  helper = (await signUp(backend, "etims-helper")).client;
  shop = crypto.randomUUID();
  noPinShop = crypto.randomUUID();
  expect((await owner.from("businesses").upsert([businessRow(shop, { name: "Duka la Kodi", kra_pin: "p051234567x", vat_enabled: true, settings: { country: "KE" } })])).error).toBeNull();
  expect((await owner.from("businesses").upsert([businessRow(noPinShop, { name: "Bila PIN", kra_pin: "", settings: { country: "KE" } })])).error).toBeNull();
  const { data: code } = await owner.rpc("create_invite", { p_business: shop });
  expect((await helper.rpc("accept_invite", { p_code: code, p_name: "Juma" })).error).toBeNull();
}, 120_000);

afterAll(async () => {
  await backend?.stop();
  provider?.closeAllConnections();
  provider?.close();
});

describe("etims function", () => {
  it("tells a member whether a provider is connected, without its address or key", async () => {
    const answer = await invoke(owner, { action: "status", business_id: shop });
    expect(answer).toEqual({ status: 200, body: { configured: true, provider: "Fake VSCU" } });
    expect(JSON.stringify(answer)).not.toContain(KEY);
    expect(JSON.stringify(answer)).not.toContain("127.0.0.1");
  });

  it("submits a sale once with its tax types; a second submission answers sent without calling the provider", async () => {
    const product = record(shop, { name: "Bread", tax_code: "C" });
    expect((await owner.from("products").upsert([product])).error).toBeNull();
    const id = await sale(owner, shop, "INV-TX0001", [
      { product_id: product.id, name: "Bread", qty: 2, price: 65, line_total: 130 },
      { product_id: null, name: "Typed item", qty: 1, price: 170, line_total: 170 },
    ]);
    const before = calls.length;
    expect(await invoke(owner, { action: "submit", business_id: shop, sale_id: id })).toEqual({ status: 200, body: { status: "sent" } });
    expect(await invoke(helper, { action: "submit", business_id: shop, sale_id: id })).toEqual({ status: 200, body: { status: "sent" } });
    expect(calls.length - before).toBe(1);
    const call = calls.at(-1)!;
    expect(call.auth).toBe(`Bearer ${KEY}`);
    expect(call.idempotency).toBe(`${shop}:${id}`);
    expect(call.body).toMatchObject({ seller_pin: "P051234567X", invoice_number: "INV-TX0001", items: [{ name: "Bread", tax_type: "C" }, { name: "Typed item", tax_type: "B" }] });
    expect((await invoices(shop)).find((r) => r.sale_id === id)).toMatchObject({ status: "sent", cu_invoice_no: expect.stringMatching(/^CU\d{6}$/) });
  });

  it("serves a helper whose phone has not yet pulled the owner's latest change of the rules", async () => {
    const [row] = await backend.sql<{ r: Record<string, unknown> }>("SELECT row_to_json(b) AS r FROM public.businesses b WHERE id = $1", [shop]);
    const settings = { ...(row.r.settings as object), helpers: { someone: { can: { credit: false } } } };
    expect((await owner.from("businesses").update({ settings, updated_at: Date.now() }).eq("id", shop)).error).toBeNull();
    expect((await helper.from("businesses").select("id").eq("id", shop)).data).toEqual([]);
    const id = await sale(helper, shop, "INV-JU0001");
    expect(await invoke(helper, { action: "status", business_id: shop })).toEqual({ status: 200, body: { configured: true, provider: "Fake VSCU" } });
    expect(await invoke(helper, { action: "submit", business_id: shop, sale_id: id })).toEqual({ status: 200, body: { status: "sent" } });
  });

  it("writes a refusal and a missing PIN as failed; a provider that does not answer leaves nothing and asks for a retry", async () => {
    behaviour.set("INV-TX0002", "refuse");
    behaviour.set("INV-TX0003", "hang");
    const refused = await sale(owner, shop, "INV-TX0002");
    const hung = await sale(owner, shop, "INV-TX0003");
    const noPin = await sale(owner, noPinShop, "INV-NP0001");
    expect(await invoke(owner, { action: "submit", business_id: shop, sale_id: refused })).toEqual({ status: 200, body: { status: "failed" } });
    expect(await invoke(owner, { action: "submit", business_id: shop, sale_id: hung })).toEqual({ status: 502, body: { error: "provider_unavailable" } });
    expect(await invoke(owner, { action: "submit", business_id: noPinShop, sale_id: noPin })).toEqual({ status: 200, body: { status: "failed" } });
    const rows = [...(await invoices(shop)), ...(await invoices(noPinShop))];
    expect(rows.find((r) => r.sale_id === refused)).toMatchObject({ status: "failed", error: "invalid_item" });
    expect(rows.find((r) => r.sale_id === hung)).toBeUndefined();
    expect(rows.find((r) => r.sale_id === noPin)).toMatchObject({ status: "failed", error: "missing_kra_pin" });
  });

  it("never submits a sale that was cancelled or deleted after it was queued", async () => {
    const items = [{ product_id: null, name: "Sugar 2 kg", qty: 1, price: 300, line_total: 300 }];
    const rows = ["INV-VD0001", "INV-DL0001"].map((number) => record(shop, { number, kind: "sale", status: "open", items, total: 300, sold_at: Date.now() }));
    expect((await owner.from("sales").upsert(rows)).error).toBeNull();
    const later = Number(rows[0].updated_at) + 1000;
    expect((await owner.from("sales").upsert([{ ...rows[0], status: "void", updated_at: later }, { ...rows[1], deleted_at: later, updated_at: later }])).error).toBeNull();
    const [voided, deleted] = rows.map((r) => r.id as string);
    const before = calls.length;
    for (const id of [voided, deleted]) expect(await invoke(owner, { action: "submit", business_id: shop, sale_id: id })).toEqual({ status: 409, body: { error: "not_open" } });
    expect(calls.length).toBe(before);
    expect((await invoices(shop)).filter((r) => r.sale_id === voided || r.sale_id === deleted)).toEqual([]);
  });

  it.each([
    ["a member of another shop", () => stranger, 404, { error: "not_found" }],
    ["a bare project key", () => anonClient(), 401, { error: "unauthorized" }],
  ])("refuses %s, writing nothing", async (_who, who, status, body) => {
    const id = await sale(owner, shop, `INV-HX${status}`);
    expect(await invoke(who(), { action: "submit", business_id: shop, sale_id: id })).toEqual({ status, body });
    expect((await invoices(shop)).find((r) => r.sale_id === id)).toBeUndefined();
    expect((await invoke(who(), { action: "status", business_id: shop })).status).not.toBe(200);
  });

  it("lets no member write an invoice result or an incoming payment; they only read them", async () => {
    const id = await sale(owner, shop, "INV-FK0001");
    for (const who of [owner, helper]) {
      const forged = await who.from("etims_invoices").upsert([record(shop, { sale_id: id, status: "sent", cu_invoice_no: "FORGED" })]);
      expect(forged.error?.message).toMatch(/permission denied/);
      const fake = await who.from("mpesa_inbox").upsert([record(shop, { receipt: "QK12AB34CD", amount: 5000 })]);
      expect(fake.error?.message).toMatch(/permission denied/);
    }
    const changed = await owner.from("etims_invoices").update({ cu_invoice_no: "FORGED" }).eq("business_id", shop);
    expect(changed.error?.message).toMatch(/permission denied/);
    // The sale is still submitted, and its result read back.
    expect(await invoke(helper, { action: "submit", business_id: shop, sale_id: id })).toEqual({ status: 200, body: { status: "sent" } });
    const { data } = await helper.from("etims_invoices").select("cu_invoice_no").eq("sale_id", id);
    expect(data).toEqual([{ cu_invoice_no: expect.stringMatching(/^CU\d{6}$/) }]);
  });

  it("refuses an anonymous session even of its own shop", async () => {
    const guest = testClient(backend.url, backend.anonKey);
    expect((await guest.auth.signInAnonymously()).error).toBeNull();
    const guestShop = crypto.randomUUID();
    expect((await guest.from("businesses").upsert([businessRow(guestShop, { kra_pin: "P051234567X" })])).error).toBeNull();
    const id = await sale(guest, guestShop, "INV-GU0001");
    expect(await invoke(guest, { action: "submit", business_id: guestShop, sale_id: id })).toEqual({ status: 401, body: { error: "account_required" } });
  });

  it("answers not configured where no provider is set, and says so on the sale", async () => {
    const b = env();
    const client = testClient(b.url, b.anonKey);
    const email = `etims-nc-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    expect((await client.auth.signUp({ email, password: "pass-word-123" })).error).toBeNull();
    const other = crypto.randomUUID();
    expect((await client.from("businesses").upsert([businessRow(other, { kra_pin: "P051234567X" })])).error).toBeNull();
    const id = await sale(client, other, "INV-NC0001");
    expect(await invoke(client, { action: "status", business_id: other })).toEqual({ status: 200, body: { configured: false, provider: "" } });
    expect(await invoke(client, { action: "submit", business_id: other, sale_id: id })).toEqual({ status: 200, body: { status: "not_configured" } });
    const { data } = await client.from("etims_invoices").select("sale_id, status");
    expect(data).toEqual([{ sale_id: id, status: "not_configured" }]);
  });
});
