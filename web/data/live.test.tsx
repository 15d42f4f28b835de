// @vitest-environment happy-dom
import { act, render, renderHook, waitFor } from "@testing-library/react";
import { Component, createElement, type ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setAccountUserId } from "./account-hook";
import { currentDb, setMeta } from "./db";
import { livePeriodRows, resetLiveQueriesForTests, useCachedQuery, useCustomers, useGiftCardPayments, useMayDo, useMovements, usePeriodRows, useRole, useSales, useSalesWithDueDate, useStockLevels } from "./live";
import { liveStore } from "./live-tables";
import { resetDataForTests } from "./testing/reset";
import { baseFields, putRecord, softDelete, writeContext } from "./writer";

beforeEach(async () => {
  resetLiveQueriesForTests();
  setAccountUserId(null);
  await resetDataForTests();
  await setMeta("business_id", "b1");
});
afterEach(() => resetLiveQueriesForTests());

async function save(table: "customers" | "products" | "sales" | "stock_movements" | "payments", fields: Record<string, unknown>) {
  const rec = { ...baseFields(await writeContext()), ...fields };
  await act(async () => {
    await putRecord(table, rec);
  });
  return rec;
}

function counted(table: "customers" | "products") {
  const counter = { runs: 0 };
  const query = async () => {
    counter.runs++;
    return (await currentDb().syncTable(table).toArray()).map((r) => r.name as string);
  };
  return { counter, query };
}

