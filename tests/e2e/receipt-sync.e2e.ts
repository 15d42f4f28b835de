// A digital receipt queued while the device is offline goes out once the network is back: the
// sync run pushes the sale and its customer, and the pass that follows a good run sends the
// e-mail (one message in the outbox, however many runs follow).
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { startBackend, type Backend } from "../../backend/testing/start";
import { signUp } from "../../web/data/account";
import { resetAccountForTests } from "../../web/data/account/session";
import { createBusiness } from "../../web/data/business";
import { getMeta } from "../../web/data/db";
import { receiptToken } from "../../web/data/receipt-token";
import { AUTH_STORAGE_KEY, resetSupabaseForTests } from "../../web/data/remote/client";
import { runSync } from "../../web/data/scheduler";
import { resetSyncStatusForTests } from "../../web/data/scheduler/status";
import { installMemoryStorage } from "../../web/data/testing/memory-storage";
import { installNoRealtime } from "../../web/data/testing/no-realtime";
import { resetDataForTests } from "../../web/data/testing/reset";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../web/data/writer";
import { QUEUE_KEY, queueReceipt } from "../../web/printing/digital-receipts";
import { within } from "../../scripts/lib/patience";

let backend: Backend;
const customerEmail = `akinyi-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;

beforeAll(async () => {
  backend = await startBackend();
  installNoRealtime();
});

afterAll(async () => {
  vi.unstubAllEnvs();
  vi.unstubAllGlobals();
  await backend?.stop();
});

async function until(check: () => boolean | Promise<boolean>, ms: number): Promise<boolean> {
  const end = Date.now() + within(ms);
  while (Date.now() < end) {
    if (await check()) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return check();
}

describe("a receipt queued offline", () => {
  it("is e-mailed once when the network returns", async () => {
    vi.stubEnv("VITE_SUPABASE_URL", backend.url);
    vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", backend.anonKey);
    Object.defineProperty(globalThis, "location", { value: new URL("http://127.0.0.1:5173/app"), configurable: true, writable: true });
    vi.stubGlobal("window", { location: globalThis.location });
    const storage = installMemoryStorage();
    await resetDataForTests();
    resetSupabaseForTests();
    resetAccountForTests();
    resetSyncStatusForTests();
    await createBusiness({ name: "Duka la Akinyi", phone: "0712345678", industry: "retail", language: "en", owner: { name: "Mama", whatsapp: "254712345678", email: "" }, country: "KE" });
    expect(await signUp(`owner-${crypto.randomUUID().slice(0, 8)}@example.co.ke`, "pass-word-123")).toBe("signed-in");
    storage.local.setItem(AUTH_STORAGE_KEY, "{}");

    vi.stubGlobal("navigator", { onLine: false });
    const ctx = await writeContext();
    let token = "";
    const saleId = await writeTransaction(async () => {
      const customer = { ...baseFields(ctx), name: "Akinyi", email: customerEmail, phone: "" };
      await putRecord("customers", customer);
      const fields = baseFields(ctx);
      token = receiptToken(ctx.business_id, fields.id);
      const sale = { ...fields, number: "INV-OF0001", kind: "sale", status: "open", customer_id: customer.id, customer_name: "Akinyi", items: [], total: 120, receipt_token: token };
      await putRecord("sales", sale);
      return sale.id as string;
    });
    await queueReceipt(saleId, "email", customerEmail);
    await runSync();
    expect(await getMeta(QUEUE_KEY)).toHaveLength(1);

    vi.stubGlobal("navigator", { onLine: true });
    await runSync();
    const sent = () => backend.mails().filter((m) => m.to === customerEmail);
    expect(await until(() => sent().length === 1, 15_000)).toBe(true);
    expect(sent()[0].link).toBe(`http://127.0.0.1:5173/r/${token}`);
    expect(await until(async () => ((await getMeta<unknown[]>(QUEUE_KEY)) ?? []).length === 0, 5_000)).toBe(true);
    await runSync();
    await new Promise((r) => setTimeout(r, 500));
    expect(sent()).toHaveLength(1);
  });
});
