import { beforeEach, describe, expect, it, vi } from "vitest";

const scheduled = vi.hoisted(() => ({ calls: [] as number[] }));
vi.mock("./sync-hook", () => ({ scheduleSync: (ms = 3000) => scheduled.calls.push(ms) }));

import { OFFSET_KEY } from "./clock";
import { currentDb, getMeta, nextCounter, resetDbsForTests, setMeta, type SyncRecord } from "./db";
import { resetDataForTests } from "./testing/reset";
import { baseFields, putRecord, putRecords, softDelete, writeContext, writeTransaction } from "./writer";

beforeEach(async () => {
  await resetDataForTests();
  scheduled.calls.length = 0;
});

async function withBusiness(): Promise<void> {
  await setMeta("business_id", "b1");
  await setMeta("user_name", "Akinyi");
}

describe("write context", () => {
  it("fails without a business and carries the person's name with one", async () => {
    await expect(writeContext()).rejects.toThrow("No business has been set up on this phone");
    await withBusiness();
    const ctx = await writeContext();
    expect(ctx).toMatchObject({ business_id: "b1", created_by: "Akinyi" });
    const base = baseFields(ctx);
    expect(base).toMatchObject({ business_id: "b1", created_at: ctx.now, updated_at: ctx.now, deleted_at: null });
    expect(base.id).toMatch(/^[0-9a-f-]{36}$/);
  });
});

describe("putRecord", () => {
  it("queues every write: one row, two outbox rows, and a synchronisation asked for", async () => {
    await withBusiness();
    const ctx = await writeContext();
    const c = { ...baseFields(ctx), name: "Baraka" };
    await writeTransaction(async () => {
      await putRecord("customers", c);
      await putRecord("customers", { ...c, name: "Baraka M." });
    });
    const db = currentDb();
    expect(await db.customers.toArray()).toEqual([{ ...c, name: "Baraka M." }]);
    const rows = await db.outbox.toArray();
    expect(rows.map((r) => [r.seq, r.table, r.record_id])).toEqual([
      [1, "customers", c.id],
      [2, "customers", c.id],
    ]);
    expect(scheduled.calls).toEqual([3000, 3000]);
  });

  it("commits a record and its outbox row together also outside a transaction", async () => {
    await withBusiness();
    const s = { ...baseFields(await writeContext()), total: 5 };
    await putRecord("sales", s);
    expect(await currentDb().sales.get(s.id)).toEqual(s);
    expect(await currentDb().outbox.count()).toBe(1);
  });
});

describe("acts", () => {
  it("tag the outbox rows of one transaction alike, whoever opened it, and those of two transactions apart", async () => {
    await withBusiness();
    const ctx = await writeContext();
    const [a, b, c, d] = ["Sale", "Payment", "Alone", "Other"].map((name) => ({ ...baseFields(ctx), name }));
    await writeTransaction(async () => {
      await putRecord("sales", a);
      await putRecord("payments", b);
    });
    await putRecord("customers", c);
    const db = currentDb();
    // A transaction of another module's, over the stores it writes.
    await db.transaction("rw", [db.customers, db.suppliers, db.outbox, db.meta], async () => {
      await putRecord("customers", { ...c, name: "Alone again" });
      await putRecord("suppliers", d);
    });
    const acts = (await db.outbox.orderBy("seq").toArray()).map((r) => r.act);
    expect(acts.every((x) => typeof x === "string" && x.length > 0)).toBe(true);
    expect([acts[0] === acts[1], acts[1] === acts[2], acts[2] === acts[3], acts[3] === acts[4]]).toEqual([true, false, false, true]);
  });
});

