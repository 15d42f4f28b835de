// Tax invoices from the device's queue through the local backend to a fake invoicing provider on
// loopback that refuses the 3rd sale and does not answer in time for the 7th (having issued its
// invoice, as a provider that is only slow would): every sale ends with one invoice or a failed
// state and none is invoiced twice; a sale made during a run is sent in the next; a sale whose
// try failed waits before it is tried again; a sale tried for the last time shows as not sent;
// the CU number is on the printed receipt.
import "fake-indexeddb/auto";
import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { startBackend, type Backend } from "../../backend/testing/start";
import { signUp } from "../../web/data/account";
import { resetAccountForTests } from "../../web/data/account/session";
import { createBusiness, updateBusiness } from "../../web/data/business";
import { currentDb, getMeta, setMeta } from "../../web/data/db";
import { AUTH_STORAGE_KEY, resetSupabaseForTests } from "../../web/data/remote/client";
import { runSync } from "../../web/data/scheduler";
import { resetSyncStatusForTests } from "../../web/data/scheduler/status";
import { installMemoryStorage } from "../../web/data/testing/memory-storage";
import { installNoRealtime } from "../../web/data/testing/no-realtime";
import { resetDataForTests } from "../../web/data/testing/reset";
import { ETIMS_GAVE_UP_KEY, ETIMS_QUEUE_KEY, etimsRetryWait, etimsStateText, getEtimsStatus, readEtimsQueue, saleEtimsState, sendQueuedEtims, type EtimsQueueEntry } from "../../web/lib/etims";
import { translate } from "../../web/lib/i18n";
import { queueEtims } from "../../web/lib/sale-screen/pending";
import { makeSale, type Sale } from "../../web/lib/selling";
import { encodeEscPos } from "../../web/printing/escpos";
import { loadReceiptData } from "../../web/printing/receipt-data";
import { buildReceiptLines } from "../../web/printing/receipt-lines";
import { within } from "../../scripts/lib/patience";

let backend: Backend;
let provider: http.Server;
const calls: string[] = [];
const issued = new Map<string, string>();
const t = (key: string, vars?: Record<string, string | number>) => translate("en", key, vars);

beforeAll(async () => {
  provider = http.createServer((req, res) => {
    let data = "";
    req.on("data", (c) => (data += c));
    req.on("end", () => {
      const number = String(JSON.parse(data).invoice_number);
      const key = String(req.headers["idempotency-key"]);
      calls.push(number);
      if (number.endsWith("0003")) return res.writeHead(422, { "content-type": "application/json" }).end(JSON.stringify({ error: "invalid_item_code" }));
      if (!issued.has(key)) issued.set(key, `KRACU${String(issued.size + 1).padStart(6, "0")}`);
      // The 7th: issued, but the first answer comes too late.
      if (number.endsWith("0007") && calls.filter((c) => c === number).length === 1) return;
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify({ cu_invoice_no: issued.get(key), verify_url: `https://etims.example/v/${issued.get(key)}` }));
    });
  });
  await new Promise<void>((r) => provider.listen(0, "127.0.0.1", r));
  const url = `http://127.0.0.1:${(provider.address() as AddressInfo).port}/invoices`;
  backend = await startBackend({ functionEnv: { ETIMS_PROVIDER: url, ETIMS_PROVIDER_KEY: "vscu-key", ETIMS_PROVIDER_NAME: "Fake VSCU", ETIMS_PROVIDER_TIMEOUT_MS: "1500" } });
  installNoRealtime();
}, within(120_000));

afterAll(async () => {
  vi.unstubAllEnvs();
  vi.unstubAllGlobals();
  await backend?.stop();
  provider?.closeAllConnections();
  provider?.close();
});

async function until(check: () => boolean | Promise<boolean>, ms: number): Promise<boolean> {
  const end = Date.now() + within(ms);
  while (Date.now() < end) {
    if (await check()) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return check();
}

const line = (name: string, price: number) => ({ product_id: null, name, unit: "pc", factor: 1, qty: 1, price, line_total: price });

/** A sale saved at the till with eTIMS on: saved, then queued. */
async function sell(n: number): Promise<Sale> {
  const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line(`Item ${n}`, 100 + n)], paid: 100 + n, method: "cash" });
  await queueEtims(sale);
  return sale;
}

