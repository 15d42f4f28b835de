// The device's queue of digital receipts against the real backend: one entry per sale and
// channel, one e-mail however the passes go, entries dropped when too old or tried too often,
// an entry queued during a pass kept, and nothing sent while offline.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { setUserFromSession } from "../../web/data/account/session";
import { currentDb, getMeta, setMeta } from "../../web/data/db";
import { getSupabase, resetSupabaseForTests } from "../../web/data/remote/client";
import { MAX_AGE_MS, QUEUE_KEY, queueReceipt, sendQueuedReceipts, type QueuedReceipt } from "../../web/printing/digital-receipts";
import { receiptToken } from "../../web/data/receipt-token";
import { env, mails, newBusiness, record, uniqueEmail } from "./helpers";

const origin = "http://127.0.0.1:5173";
let client: SupabaseClient;
let shop: string;
const email = uniqueEmail("queue-customer");
const sales: Record<string, Record<string, unknown>> = {};

const queue = async () => (await getMeta<QueuedReceipt[]>(QUEUE_KEY)) ?? [];
const outbox = () => mails().filter((m) => m.to === email);

async function newSale(tag: string, customerId: string | null): Promise<string> {
  const sale = record(shop, { number: `INV-Q${tag}`, kind: "sale", status: "open", customer_id: customerId, total: 100, items: [] });
  sale.receipt_token = receiptToken(shop, sale.id as string);
  expect((await client.from("sales").upsert([sale])).error).toBeNull();
  await currentDb().table("sales").put(sale);
  sales[tag] = sale;
  return sale.id as string;
}

beforeAll(async () => {
  vi.stubEnv("VITE_SUPABASE_URL", env().url);
  vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", env().anonKey);
  // Node 20 has no WebSocket, and the shop's client is made as in a browser.
  vi.stubGlobal("WebSocket", class {});
  resetSupabaseForTests();
  client = await getSupabase();
  const { data, error } = await client.auth.signUp({ email: uniqueEmail("queue-owner"), password: "pass-word-123" });
  expect(error).toBeNull();
  setUserFromSession(data.session);
  shop = await newBusiness(client, "Duka la Queue");
  await setMeta("business_id", shop);
  const customer = record(shop, { name: "Akinyi", email, phone: "0722000111" });
  expect((await client.from("customers").upsert([customer])).error).toBeNull();
  await newSale("A", customer.id as string);
  await newSale("B", null);
  // Receipt links are built on the page's own origin.
  vi.stubGlobal("window", { location: { origin } });
});

afterAll(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe("receipt queue", () => {
  it("keeps one entry per sale and channel, and sends nothing while offline", async () => {
    await queueReceipt(sales.A.id as string, "email", `  ${email} `);
    await queueReceipt(sales.A.id as string, "email", email);
    await queueReceipt(sales.A.id as string, "whatsapp", "0722000111");
    expect((await queue()).map((e) => [e.channel, e.to, e.tries])).toEqual([["email", email, 0], ["whatsapp", "0722000111", 0]]);
    vi.stubGlobal("navigator", { onLine: false });
    await sendQueuedReceipts();
    vi.stubGlobal("navigator", { onLine: true });
    expect(await queue()).toHaveLength(2);
    expect(outbox()).toHaveLength(0);
  });

  it("sends the e-mail once, drops a channel that is off, and keeps what is queued during the pass", async () => {
    const pass = sendQueuedReceipts();
    const second = sendQueuedReceipts(); // returns at once while the first runs
    await queueReceipt(sales.B.id as string, "email", email);
    await Promise.all([pass, second]);
    expect((await queue()).map((e) => e.sale_id)).toEqual([sales.B.id]);
    const sent = outbox();
    expect(sent).toHaveLength(1);
    expect(sent[0].link).toBe(`${origin}/r/${sales.A.receipt_token}`);
    // The same receipt queued again (another device, a lost answer) does not go out twice.
    await setMeta(QUEUE_KEY, []);
    await queueReceipt(sales.A.id as string, "email", email);
    await sendQueuedReceipts();
    expect(outbox()).toHaveLength(1);
    expect(await queue()).toEqual([]);
  });

  it("counts refused sends and gives up after five tries or 72 hours", async () => {
    const refused = sales.B.id as string; // the sale has no customer: the backend refuses the recipient
    const old = await newSale("C", null);
    await setMeta(QUEUE_KEY, [
      { sale_id: refused, channel: "email", to: email, queued_at: Date.now(), tries: 4 },
      { sale_id: old, channel: "email", to: email, queued_at: Date.now() - MAX_AGE_MS - 3_600_000, tries: 0 },
      { sale_id: "no-such-sale", channel: "email", to: email, queued_at: Date.now(), tries: 0 },
    ]);
    await sendQueuedReceipts();
    expect((await queue()).map((e) => [e.sale_id, e.tries])).toEqual([[refused, 5]]);
    await sendQueuedReceipts();
    expect(await queue()).toEqual([]);
    expect(outbox()).toHaveLength(1);
  });
});
