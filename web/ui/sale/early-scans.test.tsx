// @vitest-environment happy-dom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { currentDb } from "../../data/db";
import { resetDataForTests } from "../../data/testing/reset";
import type { CartProduct } from "../../lib/sale-screen";
import { lookUpStoredBarcode } from "../../lib/sale-screen/stored-code";
import { useScansBeforeList } from "./early-scans";

const base = { business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, base_unit: "pc", units: [] };
const soda = { ...base, id: "soda", name: "Soda", sell_price: 60, barcode: "600100", units: [{ name: "crate", factor: 24, price: 1300, barcode: "600124" }] };
const twinB = { ...base, id: "b-twin", name: "bread", sell_price: 70, barcode: "700100" };
const twinA = { ...base, id: "a-twin", name: "Bread", sell_price: 65, barcode: "700100" };
const gone = { ...base, id: "gone", name: "Apple", sell_price: 10, barcode: "700100", deleted_at: 5 };

beforeEach(async () => {
  await resetDataForTests();
  await currentDb().products.bulkPut([soda, twinB, twinA, gone] as never);
});
afterEach(cleanup);

describe("scans before the till's list has loaded", () => {
  it("finds a product's own code as the list would: the first live product by name", async () => {
    expect((await lookUpStoredBarcode(" 700100 "))?.product.id).toBe("a-twin");
    expect((await lookUpStoredBarcode("600100"))?.unit).toMatchObject({ name: "pc", factor: 1, price: 60 });
    // A further unit's code is not in the index: the list answers it.
    expect(await lookUpStoredBarcode("600124")).toBeUndefined();
    expect(await lookUpStoredBarcode("")).toBeUndefined();
  });

  it("finds a UPC-A code saved in its 13-digit form, and the reverse, the code as read first", async () => {
    await currentDb().products.bulkPut([
      { ...base, id: "milk", name: "Milk", sell_price: 120, barcode: "0036000291452" },
      { ...base, id: "tea", name: "Tea", sell_price: 200, barcode: "614141000036" },
      { ...base, id: "tea13", name: "A tea", sell_price: 210, barcode: "0614141000036" },
    ] as never);
    expect((await lookUpStoredBarcode("036000291452"))?.product.id).toBe("milk");
    expect((await lookUpStoredBarcode("0614141000036"))?.product.id).toBe("tea13");
    expect((await lookUpStoredBarcode("614141000036"))?.product.id).toBe("tea");
  });

  it("adds in scan order: a code the index lacks waits for the list, and so does every scan after it", async () => {
    const got: string[] = [];
    const fromList = (code: string) => got.push(`list:${code}`);
    const fromIndex = (p: CartProduct) => got.push(`index:${p.id}`);
    const { result, rerender } = renderHook(({ products }) => useScansBeforeList(products, fromList, fromIndex), {
      initialProps: { products: undefined as CartProduct[] | undefined },
    });
    act(() => {
      result.current("600100");
      result.current("600124");
      result.current("700100");
    });
    await waitFor(() => expect(got).toEqual(["index:soda"]));
    rerender({ products: [soda, twinA] as never });
    expect(got).toEqual(["index:soda", "list:600124", "list:700100"]);
    act(() => result.current("600100"));
    expect(got.at(-1)).toBe("list:600100");
  });
});