describe("the tax-invoice queue", () => {
  it("ends every sale with one invoice or a failed state, sends a sale made during a run in the next, and prints the CU number", async () => {
    vi.stubEnv("VITE_SUPABASE_URL", backend.url);
    vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", backend.anonKey);
    Object.defineProperty(globalThis, "location", { value: new URL("http://127.0.0.1:5173/app"), configurable: true, writable: true });
    vi.stubGlobal("window", { location: globalThis.location });
    const storage = installMemoryStorage();
    await resetDataForTests();
    resetSupabaseForTests();
    resetAccountForTests();
    resetSyncStatusForTests();
    await createBusiness({ name: "Duka la Kodi", phone: "0712345678", industry: "retail", language: "en", owner: { name: "Mama", whatsapp: "254712345678", email: "" }, country: "KE" });
    await updateBusiness((b) => ({ kra_pin: " p051234567x ", settings: { ...b.settings, etims_on: true } }));
    expect(await signUp(`kodi-${crypto.randomUUID().slice(0, 8)}@example.co.ke`, "pass-word-123")).toBe("signed-in");
    storage.local.setItem(AUTH_STORAGE_KEY, "{}");
    await runSync();
    expect(await getEtimsStatus(true)).toEqual({ configured: true, provider: "Fake VSCU" });

    const sales: Sale[] = [];
    for (let n = 1; n <= 10; n++) sales.push(await sell(n));
    // A sale queued twice keeps one entry.
    await queueEtims(sales[0]);
    // An entry on its 7th try that fails again (the backend has no such sale).
    await setMeta(ETIMS_QUEUE_KEY, [...(await readEtimsQueue()), { sale_id: "never-pushed", queued_at: Date.now(), tries: 7 }]);
    expect((await readEtimsQueue()).map((e) => e.sale_id)).toEqual([...sales.map((s) => s.id), "never-pushed"]);

    // The good round pushes the sales and starts the first run, which waits on the 7th.
    await runSync();
    expect(await until(() => calls.includes(sales[6].number), 20_000)).toBe(true);
    expect(await sendQueuedEtims()).toBe(0);
    const during = await sell(11);
    const queueAfterRun = (q: EtimsQueueEntry[]) => q.map((e) => [e.sale_id, e.tries]);
    expect(
      await until(async () => JSON.stringify(queueAfterRun(await readEtimsQueue())) === JSON.stringify([[sales[6].id, 1], ["never-pushed", 8], [during.id, 0]]), 20_000),
    ).toBe(true);

    // A round right after sends the sale made meanwhile, and leaves the 7th waiting after its failed try.
    await runSync();
    expect(await until(async () => JSON.stringify(queueAfterRun(await readEtimsQueue())) === JSON.stringify([[sales[6].id, 1]]), 20_000)).toBe(true);
    expect(calls.filter((c) => c === sales[6].number)).toHaveLength(1);

    // Once the wait is over, the next round sends the 7th, and drops the entry out of tries.
    await setMeta(ETIMS_QUEUE_KEY, (await readEtimsQueue()).map((e) => ({ ...e, tried_at: Date.now() - etimsRetryWait(e.tries) })));
    await runSync();
    expect(await until(async () => (await readEtimsQueue()).length === 0, 20_000)).toBe(true);
    expect(await getMeta(ETIMS_GAVE_UP_KEY)).toEqual(["never-pushed"]);
    expect(etimsStateText(saleEtimsState(undefined, true), t)).toBe(t("etimsGaveUp"));

    const all = [...sales, during];
    const businessId = await getMeta<string>("business_id");
    const rows = await backend.sql<{ sale_id: string; status: string; cu_invoice_no: string; error: string }>("SELECT sale_id, status, cu_invoice_no, error FROM public.etims_invoices WHERE business_id = $1", [businessId]);
    expect(rows).toHaveLength(11);
    for (const [i, sale] of all.entries()) {
      const row = rows.find((r) => r.sale_id === sale.id)!;
      expect([sale.number, row.status, row.error]).toEqual([sale.number, i === 2 ? "failed" : "sent", i === 2 ? "invalid_item_code" : ""]);
    }
    // One invoice per sale: ten issued for the eleven sales (the 3rd was refused); the 7th was
    // asked twice and issued once; none was asked again once it had an answer.
    expect(issued.size).toBe(10);
    expect(new Set(rows.filter((r) => r.status === "sent").map((r) => r.cu_invoice_no)).size).toBe(10);
    expect(calls.filter((c) => c === sales[6].number)).toHaveLength(2);
    expect(calls.filter((c) => c !== sales[6].number)).toHaveLength(10);

    // The results come down with a synchronisation and the receipt carries the CU number.
    await runSync();
    expect(await until(async () => (await currentDb().etims_invoices.count()) === 11, 15_000)).toBe(true);
    const cu = rows.find((r) => r.sale_id === sales[0].id)!.cu_invoice_no;
    const receipt = (await loadReceiptData(sales[0].id))!;
    const lines = buildReceiptLines(receipt, t, "en");
    const printed = new TextDecoder("latin1").decode(encodeEscPos(lines, 32));
    expect(printed).toContain(`KRA CU invoice: ${cu}`);
    // The verification link on the next line (wrapped to the paper's width when printed).
    const at = lines.findIndex((l) => l.left === `KRA CU invoice: ${cu}`);
    expect(lines[at + 1].left).toBe(`https://etims.example/v/${cu}`);
    const refused = (await loadReceiptData(sales[2].id))!;
    expect(new TextDecoder("latin1").decode(encodeEscPos(buildReceiptLines(refused, t, "en"), 32))).not.toContain("KRA CU invoice");
  }, within(120_000));
});