describe("shared live queries", () => {
  it("share one database read between screens and update both on a save", async () => {
    const { counter, query } = counted("customers");
    const a = renderHook(() => useCachedQuery("names", query));
    await waitFor(() => expect(a.result.current).toEqual([]));
    // The second screen reads what the first one's query read, without a query of its own
    // (counted from here: the reset database's own notice can re-run the first one).
    const runs = counter.runs;
    const b = renderHook(() => useCachedQuery("names", query));
    expect(b.result.current).toEqual([]);
    await save("customers", { name: "Neema" });
    await waitFor(() => expect(a.result.current).toEqual(["Neema"]));
    expect(b.result.current).toEqual(["Neema"]);
    expect(counter.runs).toBe(runs + 1);
  });

  it("re-run only the queries that read the changed store", async () => {
    const c = counted("customers");
    const p = counted("products");
    const customers = renderHook(() => useCachedQuery("c", c.query));
    const products = renderHook(() => useCachedQuery("p", p.query));
    await waitFor(() => expect(customers.result.current).toEqual([]));
    await waitFor(() => expect(products.result.current).toEqual([]));
    const [customerRuns, productRuns] = [c.counter.runs, p.counter.runs];
    await save("customers", { name: "Imani" });
    await waitFor(() => expect(customers.result.current).toEqual(["Imani"]));
    expect(c.counter.runs).toBe(customerRuns + 1);
    expect(p.counter.runs).toBe(productRuns);
  });

  it("give a screen opened later the loaded value at its first render", async () => {
    await save("sales", { sold_at: 1, total: 10 });
    const first = renderHook(() => useSales());
    await waitFor(() => expect(first.result.current).toHaveLength(1));
    const renders: unknown[] = [];
    renderHook(() => renders.push(useSales()));
    expect(renders[0]).toHaveLength(1);
  });

  it("drop a deleted customer and sort names ignoring case and accents", async () => {
    const view = renderHook(() => useCustomers());
    await save("customers", { name: "émile" });
    const zed = await save("customers", { name: "Zed" });
    await save("customers", { name: "Amina" });
    await waitFor(() => expect(view.result.current?.map((c) => c.name)).toEqual(["Amina", "émile", "Zed"]));
    await act(async () => {
      await softDelete("customers", zed.id, Date.now());
    });
    await waitFor(() => expect(view.result.current?.map((c) => c.name)).toEqual(["Amina", "émile"]));
  });

  it("keep only the live payments that name a gift card, newest first", async () => {
    const view = renderHook(() => useGiftCardPayments());
    await save("payments", { amount: 5, paid_at: 1, gift_card_id: "g1" });
    await save("payments", { amount: 6, paid_at: 2, gift_card_id: null });
    const later = await save("payments", { amount: 7, paid_at: 3, gift_card_id: "g2" });
    await waitFor(() => expect(view.result.current?.map((p) => p.amount)).toEqual([7, 5]));
    await act(async () => {
      await softDelete("payments", later.id, Date.now());
    });
    await waitFor(() => expect(view.result.current?.map((p) => p.amount)).toEqual([5]));
  });

  it("compute stock levels once for every screen until the movements change", async () => {
    await save("stock_movements", { product_id: "p1", qty: 5 });
    const a = renderHook(() => useStockLevels());
    const b = renderHook(() => useStockLevels());
    await waitFor(() => expect(a.result.current?.get("p1")).toBe(5));
    const firstLevels = a.result.current;
    a.rerender();
    expect(a.result.current).toBe(firstLevels);
    expect(b.result.current).toBe(firstLevels);
    await save("stock_movements", { product_id: "p1", qty: -2 });
    await waitFor(() => expect(a.result.current?.get("p1")).toBe(3));
    // A new value, though the levels are kept in place: screens work out their rows by it.
    expect(a.result.current).not.toBe(firstLevels);
  });

  it("read a long table in pieces, in key order, with a change made meanwhile", async () => {
    const rows = Array.from({ length: 12_345 }, (_, i) => ({
      id: `m${String(i).padStart(6, "0")}`, business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, product_id: `p${i % 7}`, qty: 1,
    }));
    await currentDb().stock_movements.bulkPut(rows as never);
    const list = renderHook(() => useMovements());
    const levels = renderHook(() => useStockLevels());
    await save("stock_movements", { id: "n1", product_id: "p0", qty: 100 });
    await waitFor(() => expect(list.result.current?.length).toBe(12_346), { timeout: 10_000 });
    expect(list.result.current!.map((m) => m.id)).toEqual([...rows.map((r) => r.id), "n1"]);
    expect(levels.result.current?.get("p0")).toBe(1764 + 100);
  }, 20_000);

  it("keep a table's rows in key order when its later piece comes in before an earlier one", async () => {
    const rows = Array.from({ length: 3000 }, (_, i) => ({ id: `m${String(i).padStart(6, "0")}`, business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, product_id: "p1", qty: 1 }));
    await currentDb().stock_movements.bulkPut(rows as never);
    // The first piece is read only after the second has come in.
    const proto = Object.getPrototypeOf(currentDb().stock_movements.toCollection()) as { toArray: () => Promise<unknown> };
    const toArray = proto.toArray;
    let calls = 0;
    let second: Promise<unknown> = Promise.resolve();
    const spy = vi.spyOn(proto, "toArray").mockImplementation(function (this: unknown) {
      calls++;
      if (calls === 2) return (second = toArray.call(this));
      if (calls === 1) return new Promise((r) => setTimeout(r, 0)).then(() => second).then(() => toArray.call(this));
      return toArray.call(this);
    });
    try {
      const list = renderHook(() => useMovements());
      await waitFor(() => expect(list.result.current?.length).toBe(3000), { timeout: 10_000 });
      expect(calls).toBeGreaterThan(2);
      expect([...liveStore().table("stock_movements").rows.keys()]).toEqual(rows.map((r) => r.id));
    } finally {
      spy.mockRestore();
    }
  }, 20_000);

  it("stop the pass over a table's keys once their store is closed", async () => {
    const rows = Array.from({ length: 20_000 }, (_, i) => ({ id: `m${String(i).padStart(6, "0")}`, business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, product_id: "p1", qty: 1 }));
    await currentDb().stock_movements.bulkPut(rows as never);
    const proto = globalThis.IDBCursor.prototype;
    const advance = proto.advance;
    let steps = 0;
    const spy = vi.spyOn(proto, "advance").mockImplementation(function (this: IDBCursor, count: number) {
      if (++steps === 2) liveStore().close();
      return advance.call(this, count);
    });
    try {
      renderHook(() => useMovements());
      await waitFor(() => expect(steps).toBeGreaterThan(1), { timeout: 10_000 });
      // A write to the table waits for the pass's transaction to end.
      await currentDb().stock_movements.put({ ...rows[0], id: "n1" } as never);
      expect(steps).toBeLessThanOrEqual(3);
    } finally {
      spy.mockRestore();
    }
  }, 20_000);

  it("show a list that no screen showed while it changed as it stands when a screen opens", async () => {
    // The movements list is read behind the stock levels only, and not kept up to date meanwhile.
    await save("stock_movements", { id: "m1", product_id: "p1", qty: 5 });
    const levels = renderHook(() => useStockLevels());
    await waitFor(() => expect(levels.result.current?.get("p1")).toBe(5));
    const m2 = await save("stock_movements", { id: "m2", product_id: "p1", qty: 4 });
    await waitFor(() => expect(levels.result.current?.get("p1")).toBe(9));
    await act(async () => {
      await softDelete("stock_movements", "m1", Date.now());
    });
    await waitFor(() => expect(levels.result.current?.get("p1")).toBe(4));
    const list = renderHook(() => useMovements());
    expect(list.result.current?.map((m) => m.id)).toEqual([m2.id]);
    await save("stock_movements", { id: "m3", product_id: "p2", qty: 1 });
    await waitFor(() => expect(list.result.current?.map((m) => m.id)).toEqual(["m2", "m3"]));
  });
});