describe("writeTransaction", () => {
  it("leaves no record, no outbox row and no counter when the function throws", async () => {
    await withBusiness();
    const ctx = await writeContext();
    await expect(
      writeTransaction(async () => {
        await nextCounter("sale");
        await putRecord("sales", { ...baseFields(ctx), total: 100 });
        await putRecord("payments", { ...baseFields(ctx), amount: 100 });
        throw new Error("Only an open sale can have a return");
      }),
    ).rejects.toThrow("Only an open sale can have a return");
    const db = currentDb();
    expect(await db.sales.count()).toBe(0);
    expect(await db.payments.count()).toBe(0);
    expect(await db.outbox.count()).toBe(0);
    expect(await getMeta("counter:sale")).toBeUndefined();
  });

  it("fails with a queued write's own error, rolling back the writes before it", async () => {
    await withBusiness();
    const ctx = await writeContext();
    await expect(
      writeTransaction(async () => {
        await putRecord("sales", { ...baseFields(ctx) });
        await putRecord("payments", { ...baseFields(ctx), note: () => "not storable" });
        await putRecord("payments", { ...baseFields(ctx) });
      }),
    ).rejects.toThrow(/clone/i);
    expect(await currentDb().sales.count()).toBe(0);
    expect(await currentDb().payments.count()).toBe(0);
    expect(await currentDb().outbox.count()).toBe(0);
  });

  it("lets later reads in the transaction see queued writes", async () => {
    await withBusiness();
    const c = { ...baseFields(await writeContext()), name: "Zawadi" };
    const seen = await writeTransaction(async () => {
      await putRecord("customers", c);
      return [await currentDb().customers.get(c.id), await currentDb().outbox.count()];
    });
    expect(seen).toEqual([c, 1]);
  });

  it("rolls back when a write inside fails", async () => {
    await withBusiness();
    await expect(
      writeTransaction(async () => {
        await putRecord("sales", { ...baseFields(await writeContext()) });
        await putRecord("sales", { id: "" } as never);
      }),
    ).rejects.toThrow();
    expect(await currentDb().sales.count()).toBe(0);
    expect(await currentDb().outbox.count()).toBe(0);
  });
});

describe("softDelete", () => {
  it("marks a live record once, keeping the first deletion time", async () => {
    await withBusiness();
    const p = { ...baseFields(await writeContext()), name: "Unga" };
    await putRecord("products", p);
    await softDelete("products", p.id, 5000);
    await softDelete("products", p.id, 9000);
    await softDelete("products", "missing", 9000);
    // Stamped as every write is, after the copy it replaced, whatever time it is given.
    const deleted = await currentDb().products.get(p.id);
    expect(deleted).toEqual({ ...p, deleted_at: 5000, updated_at: deleted!.updated_at });
    expect(deleted!.updated_at).toBeGreaterThan(p.updated_at);
    expect(await currentDb().outbox.count()).toBe(2);
  });
});

