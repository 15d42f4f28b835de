import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentDb, getMeta, FIRST_SHOP_DB, ShopDatabase, shopDbName } from "./db";
import { callAnonymousRpc } from "./remote/anonymous";
import { getSupabase, resetSupabaseForTests } from "./remote/client";
import { runSync } from "./scheduler/run";
import { installMemoryStorage } from "./testing/memory-storage";
import { installNoRealtime } from "./testing/no-realtime";
import { resetDataForTests } from "./testing/reset";
import { fillViewCopy, openViewCopy, purgeViewDbs, viewDbName, viewDbStart, type CopyAnswer } from "./view-copy";
import { parseViewSession, resetViewSessionForTests, VIEW_LIFETIME_MS, VIEW_SESSION_KEY, viewSession } from "./view-session";
import { baseFields, putRecord, writeContext, writeTransaction } from "./writer";

const NOW = 1_765_000_000_000;

function answer(extra: Partial<CopyAnswer> = {}): CopyAnswer {
  const row = { id: "c1", business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, name: "Akinyi", server_updated_at: "2026-01-01T00:00:00.000000Z", owner_id: "u" };
  return {
    user: { id: "u1", email: "amani@example.co.ke" },
    role: "owner",
    business: { id: "b1", name: "Duka la Amani" },
    language: "sw",
    display_name: "Amani",
    tables: { businesses: [{ id: "b1", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka la Amani", settings: {} }], customers: [row] },
    truncated: false,
    ...extra,
  };
}

async function names(): Promise<string[]> {
  return (await indexedDB.databases()).map((d) => d.name!).sort();
}

let storage: ReturnType<typeof installMemoryStorage>;

beforeEach(async () => {
  storage = installMemoryStorage();
  installNoRealtime();
  await resetDataForTests();
  resetSupabaseForTests();
});

afterEach(() => vi.unstubAllGlobals());

describe("the viewing session", () => {
  const session = { db: `tellimoro-view-${NOW}`, user_id: "u1", email: 5, role: "boss", business_id: "b1", business_name: "D", language: "xx", started_at: NOW };
  it.each([
    ["a well-formed one", session, NOW + 1000, { email: "", role: "owner", language: null }],
    ["a database that is not its start's", { ...session, db: "tellimoro-view-1" }, NOW, null],
    ["one 2 hours and 1 second old", session, NOW + VIEW_LIFETIME_MS + 1000, null],
    ["one without a user", { ...session, user_id: "" }, NOW, null],
  ])("reads %s", (_, value, now, expected) => {
    const read = parseViewSession(JSON.stringify(value), now);
    if (expected === null) expect(read).toBeNull();
    else expect(read).toMatchObject(expected);
  });

  it("takes only names of viewing copies as theirs", () => {
    expect([viewDbStart(viewDbName(NOW)), viewDbStart("tellimoro-view-"), viewDbStart("tellimoro-view-abc"), viewDbStart("tellimoro-view--5"), viewDbStart(FIRST_SHOP_DB)]).toEqual([NOW, null, null, null, null]);
  });
});

describe("a viewing copy", () => {
  it("holds the answer's rows without server columns, and the meta the app needs", async () => {
    const session = await fillViewCopy(answer(), NOW);
    expect(session).toEqual({ db: viewDbName(NOW), user_id: "u1", email: "amani@example.co.ke", role: "owner", business_id: "b1", business_name: "Duka la Amani", language: "sw", started_at: NOW });
    const db = new ShopDatabase(session.db);
    expect(await db.customers.toArray()).toEqual([{ id: "c1", business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, name: "Akinyi" }]);
    expect(await db.stocktakes.count()).toBe(0);
    expect([await getMeta("business_id", db), await getMeta("role", db), await getMeta("user_name", db), await getMeta("guide_seen", db), await getMeta("last_synced_at", db)]).toEqual([
      "b1", "owner", "Amani", ["b1"], NOW,
    ]);
    db.close();
  });

  it("replaces this tab's earlier copy, and the clean-up leaves every shop's own database alone", async () => {
    const own = [new ShopDatabase(FIRST_SHOP_DB), new ShopDatabase(shopDbName("b2"))];
    await Promise.all(own.map((db) => db.open()));
    own.forEach((db) => db.close());
    // A copy left from a view more than two hours old.
    await fillViewCopy(answer(), Date.now() - VIEW_LIFETIME_MS - 1);
    const first = await fillViewCopy(answer(), Date.now() - 10);
    await openViewCopy(first);
    expect(await names()).toEqual([FIRST_SHOP_DB, shopDbName("b2"), first.db].sort());
    const second = await fillViewCopy(answer(), Date.now());
    await openViewCopy(second);
    expect(await names()).toEqual([FIRST_SHOP_DB, shopDbName("b2"), second.db].sort());
    expect(JSON.parse(storage.session.getItem(VIEW_SESSION_KEY)!).db).toBe(second.db);
    await purgeViewDbs({ all: true });
    expect(await names()).toEqual([FIRST_SHOP_DB, shopDbName("b2")].sort());
  });

  it("keeps a sale saved in it to itself: its outbox row is never pushed and nothing reaches the backend", async () => {
    const session = await fillViewCopy(answer(), Date.now());
    await openViewCopy(session);
    resetViewSessionForTests();
    expect(viewSession()?.db).toBe(session.db);
    const requests: string[] = [];
    vi.stubGlobal("fetch", vi.fn(async (input: unknown) => (requests.push(String(input)), new Response("{}"))));
    vi.stubGlobal("navigator", { onLine: true });

    expect(currentDb().name).toBe(session.db);
    const ctx = await writeContext();
    await writeTransaction(() => putRecord("sales", { ...baseFields(ctx), number: "INV-VW0001", kind: "sale", status: "open", items: [], total: 100 }));
    await runSync();
    const client = await getSupabase();
    expect((await client.from("sales").select("*")).error?.message).toBe("view_only");
    expect((await client.rpc("get_app_config", {})).error?.message).toBe("view_only");
    await expect(callAnonymousRpc("get_app_config")).rejects.toMatchObject({ status: 403 });
    expect(await currentDb().outbox.count()).toBe(1);
    expect(await currentDb().sales.count()).toBe(1);
    expect(requests).toEqual([]);
  });
});
