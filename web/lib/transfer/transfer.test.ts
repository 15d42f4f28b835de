import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta, shopDb, shopDbName, SHOPS_KEY, type ShopDatabase, type SyncRecord } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { stockLevels } from "../money";
import { CHOOSE_ANOTHER_SHOP, ONLY_THE_OWNER, settlePendingTransfers, SHOP_NOT_HERE, transferHistory, transferStock } from ".";

const OTHER = shopDbName("b2");

const product = (id: string, business: string, over: Record<string, unknown> = {}) => ({
  id, business_id: business, created_at: 1, updated_at: 1, deleted_at: null, name: id, barcode: "", base_unit: "pc", sell_price: 100, cost_price: 60,
  track_stock: true, units: [{ name: "box", factor: 10, price: 950, barcode: "" }], recipe: null, ...over,
});

async function shop(db: ShopDatabase, id: string, name: string, role: string | null) {
  await setMeta("business_id", id, db);
  if (role) await setMeta("role", role, db);
  await setMeta("user_name", "Amani", db);
  await db.businesses.put({ id, name, created_at: 1, updated_at: 1, deleted_at: null });
}

const moves = async (db: ShopDatabase) => (await db.stock_movements.toArray()) as SyncRecord[];
const total = async (db: ShopDatabase) => [...stockLevels((await moves(db)) as never).values()].reduce((a, b) => a + b, 0);

beforeEach(async () => {
  await resetDataForTests();
  const { local } = installMemoryStorage();
  local.setItem(SHOPS_KEY, JSON.stringify([OTHER]));
  await shop(currentDb(), "b1", "Duka Kuu", "owner");
  await shop(shopDb(OTHER), "b2", "Tawi", "owner");
  await currentDb().products.bulkPut([
    product("soap", "b1", { name: "Soap", barcode: " 6160001 " }),
    product("sugar", "b1", { name: "Sugar 1kg" }),
    product("rice", "b1", { name: "Rice", base_unit: "pkt" }),
    product("rice2", "b1", { name: "Rice", base_unit: "pkt", barcode: "" }),
    product("cake", "b1", { name: "Cake", track_stock: false, recipe: { yield: 1, other_cost: 0, materials: [] } }),
  ]);
  await shopDb(OTHER).products.bulkPut([
    product("sabuni", "b2", { name: "Sabuni", barcode: "6160001" }),
    product("sukari", "b2", { name: "sugar 1KG " }),
    product("rice-kg", "b2", { name: "Rice", base_unit: "kg" }),
  ]);
});

describe("transferStock", () => {
  it("moves stock by barcode, by name and unit, or into a copy, and both shops see the move", async () => {
    const result = await transferStock(OTHER, [
      { product_id: "soap", qty: 5 },
      { product_id: "sugar", qty: 2.004 },
      { product_id: "rice", qty: 1 },
      { product_id: "rice2", qty: 3 },
      { product_id: "cake", qty: 1 },
      { product_id: "soap", qty: 0.004 },
    ], " evening ");
    expect(result).toEqual({ moved: 5, added: 2 });
    const theirs = (await shopDb(OTHER).products.toArray()) as SyncRecord[];
    const copies = theirs.filter((p) => !["sabuni", "sukari", "rice-kg"].includes(p.id));
    expect(copies.map((c) => [c.name, c.base_unit, c.business_id, c.track_stock, c.recipe, c.units[0].price]).sort()).toEqual([
      ["Cake", "pc", "b2", true, null, 950],
      ["Rice", "pkt", "b2", true, null, 950],
    ]);
    const there = stockLevels((await moves(shopDb(OTHER))) as never);
    const rice = copies.find((c) => c.name === "Rice")!;
    expect([there.get("sabuni"), there.get("sukari"), there.get(rice.id), there.get("rice-kg")]).toEqual([5, 2, 4, undefined]);
    expect(Object.fromEntries(stockLevels((await moves(currentDb())) as never))).toEqual({ soap: -5, sugar: -2, rice: -1, rice2: -3, cake: -1 });

    const [received] = transferHistory(await moves(shopDb(OTHER)));
    expect(received).toMatchObject({ out: false, note: "← Duka Kuu · evening" });
    const [sent] = transferHistory(await moves(currentDb()));
    expect(sent).toMatchObject({ id: received.id, out: true, note: "→ Tawi · evening" });
    expect(sent.lines).toHaveLength(5);
    // Every row leaves with the next synchronisation of its own shop.
    expect(await shopDb(OTHER).outbox.count()).toBe(7);
    expect(await currentDb().outbox.count()).toBe(5);
    expect(await currentDb().meta.where("key").startsWith("pending_transfer:").count()).toBe(0);
  });

  it.each([
    ["the open shop", () => currentDb().name, CHOOSE_ANOTHER_SHOP],
    ["a shop not on the list", () => shopDbName("b3"), CHOOSE_ANOTHER_SHOP],
    ["a shop without business", async () => (await shopDb(OTHER).meta.delete("business_id"), OTHER), SHOP_NOT_HERE],
    ["a shop where this person helps", async () => (await setMeta("role", "helper", shopDb(OTHER)), OTHER), ONLY_THE_OWNER],
    ["a shop whose role was never written", async () => (await shopDb(OTHER).meta.delete("role"), OTHER), ONLY_THE_OWNER],
  ])("refuses %s and writes nothing", async (_, target, message) => {
    await expect(transferStock(await target(), [{ product_id: "soap", qty: 1 }], "")).rejects.toThrow(message);
    expect(await currentDb().stock_movements.count()).toBe(0);
    expect(await shopDb(OTHER).stock_movements.count()).toBe(0);
  });
});