describe("stamps", () => {
  const T = 1_800_000_000_000;
  const stored = async (id: string) => (await currentDb().sales.get(id))!.updated_at;

  it("are later than the copy they change and than anything seen, whatever the clock says", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    try {
      await withBusiness();
      // A copy written on a device whose clock is a minute ahead of this one's.
      vi.setSystemTime(T);
      await currentDb().sales.put({ id: "s1", business_id: "b1", created_at: T + 50_000, updated_at: T + 60_000, deleted_at: null, status: "open" });
      const ctx = await writeContext();
      const sale = (await currentDb().sales.get("s1"))!;
      await writeTransaction(() => putRecord("sales", { ...sale, status: "void", updated_at: ctx.now }));
      expect(await stored("s1")).toBe(T + 60_001);

      // A new record made after it, still with the clock behind: after what the device has seen,
      // and its creation time stays the device's own.
      const next = { ...baseFields(await writeContext()), total: 5 };
      await putRecord("sales", next);
      expect(await currentDb().sales.get(next.id)).toMatchObject({ created_at: T, updated_at: T + 60_002 });

      // Two acts in one millisecond: the second is after the first.
      const again = (await currentDb().sales.get("s1"))!;
      await softDelete("sales", "s1", T);
      expect(await stored("s1")).toBe(T + 60_003);
      expect(again.updated_at).toBe(T + 60_001);

      // Kept in the database: a page opened afresh, its clock still behind, goes on from there.
      await resetDbsForTests();
      const fresh = { ...baseFields(await writeContext()), total: 6 };
      await writeTransaction(() => putRecord("sales", fresh));
      expect(await stored(fresh.id)).toBe(T + 60_004);

      // Where the clock is ahead, it is the stamp.
      vi.setSystemTime(T + 120_000);
      const late = { ...baseFields(await writeContext()), total: 7 };
      await writeTransaction(() => putRecord("sales", late));
      expect(await stored(late.id)).toBe(T + 120_000);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("values beyond what a record holds", () => {
  const expense = (extra: Record<string, unknown>) => ({ ...baseFields({ business_id: "b1", now: Date.now(), created_by: "Akinyi" }), category: "transport", amount: 150, method: "cash", note: "", spent_at: Date.now(), created_by: "Akinyi", ...extra });

  it.each([
    ["a spending dated 1e20", { spent_at: 1e20 }],
    ["an amount of Infinity", { amount: Infinity }],
    ["an amount of NaN", { amount: NaN }],
    ["a note of 10,001 characters", { note: "x".repeat(10_001) }],
  ])("are never written nor queued, in a transaction or alone: %s", async (_what, extra) => {
    await withBusiness();
    const { OUT_OF_BOUNDS } = await import("./basics/bounds");
    const good = expense({});
    await expect(writeTransaction(async () => {
      await putRecord("expenses", good);
      await putRecord("expenses", expense(extra));
    })).rejects.toThrow(OUT_OF_BOUNDS);
    await expect(putRecord("expenses", expense(extra))).rejects.toThrow(OUT_OF_BOUNDS);
    expect([await currentDb().expenses.count(), await currentDb().outbox.count()]).toEqual([0, 0]);
  });

  it("let a record pulled with such a value be changed and deleted, but not changed to another", async () => {
    await withBusiness();
    const old = { ...expense({ spent_at: 1e20 }), id: "pulled-expense", updated_at: 5, created_at: 1 };
    await currentDb().expenses.put(old);
    await putRecord("expenses", { ...old, note: "checked", updated_at: 6 });
    await softDelete("expenses", old.id, Date.now());
    expect(await currentDb().expenses.get(old.id)).toMatchObject({ note: "checked", spent_at: 1e20, deleted_at: expect.any(Number) });
    await expect(putRecord("expenses", { ...old, spent_at: 2e20, updated_at: 7 })).rejects.toThrow("beyond what a record can hold");
  });
});

describe("the stamp of every write path", () => {
  const T = 1_800_000_000_000;
  const FAST = 20_000;
  // A copy pulled into a page that has since closed: the page that changes it knows only the
  // database, not what the page before it saw.
  const pulled = async (stamp: number) => {
    await currentDb().sales.put({ id: "s1", business_id: "b1", created_at: stamp - 1_000, updated_at: stamp, deleted_at: null, status: "open" });
    await resetDbsForTests();
  };
  const change = (at: number) => async () => ({ ...((await currentDb().sales.get("s1")) as SyncRecord), status: "void", updated_at: at });
  const paths: [string, (at: number) => Promise<void>][] = [
    ["putRecord in a transaction", async (at) => writeTransaction(async () => void (await putRecord("sales", await change(at)())))],
    ["putRecord alone", async (at) => void (await putRecord("sales", await change(at)()))],
    ["putRecords", async (at) => writeTransaction(async () => void (await putRecords("sales", [await change(at)()])))],
    ["softDelete in a transaction", (at) => writeTransaction(() => softDelete("sales", "s1", at))],
    ["softDelete alone", (at) => softDelete("sales", "s1", at)],
    [
      "putRecord in a transaction of another module's over the table, the outbox and meta",
      async (at) => {
        const db = currentDb();
        const row = await change(at)();
        await db.transaction("rw", [db.sales, db.outbox, db.meta], async () => {
          await putRecord("sales", row);
        });
      },
    ],
  ];

  it.each(paths)("%s: reads the clock once with the offset a sync measured, and is later than the copy of the same millisecond", async (_, write) => {
    vi.useFakeTimers({ toFake: ["Date"] });
    try {
      await withBusiness();
      // A till 20 s fast whose sync measured it: its act at T is at T - 20 s on the backend's
      // clock, after the copy it changes.
      await setMeta(OFFSET_KEY, -FAST);
      vi.setSystemTime(T);
      await pulled(T - FAST - 500);
      await write(T);
      expect((await currentDb().sales.get("s1"))!.updated_at).toBe(T - FAST);

      // A till that never measured its clock changes, in the very millisecond of its stamp, a
      // copy that another page wrote or pulled.
      await resetDataForTests();
      await withBusiness();
      await pulled(T);
      await write(T);
      expect((await currentDb().sales.get("s1"))!.updated_at).toBe(T + 1);
      expect(await currentDb().outbox.count()).toBe(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it("of a record written twice in one transaction keeps the later content, after the stored copy, which reads in between see", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    try {
      await withBusiness();
      vi.setSystemTime(T);
      await pulled(T + 60_000);
      const seen = await writeTransaction(async () => {
        await putRecord("sales", await change(T)());
        const between = (await currentDb().sales.get("s1"))!.status;
        await putRecord("sales", { ...(await change(T)()), status: "converted" });
        return between;
      });
      expect(seen).toBe("void");
      expect(await currentDb().sales.get("s1")).toMatchObject({ status: "converted", updated_at: T + 60_001 });
    } finally {
      vi.useRealTimers();
    }
  });
});

