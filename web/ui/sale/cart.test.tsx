// @vitest-environment happy-dom
import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { currentDb } from "../../data/db";
import { resetDataForTests } from "../../data/testing/reset";
import { useCart } from "./cart";
import type { TillMessage } from "./message";
import type { Till } from "./till";

const base = { business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, base_unit: "pc", units: [] };
const soda = { ...base, id: "soda", name: "Soda", sell_price: 60, barcode: "600100" };
const bread = { ...base, id: "bread", name: "Bread", sell_price: 70, barcode: "700100" };
const message = { setError: () => {}, setCreditWarned: () => {}, clear: () => {} } as unknown as TillMessage;
const till = { products: [soda, bread], business: null, discountsOn: false, t: (k: string) => k } as unknown as Till;

beforeEach(async () => {
  await resetDataForTests();
  await currentDb().products.bulkPut([soda, bread] as never);
});
afterEach(cleanup);

const cartOf = (lines: { product_id: string | null; qty: number }[]) => lines.map((l) => [l.product_id, l.qty]);

describe("a sale the desk is saving", () => {
  it.each([
    ["saved: only what came in meanwhile stays, the same product as a line of its own", true, [["soda", 1], ["bread", 1]]],
    ["refused: its lines stay, beside what came in meanwhile", false, [["soda", 2], ["soda", 1], ["bread", 1]]],
  ])("%s", (_what, sold, after) => {
    const { result } = renderHook(() => useCart(till, "", message));
    act(() => result.current.add(soda as never, 2));
    act(() => result.current.holdForSale(result.current.lines));
    act(() => {
      expect(result.current.takeCode("600100")).toBe(true);
      result.current.add(bread as never);
    });
    expect(cartOf(result.current.lines)).toEqual([["soda", 2], ["soda", 1], ["bread", 1]]);
    act(() => result.current.releaseSale(sold));
    expect(cartOf(result.current.lines)).toEqual(after);
    // Once let go, a scan adds to the cart as it stands.
    act(() => void result.current.takeCode("600100"));
    expect(cartOf(result.current.lines)[0]).toEqual(["soda", (after[0][1] as number) + 1]);
  });
});