describe("a period's rows", () => {
  const ids = (rows: { id: string }[] | undefined) => rows?.map((r) => r.id).sort();

  it.each([
    ["sales", "sold_at", "by their date's index, not with the table"],
    ["payments", "paid_at", "from the whole table, which has no index of the date"],
  ] as const)("of %s are read %s, and follow saves into, out of and within the period", async (table, field, _how) => {
    const row = (id: string, at: number) => ({ id, business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, [field]: at, amount: 1 });
    await currentDb().syncTable(table).bulkPut([row("r100", 100), row("r200", 200), row("r300", 300)] as never);
    const open = renderHook(() => usePeriodRows(table, 150, Infinity));
    const bounded = renderHook(() => usePeriodRows(table, 150, 350));
    // A write while the reads may still be out comes out the same as one after them.
    await save(table, { id: "r400", [field]: 400 });
    await waitFor(() => expect(ids(open.result.current)).toEqual(["r200", "r300", "r400"]));
    await waitFor(() => expect(ids(bounded.result.current)).toEqual(["r200", "r300"]));
    if (table === "sales") expect(liveStore().table("sales").ready || liveStore().table("sales").loading).toBe(false);
    await save(table, { id: "r50", [field]: 50 });
    await save(table, { id: "r200", [field]: 100 });
    await save(table, { id: "r100", [field]: 160 });
    await act(async () => {
      await softDelete(table, "r300", Date.now());
    });
    await waitFor(() => expect(ids(open.result.current)).toEqual(["r100", "r400"]));
    await waitFor(() => expect(ids(bounded.result.current)).toEqual(["r100"]));
  });

  it("without an index by date come from their table, which is read before the history a list of all of it needs", async () => {
    const row = (p: string, i: number, extra: Record<string, unknown>) => ({ id: `${p}${String(i).padStart(5, "0")}`, business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, ...extra });
    await currentDb().sales.bulkPut(Array.from({ length: 3000 }, (_, i) => row("s", i, { sold_at: i })) as never);
    await currentDb().payments.bulkPut(Array.from({ length: 3000 }, (_, i) => row("p", i, { paid_at: i, amount: 1 })) as never);
    // The whole list of sales is asked for first, the payments of a period after it.
    const sales = renderHook(() => useSales());
    const range = livePeriodRows("payments", 2990, Infinity);
    let salesInFirst: boolean | undefined;
    range.subscribe(() => {
      if (salesInFirst === undefined && range.state.value) salesInFirst = liveStore().table("sales").ready;
    });
    await waitFor(() => expect(range.state.value?.length).toBe(10), { timeout: 10_000 });
    expect(salesInFirst).toBe(false);
    await waitFor(() => expect(sales.result.current?.length).toBe(3000), { timeout: 10_000 });
  }, 20_000);

  it("are forgotten once no screen reads them, and read as they stand when one does again", async () => {
    await save("sales", { id: "s1", sold_at: 10 });
    const first = renderHook(() => usePeriodRows("sales", 0, Infinity));
    await waitFor(() => expect(ids(first.result.current)).toEqual(["s1"]));
    first.unmount();
    await save("sales", { id: "s2", sold_at: 20 });
    const off = renderHook(() => usePeriodRows("sales", 0, Infinity, false));
    expect(off.result.current).toBeUndefined();
    const again = renderHook(() => usePeriodRows("sales", 0, Infinity));
    await waitFor(() => expect(ids(again.result.current)).toEqual(["s1", "s2"]));
  });

  it("read the sales that have a due date by it, and follow a date set or taken off", async () => {
    await save("sales", { id: "a", sold_at: 1, due_date: 5 });
    await save("sales", { id: "b", sold_at: 2, due_date: null });
    await save("sales", { id: "c", sold_at: 3 });
    const view = renderHook(() => useSalesWithDueDate());
    await waitFor(() => expect(ids(view.result.current)).toEqual(["a"]));
    await save("sales", { id: "c", sold_at: 3, due_date: 0 });
    await save("sales", { id: "a", sold_at: 1, due_date: null });
    await save("sales", { id: "d", sold_at: 4, due_date: 7 });
    await waitFor(() => expect(ids(view.result.current)).toEqual(["c", "d"]));
  });
});

