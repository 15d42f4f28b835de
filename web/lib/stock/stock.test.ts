import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { NO_BUSINESS } from "../../data/writer";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { isLowStock, stockLevels } from "../money";
import type { Product } from "../products/types";
import { adjustStock, countStock, stockOnHand } from "./adjust";
import { groupStock, groupVariantRows, inventoryRows, inventorySummary, readCountQuantity, sortInventory, stockHistory, stockListRows } from "./views";

const soap = {
  id: "p-soap", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Soap", barcode: "", base_unit: "pc",
  sell_price: 100, cost_price: 80, low_stock_level: 5, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
} as Product;

const moved = (qty: number, over: object = {}) => ({
  id: `m-${Math.random()}`, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, product_id: "p-soap",
  qty, reason: "purchase", ref_id: null, note: "", moved_at: 1, created_by: "", expires_at: null, batch: "", ...over,
});

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Wanjiru");
  await currentDb().products.put(soap);
  await currentDb().stock_movements.bulkPut([moved(10), moved(-3, { reason: "sale" }), moved(50, { deleted_at: 9 })]);
});

const written = async () => (await currentDb().stock_movements.toArray()).filter((m) => m.reason === "adjust" || m.reason === "loss");
const log = () => currentDb().activity_log.toArray();

describe("adjustStock and counts", () => {
  it("adds an adjustment with its entry, numbers before and after", async () => {
    await adjustStock("p-soap", 4, "  found in store  ");
    expect(await written()).toEqual([expect.objectContaining({ qty: 4, reason: "adjust", ref_id: null, note: "found in store" })]);
    const [entry] = await log();
    expect(entry).toMatchObject({ action: "stock_adjust", target_type: "product", target_id: "p-soap", summary: "Stock of Soap changed: 7 → 11 pc" });
    expect(entry.details).toEqual({ name: "Soap", reason: "adjust", change: 4, note: "found in store", before: { qty: 7 }, after: { qty: 11 } });
  });

  it("takes a loss out whatever its sign, rounded to the cent", async () => {
    await adjustStock("p-soap", 2.004, "", "loss");
    await adjustStock("p-soap", -1, "", "loss");
    expect((await written()).map((m) => m.qty).sort()).toEqual([-1, -2]);
    expect((await log()).map((e) => e.summary).sort()).toEqual(["1 pc of Soap marked lost or damaged", "2 pc of Soap marked lost or damaged"]);
  });

  it.each([
    ["a change of 0", () => adjustStock("p-soap", 0.001, "")],
    ["a count equal to the stock", () => countStock("p-soap", 7, "")],
  ])("%s writes nothing", async (_why, act) => {
    await act();
    expect(await written()).toEqual([]);
    expect(await log()).toEqual([]);
  });

  it("applies a count to the stock as it stands when it is saved, not as it was shown", async () => {
    // The sheet showed 7; another screen sold 2 before the count of 6 was saved.
    await currentDb().stock_movements.put(moved(-2, { reason: "sale" }));
    await countStock("p-soap", 6, "");
    expect(await written()).toEqual([expect.objectContaining({ qty: 1 })]);
    expect(await stockOnHand("p-soap")).toBe(6);
  });

  it("fails without a business and writes neither movement nor entry", async () => {
    await setMeta("business_id", "");
    await expect(adjustStock("p-soap", 3, "")).rejects.toThrow(NO_BUSINESS);
    expect(await written()).toEqual([]);
  });
});

