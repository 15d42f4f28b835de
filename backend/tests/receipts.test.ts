// The `receipts` server function as its callers and as hostile callers: the owner and a helper
// send their own sale's link to its customer (one e-mail in the outbox, however often the device
// retries); a member of another shop, a helper of another shop, an anonymous session and a bare
// project key are refused, and a guessed token or recipient gets nothing.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { receiptToken } from "../../web/data/receipt-token";
import { anonClient, env, mails, newBusiness, record, signedIn } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let helper: Who;
let stranger: Who;
let shop: string;
let otherShop: string;
let sale: Record<string, unknown>;
let bare: Record<string, unknown>;
let token = "";
const email = `wanjiku-${Date.now()}@example.co.ke`;

async function invoke(who: SupabaseClient, body: Record<string, unknown>): Promise<{ status: number; body: Record<string, unknown> }> {
  const { data, error } = await who.functions.invoke("receipts", { body });
  if (!error) return { status: 200, body: data as Record<string, unknown> };
  const res = (error as { context?: Response }).context!;
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
}

const send = (extra: Record<string, unknown> = {}) => ({
  action: "send", business_id: shop, sale_id: sale.id, channel: "email", to: email, link: `http://127.0.0.1:5173/r/${token}`, ...extra,
});

const outbox = () => mails().filter((m) => m.to === email);

beforeAll(async () => {
  owner = await signedIn("receipts-owner");
  helper = await signedIn("receipts-helper");
  stranger = await signedIn("receipts-stranger");
  shop = await newBusiness(owner.client, "Duka la Mama");
  otherShop = await newBusiness(stranger.client, "Other shop");
  const { data: code } = await owner.client.rpc("create_invite", { p_business: shop });
  expect((await helper.client.rpc("accept_invite", { p_code: code, p_name: "Juma" })).error).toBeNull();
  const customer = record(shop, { name: "Wanjiku", email, phone: "+254 712 345 678" });
  sale = record(shop, { number: "INV-RC0001", kind: "sale", status: "open", customer_id: customer.id, customer_name: "Wanjiku", total: 500, items: [] });
  token = receiptToken(shop, sale.id as string);
  sale.receipt_token = token;
  bare = record(shop, { number: "INV-RC0002", kind: "sale", status: "open", customer_id: customer.id, total: 10, items: [], receipt_token: "" });
  expect((await owner.client.from("customers").upsert([customer])).error).toBeNull();
  expect((await owner.client.from("sales").upsert([sale, bare])).error).toBeNull();
  expect((await stranger.client.from("sales").upsert([record(otherShop, { number: "INV-OT0001", total: 1, items: [], receipt_token: "Other23456789abcdefg" })])).error).toBeNull();
});

describe("receipts function", () => {
  it("tells a signed-in caller which channels are on offer", async () => {
    expect(await invoke(owner.client, { action: "status" })).toEqual({ status: 200, body: { email: true, whatsapp: false } });
  });

  it("e-mails the sale's own link once, however often the device retries", async () => {
    const first = await invoke(owner.client, send());
    expect(first).toEqual({ status: 200, body: { status: "sent" } });
    expect(await invoke(helper.client, send())).toEqual({ status: 200, body: { status: "sent" } });
    const got = outbox();
    expect(got).toHaveLength(1);
    expect(got[0]).toMatchObject({ kind: "receipt", link: `http://127.0.0.1:5173/r/${token}` });
    expect(got[0].text).toContain(`Your receipt: http://127.0.0.1:5173/r/${token}`);
  });

  it("answers not_configured for a channel the backend cannot send on", async () => {
    expect(await invoke(owner.client, send({ channel: "whatsapp", to: "0712345678" }))).toEqual({ status: 200, body: { status: "not_configured" } });
  });

  it("refuses hostile callers and anything it did not check", async () => {
    const anonymous = anonClient();
    expect((await anonymous.auth.signInAnonymously()).error).toBeNull();
    const cases: [string, SupabaseClient, Record<string, unknown>, number, string][] = [
      ["a member of another shop", stranger.client, send(), 403, "forbidden"],
      ["a member of another shop naming their own shop", stranger.client, send({ business_id: otherShop }), 403, "forbidden"],
      ["a helper naming another shop", helper.client, send({ business_id: otherShop }), 403, "forbidden"],
      ["an anonymous session", anonymous, send(), 403, "forbidden"],
      ["a bare project key", anonClient(), send(), 401, "unauthorized"],
      ["a sale without a token", owner.client, send({ sale_id: bare.id }), 403, "forbidden"],
      ["a guessed sale id", owner.client, send({ sale_id: "00000000-0000-0000-0000-000000000000" }), 403, "forbidden"],
      ["a recipient who is not the customer", owner.client, send({ to: "someone@else.example" }), 403, "wrong_recipient"],
      ["a link to another place", owner.client, send({ link: "https://evil.example/phish" }), 400, "bad_link"],
      ["a link with another token", owner.client, send({ link: "http://127.0.0.1:5173/r/Other23456789abcdefg" }), 400, "bad_link"],
      ["an unknown channel", owner.client, send({ channel: "sms" }), 400, "bad_request"],
      ["an unknown action", owner.client, { action: "list" }, 400, "bad_request"],
    ];
    for (const [what, who, body, status, code] of cases) {
      const r = await invoke(who, body);
      expect(r.status, what).toBe(status);
      expect(r.status === 200 ? r.body.status : r.body.error, what).toBe(code);
    }
    // Nothing more went out, and no other address got anything.
    expect(outbox()).toHaveLength(1);
    // Other files send receipts of their own meanwhile: only the address tried here counts.
    expect(mails().filter((m) => m.kind === "receipt" && m.to === "someone@else.example")).toHaveLength(0);
  });

  it("lets nobody but the server functions post to the local mail outbox", async () => {
    const { url, anonKey } = env();
    const body = JSON.stringify({ to: "victim@example.com", subject: "x", text: "x" });
    const callers: Record<string, string>[] = [{}, { apikey: anonKey, authorization: `Bearer ${anonKey}` }, { authorization: "Bearer guessed" }];
    for (const headers of callers) {
      const res = await fetch(`${url}/mail/v1/send`, { method: "POST", headers: { "content-type": "application/json", ...headers }, body });
      expect(res.status).toBe(401);
    }
    expect(mails().filter((m) => m.to === "victim@example.com")).toHaveLength(0);
  });

  it("gives nobody but a member the database's send check", async () => {
    const args = { p_business: shop, p_sale: sale.id, p_channel: "email" };
    expect((await stranger.client.rpc("receipt_for_send", args)).data).toBeNull();
    expect((await anonClient().rpc("receipt_for_send", args)).error).not.toBeNull();
    expect((await stranger.client.rpc("receipt_sent", { ...args, p_to: "x@y.z" })).error).not.toBeNull();
    expect((await owner.client.rpc("receipt_for_send", args)).data).toMatchObject({ token, sent: true });
  });

  it("lets a token read one receipt and nothing else", async () => {
    const anonymous = anonClient();
    // The shop's country comes along, for the tax number's label; a shop without one names none.
    expect((await anonymous.rpc("get_receipt", { p_token: token })).data).toMatchObject({ business: { name: "Duka la Mama", country: null }, sale: { number: "INV-RC0001" } });
    for (const t of [token.slice(0, 19), token.toLowerCase(), `${token}%`, "%", "_".repeat(20)]) {
      expect((await anonymous.rpc("get_receipt", { p_token: t })).data, t).toBeNull();
    }
    expect((await anonymous.from("sales").select("id").eq("receipt_token", token)).data ?? []).toEqual([]);
  });
});