class Boundary extends Component<{ children: ReactNode }, { error: unknown }> {
  state = { error: null as unknown };
  static getDerivedStateFromError(error: unknown) {
    return { error };
  }
  render() {
    return this.state.error ? createElement("p", null, `failed: ${(this.state.error as Error).message}`) : this.props.children;
  }
}

describe("a failing query", () => {
  it("throws its failure to every screen until a later change gives a result", async () => {
    const query = async () => {
      const n = await currentDb().customers.count();
      if (n === 0) throw new Error("no customers yet");
      return n;
    };
    // React reports the caught failure on the console; the boundary's text is what counts.
    const quiet = vi.spyOn(console, "error").mockImplementation(() => {});
    const Probe = () => createElement("p", null, `count ${useCachedQuery("count", query) ?? "loading"}`);
    const view = render(createElement(Boundary, null, createElement(Probe)));
    await waitFor(() => expect(view.container.textContent).toBe("failed: no customers yet"));
    await save("customers", { name: "Pendo" });
    view.unmount();
    // A screen opened after the change shows the result. Each try is a fresh screen, since a
    // boundary that caught stays caught.
    // The retry waits on the database's change event, which a busy machine delivers late: the
    // bound is a deadline, not a count of tries.
    let shown = "";
    for (const deadline = Date.now() + 10_000; shown !== "count 1" && Date.now() < deadline; ) {
      await new Promise((r) => setTimeout(r, 25));
      const later = render(createElement(Boundary, null, createElement(Probe)));
      shown = later.container.textContent ?? "";
      later.unmount();
    }
    expect(shown).toBe("count 1");
    quiet.mockRestore();
  });
});

describe("role and rights", () => {
  it("read a missing role as owner and follow a change to helper", async () => {
    const role = renderHook(() => useRole());
    const credit = renderHook(() => useMayDo("credit"));
    expect(credit.result.current).toBe(false);
    await waitFor(() => expect(role.result.current).toBe("owner"));
    await waitFor(() => expect(credit.result.current).toBe(true));
    await act(async () => {
      await setMeta("role", "helper");
    });
    await waitFor(() => expect(role.result.current).toBe("helper"));
    // A helper not yet signed in has no rights beyond selling for cash.
    expect(credit.result.current).toBe(false);
    act(() => setAccountUserId("u1"));
    expect(credit.result.current).toBe(true);
  });
});
