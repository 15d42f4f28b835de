// WhatsApp receipts through a provider set by a setting (here a fake on loopback): the message
// carries the sale's own link to the customer's own number, a provider failure is an answer the
// device retries, and a retry after success does not message the customer again.
import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { startBackend, type Backend } from "../testing/start";
import { receiptToken } from "../../web/data/receipt-token";
import { businessRow, record, signUp } from "../../tests/e2e/sync-helpers";

let backend: Backend;
let provider: http.Server;
const received: { auth: string | undefined; body: Record<string, unknown> }[] = [];
let failNext = false;
let owner: SupabaseClient;
let shop: string;
let sale: Record<string, unknown>;
let token = "";

beforeAll(async () => {
  provider = http.createServer((req, res) => {
    let data = "";
    req.on("data", (c) => (data += c));
    req.on("end", () => {
      if (failNext) {
        failNext = false;
        res.writeHead(503).end();
        return;
      }
      received.push({ auth: req.headers.authorization, body: JSON.parse(data) });
      res.writeHead(200, { "content-type": "application/json" }).end("{}");
    });
  });
  await new Promise<void>((r) => provider.listen(0, "127.0.0.1", r));
  const url = `http://127.0.0.1:${(provider.address() as AddressInfo).port}/send`;
  backend = await startBackend({ functionEnv: { WHATSAPP_PROVIDER: url, WHATSAPP_PROVIDER_KEY: "wa-key", EMAIL_PROVIDER: "", SITE_URL: "https://shop.example" } });
  const who = await signUp(backend, "wapp-owner");
  owner = who.client;
  shop = crypto.randomUUID();
  expect((await owner.from("businesses").upsert([businessRow(shop, { name: "Duka Wapp" })])).error).toBeNull();
  const customer = record(shop, { name: "Otieno", phone: "+254 733 111 222" });
  sale = record(shop, { number: "INV-WA0001", kind: "sale", status: "open", customer_id: customer.id, total: 50, items: [] });
  token = receiptToken(shop, sale.id as string);
  sale.receipt_token = token;
  expect((await owner.from("customers").upsert([customer])).error).toBeNull();
  expect((await owner.from("sales").upsert([sale])).error).toBeNull();
}, 60_000);

afterAll(async () => {
  await backend?.stop();
  await new Promise((r) => provider?.close(r));
});

describe("WhatsApp receipts", () => {
  it("sends the sale's link from the configured site once, after a provider failure is retried", async () => {
    const send = { action: "send", business_id: shop, sale_id: sale.id, channel: "whatsapp", to: "0733111222", link: "https://evil.example/x" };
    expect((await owner.functions.invoke("receipts", { body: { action: "status" } })).data).toEqual({ email: false, whatsapp: true });
    failNext = true;
    expect((await owner.functions.invoke("receipts", { body: send })).data).toEqual({ status: "failed" });
    expect((await owner.functions.invoke("receipts", { body: send })).data).toEqual({ status: "sent" });
    expect((await owner.functions.invoke("receipts", { body: send })).data).toEqual({ status: "sent" });
    expect(received).toHaveLength(1);
    expect(received[0].auth).toBe("Bearer wa-key");
    expect(received[0].body).toMatchObject({ to: "0733111222", link: `https://shop.example/r/${token}` });
    expect(String(received[0].body.text)).toContain(`Your receipt: https://shop.example/r/${token}`);
    // The customer has no e-mail: an address of the caller's choosing is refused.
    expect((await owner.functions.invoke("receipts", { body: { ...send, channel: "email", to: "x@example.com" } })).error).not.toBeNull();
  });
});