describe("a move cut between its two commits", () => {
  it("is finished at the next start, so no stock is made or lost", async () => {
    const hook = "__tellimoroBetweenTransferCommits";
    (globalThis as Record<string, unknown>)[hook] = () => {
      throw new Error("page closed");
    };
    await expect(transferStock(OTHER, [{ product_id: "soap", qty: 5 }], "")).rejects.toThrow("page closed");
    delete (globalThis as Record<string, unknown>)[hook];
    expect([await total(currentDb()), await total(shopDb(OTHER))]).toEqual([0, 5]);

    expect(await settlePendingTransfers()).toBe(1);
    expect([await total(currentDb()), await total(shopDb(OTHER))]).toEqual([-5, 5]);
    expect((await moves(currentDb()))[0]).toMatchObject({ reason: "transfer", note: "→ Tawi", business_id: "b1" });
    expect(await settlePendingTransfers()).toBe(0);
    expect(await currentDb().stock_movements.count()).toBe(1);
  });

  it("is finished once when two pages settle it at once, or a page settles it while the move goes on", async () => {
    const hook = "__tellimoroBetweenTransferCommits";
    (globalThis as Record<string, unknown>)[hook] = () => {
      throw new Error("page closed");
    };
    await expect(transferStock(OTHER, [{ product_id: "soap", qty: 5 }], "")).rejects.toThrow("page closed");
    // Two tabs opened together.
    expect((await Promise.all([settlePendingTransfers(), settlePendingTransfers()])).reduce((a, b) => a + b)).toBe(1);
    expect([await total(currentDb()), await total(shopDb(OTHER))]).toEqual([-5, 5]);

    // Another tab starts while a move is between its commits.
    (globalThis as Record<string, unknown>)[hook] = () => settlePendingTransfers();
    await transferStock(OTHER, [{ product_id: "soap", qty: 3 }], "");
    delete (globalThis as Record<string, unknown>)[hook];
    expect([await total(currentDb()), await total(shopDb(OTHER))]).toEqual([-8, 8]);
    expect(await currentDb().meta.where("key").startsWith("pending_transfer:").count()).toBe(0);
  });

  it("is dropped when the receiving shop never got its stock", async () => {
    await currentDb().meta.put({ key: "pending_transfer:t1", value: { id: "t1", to: OTHER, at: 5, user: "", lines: [{ product_id: "soap", qty: 5 }], note: "" } });
    expect(await settlePendingTransfers()).toBe(0);
    expect(await currentDb().meta.get("pending_transfer:t1")).toBeUndefined();
    expect(await currentDb().stock_movements.count()).toBe(0);
  });
});