describe("stock levels, marks and lists", () => {
  it("adds three movements of 0.1 to 0.3 and leaves out deleted ones", () => {
    expect(stockLevels([moved(0.1), moved(0.1), moved(0.1), moved(9, { deleted_at: 1 })]).get("p-soap")).toBe(0.3);
  });

  it.each([
    [5, 5, true],
    [6, 5, false],
    [0, 0, true],
    [1, 0, false],
  ])("stock %s with a level of %s is low: %s", (stock, level, low) => {
    expect(isLowStock({ ...soap, low_stock_level: level }, stock)).toBe(low);
    expect(isLowStock({ ...soap, track_stock: false }, -5)).toBe(false);
  });

  it("keeps the history to live movements with a quantity, newest first, 30 at most", () => {
    const many = Array.from({ length: 40 }, (_, i) => moved(1, { id: `m${i}`, moved_at: i }));
    const rows = stockHistory([...many, moved(0, { moved_at: 99 }), moved(1, { moved_at: 100, deleted_at: 1 })] as never, "p-soap");
    expect(rows).toHaveLength(30);
    expect(rows[0].moved_at).toBe(39);
  });

  it("filters the list to low, live products", () => {
    const plenty = { ...soap, id: "p-rice", name: "Rice" };
    const gone = { ...soap, id: "p-gone", name: "Gone", deleted_at: 3 };
    const levels = new Map([["p-soap", 2], ["p-rice", 40], ["p-gone", 1]]);
    expect(stockListRows([soap, plenty, gone], levels, { low: true }).map((p) => p.id)).toEqual(["p-soap"]);
    expect(stockListRows([soap, plenty, gone], levels, { search: "ri" }).map((p) => p.id)).toEqual(["p-rice"]);
  });

  it("works out the stock sheet's values and its summary", () => {
    const free = { ...soap, id: "p-free", name: "Free", cost_price: 0 };
    const out = { ...soap, id: "p-out", name: "Out" };
    const rows = inventoryRows([soap, free, out], new Map([["p-soap", 10], ["p-free", 3], ["p-out", -2]]));
    expect(rows.map((r) => [r.product.id, r.costValue, r.sellValue])).toEqual([["p-soap", 800, 1000], ["p-free", 0, 300], ["p-out", 0, 0]]);
    expect(inventorySummary(rows)).toMatchObject({ count: 3, low: 2, out: 1, costTotal: 800, sellTotal: 1300, missingCost: 1, tone: "bad" });
    expect(sortInventory(rows, "lowest").map((r) => r.product.id)).toEqual(["p-out", "p-free", "p-soap"]);
    expect(sortInventory(rows, "value").map((r) => r.product.id)).toEqual(["p-soap", "p-free", "p-out"]);
  });

  it.each([
    ["count", "", "error"],
    ["count", "abc", "error"],
    ["count", "0", 0],
    ["count", "12.5", 12.5],
    ["loss", "0", "error"],
    ["loss", "3", 3],
    ["count", "2.500", 2.5],
    ["loss", "0.250", 0.25],
  ] as const)("reads the %s quantity %j", (mode, text, expected) => {
    const r = readCountQuantity(mode, text, "en");
    expect("error" in r ? "error" : r.quantity).toBe(expected);
  });
});

describe("variant groups in the stock list", () => {
  const v = (id: string, name: string, group: string | null, track = true) =>
    ({ ...soap, id, name, track_stock: track, ...(group ? { variant: { group, base: "Shirt", label: name } } : {}) }) as Product;

  it("gathers a group at its first member, leaves a lone variant alone, and sums only counted members", () => {
    const rows = groupVariantRows([v("a", "Apron", null), v("s1", "Shirt M", "g1"), v("t", "Tie", "g2"), v("s2", "Shirt L", "g1", false)]);
    expect(rows.map((r) => (r.kind === "group" ? `group:${r.members.map((m) => m.id).join("+")}` : r.product.id))).toEqual(["a", "group:s1+s2", "t"]);
    const group = rows[1] as Extract<(typeof rows)[number], { kind: "group" }>;
    expect(group.base).toBe("Shirt");
    expect(groupStock(group.members, new Map([["s1", 3], ["s2", 50]]))).toBe(3);
    expect(groupStock([v("x", "X", "g", false), v("y", "Y", "g", false)], new Map())).toBeNull();
  });
});
