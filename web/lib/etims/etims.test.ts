import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { setUserFromSession } from "../../data/account/session";
import { currentDb, getMeta, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { translate } from "../i18n";
import { makeSale, voidSale } from "../selling";
import { openShop } from "../selling/testing/fixture";
import { ETIMS_GAVE_UP_KEY, ETIMS_QUEUE_KEY, etimsStateText, queueEtims, readEtimsQueue, saleEtimsState, sendQueuedEtims, validKraPin } from ".";

const t = (key: string, vars?: Record<string, string | number>) => translate("en", key, vars);

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
});

const sale = (id: string, name: string) => ({ id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, kind: "sale", status: "open", items: [{ product_id: null, name, unit: "pc", factor: 1, qty: 1, price: 500, line_total: 500 }], total: 500, sold_at: 1 });

describe("the queue", () => {
  const signIn = (anonymous: boolean) => setUserFromSession({ user: { id: "owner-1", email: anonymous ? "" : "mama@example.co.ke", is_anonymous: anonymous } } as never);
  afterEach(() => setUserFromSession(null));

  it("keeps one entry per sale, never queues a gift-card, cancelled or deleted sale, and takes back a sale given up on", async () => {
    signIn(false);
    await currentDb().sales.bulkPut([sale("s1", "Sugar"), sale("card", "Gift card ABCD2345"), { ...sale("void", "Salt"), status: "void" }, { ...sale("gone", "Rice"), deleted_at: 5 }]);
    await setMeta(ETIMS_GAVE_UP_KEY, ["s1", "other"]);
    for (const id of ["s1", "s1", "card", "void", "gone"]) await queueEtims(id);
    expect((await readEtimsQueue()).map((e) => [e.sale_id, e.tries])).toEqual([["s1", 0]]);
    expect(await getMeta(ETIMS_GAVE_UP_KEY)).toEqual(["other"]);
  });

  it.each([
    ["no session", () => setUserFromSession(null)],
    ["a guest session", () => signIn(true)],
  ])("queues and sends nothing with %s", async (_who, session) => {
    await currentDb().sales.bulkPut([sale("s1", "Sugar")]);
    session();
    await queueEtims("s1");
    expect(await readEtimsQueue()).toEqual([]);
    await setMeta(ETIMS_QUEUE_KEY, [{ sale_id: "s1", queued_at: Date.now(), tries: 0 }]);
    expect(await sendQueuedEtims()).toBe(0);
    expect(await readEtimsQueue()).toHaveLength(1);
  });

  it("takes a sale cancelled after it was queued off the queue, and never submits one cancelled or deleted elsewhere", async () => {
    signIn(false);
    await openShop();
    const first = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [{ product_id: null, name: "Sugar", unit: "pc", factor: 1, qty: 1, price: 300, line_total: 300 }], paid: 300, method: "cash" });
    await queueEtims(first.id);
    await queueEtims("other");
    await voidSale(first.id);
    expect((await readEtimsQueue()).map((e) => e.sale_id)).toEqual(["other"]);

    // Queued on this device, then cancelled or deleted by a synchronisation: left out unsent.
    const calls: unknown[] = [];
    vi.stubGlobal("fetch", async (...args: unknown[]) => (calls.push(args), Response.json({ status: "sent" })));
    await currentDb().sales.bulkPut([{ ...sale("void", "Salt"), status: "void" }, { ...sale("gone", "Rice"), deleted_at: 5 }]);
    await setMeta(ETIMS_QUEUE_KEY, ["void", "gone"].map((id) => ({ sale_id: id, queued_at: Date.now(), tries: 0 })));
    expect(await sendQueuedEtims()).toBe(0);
    expect(calls).toEqual([]);
    expect(await readEtimsQueue()).toEqual([]);
    expect(await getMeta(ETIMS_GAVE_UP_KEY)).toBeUndefined();
    vi.unstubAllGlobals();
  });
});

describe("a sale's invoice state", () => {
  it.each([
    [{ status: "sent", cu_invoice_no: "KRACU0042", verify_url: "https://v" }, false, "KRA CU invoice: KRACU0042"],
    [{ status: "failed", error: "missing_kra_pin" }, false, "Not accepted: the shop's KRA PIN is missing or wrong"],
    [{ status: "failed", error: "invalid_item_code" }, false, "Not accepted: invalid_item_code"],
    [{ status: "not_configured" }, false, "Not sent (partner not connected)"],
    [{ status: "queued_at_provider" }, false, "Waiting to send"],
    [undefined, false, "Waiting to send"],
    [undefined, true, "Not sent: it could not be sent after several tries"],
  ])("%j (given up: %s) reads %s", (invoice, gaveUp, text) => {
    expect(etimsStateText(saleEtimsState(invoice, gaveUp), t)).toBe(text);
  });

  it.each([
    [" p051234567x ", true],
    ["P051234567X", true],
    ["P05123456X", false],
    ["051234567XX", false],
    ["", false],
  ])("the PIN %j passes: %s", (pin, ok) => expect(validKraPin(pin)).toBe(ok));
});
