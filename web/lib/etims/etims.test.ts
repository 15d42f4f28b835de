import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { setUserFromSession } from "../../data/account/session";
import { currentDb, getMeta, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { installNoRealtime } from "../../data/testing/no-realtime";
import { resetDataForTests } from "../../data/testing/reset";
import { translate } from "../i18n";
import { makeSale, voidSale } from "../selling";
import { openShop } from "../selling/testing/fixture";
import { ETIMS_GAVE_UP_KEY, ETIMS_MAX_AGE_MS, ETIMS_QUEUE_KEY, etimsRetryWait, etimsStateText, queueEtims, queueEtimsNow, readEtimsQueue, saleEtimsState, sendQueuedEtims, validKraPin } from ".";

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

describe("tries of a queued sale", () => {
  afterEach(() => {
    setUserFromSession(null);
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("are spaced with growing waits, so an outage of half an hour leaves tries for later, and all 8 fall within 7 days", async () => {
    setUserFromSession({ user: { id: "owner-1", email: "mama@example.co.ke", is_anonymous: false } } as never);
    installNoRealtime();
    vi.useFakeTimers({ toFake: ["Date"] });
    const start = Date.UTC(2026, 0, 5, 8);
    vi.setSystemTime(start);
    // The network is down: every call fails before reaching the backend.
    const calls: number[] = [];
    vi.stubGlobal("fetch", async () => {
      calls.push(Date.now());
      throw new TypeError("Failed to fetch");
    });
    await currentDb().sales.bulkPut([sale("s1", "Sugar")]);
    await queueEtims("s1");
    const minutes = (m: number) => start + m * 60_000;
    // A busy till syncs every 3 minutes through the outage.
    for (let m = 0; m <= 30; m += 3) {
      vi.setSystemTime(minutes(m));
      await sendQueuedEtims();
    }
    expect(calls.map((at) => (at - start) / 60_000)).toEqual([0, 3, 9, 27]);
    expect((await readEtimsQueue()).map((e) => [e.sale_id, e.tries])).toEqual([["s1", 4]]);

    // Still down: the further tries come ever further apart, all within the 7 days, then it is given up.
    for (let m = 33; calls.length < 8 && m < 7 * 24 * 60; m += 30) {
      vi.setSystemTime(minutes(m));
      await sendQueuedEtims();
    }
    expect(calls).toHaveLength(8);
    const gaps = calls.slice(1).map((at, i) => at - calls[i]);
    for (const [i, gap] of gaps.entries()) {
      expect(gap).toBeGreaterThanOrEqual(etimsRetryWait(i + 1));
      if (i > 0) expect(gap).toBeGreaterThan(gaps[i - 1]);
    }
    expect(calls[7] - start).toBeLessThan(ETIMS_MAX_AGE_MS);
    vi.setSystemTime(calls[7] + 1);
    await sendQueuedEtims();
    expect(calls).toHaveLength(8);
    expect(await readEtimsQueue()).toEqual([]);
    expect(await getMeta(ETIMS_GAVE_UP_KEY)).toEqual(["s1"]);
  });
});

describe("sending a waiting sale now", () => {
  afterEach(() => {
    setUserFromSession(null);
    vi.unstubAllGlobals();
  });

  it("sends a sale at once that waits hours after its sixth failed try, and its tries still count", async () => {
    setUserFromSession({ user: { id: "owner-1", email: "mama@example.co.ke", is_anonymous: false } } as never);
    installNoRealtime();
    const calls: string[] = [];
    vi.stubGlobal("fetch", async (_url: unknown, init?: { body?: string }) => {
      calls.push(String(JSON.parse(init?.body ?? "{}").sale_id));
      throw new TypeError("Failed to fetch");
    });
    await currentDb().sales.bulkPut([sale("s1", "Sugar"), sale("s2", "Salt")]);
    const failed = Date.now() - 60_000;
    await setMeta(ETIMS_QUEUE_KEY, [
      { sale_id: "s1", queued_at: failed, tries: 6, tried_at: failed },
      { sale_id: "s2", queued_at: failed, tries: 6, tried_at: failed },
    ]);
    expect(etimsRetryWait(6)).toBeGreaterThan(8 * 3_600_000);
    await sendQueuedEtims();
    expect(calls).toEqual([]);

    await queueEtimsNow("s1");
    await sendQueuedEtims();
    expect(calls).toEqual(["s1"]);
    // The other sale still waits; the one sent now failed again and waits in its turn.
    expect((await readEtimsQueue()).map((e) => [e.sale_id, e.tries])).toEqual([["s1", 7], ["s2", 6]]);
    await sendQueuedEtims();
    expect(calls).toEqual(["s1"]);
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
