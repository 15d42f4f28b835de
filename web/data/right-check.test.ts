import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("./sync-hook", () => ({ scheduleSync: () => {} }));

import { setUserFromSession } from "./account/session";
import { updateSettings } from "./business";
import { currentDb, setMeta } from "./db";
import { addProducts, deleteProduct, saveProduct } from "../lib/products/records";
import { makeSale } from "../lib/selling";
import { customer, openShop } from "../lib/selling/testing/fixture";
import { NOT_ALLOWED } from "./right-check";

const tray = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 1, price: 200, line_total: 200 };
const sale = (paid: number) => makeSale({ kind: "sale", customer_id: customer.id, customer_name: "Achieng", items: [tray], paid, method: "cash" });

beforeEach(async () => {
  await openShop();
  setUserFromSession({ user: { id: "helper-1", email: "", is_anonymous: true } } as never);
});

async function asHelper(can: Record<string, boolean> | undefined): Promise<void> {
  await setMeta("role", "owner");
  await updateSettings((s) => ({ ...s, helpers: can ? { "helper-1": { can } } : ({} as Record<string, never>) }));
  await setMeta("role", "helper");
}

describe("rights where records are written", () => {
  it("a helper without the products right writes no product; with it, or as owner, it is written", async () => {
    await asHelper(undefined);
    await expect(saveProduct({ name: "Soap" })).rejects.toThrow(NOT_ALLOWED);
    await expect(addProducts([{ name: "Soap" }])).rejects.toThrow(NOT_ALLOWED);
    await expect(deleteProduct("p-tray")).rejects.toThrow(NOT_ALLOWED);
    expect(await currentDb().products.where("name").equals("Soap").count()).toBe(0);
    await asHelper({ products: true });
    expect(await saveProduct({ name: "Soap" })).toBeTruthy();
    await setMeta("role", "owner");
    await asHelper({ products: false });
    await setMeta("role", "owner");
    expect(await saveProduct({ name: "Soap 2" })).toBeTruthy();
  });

  it("a helper without the credit right sells only paid in full", async () => {
    await asHelper({ credit: false });
    await expect(sale(150)).rejects.toThrow(NOT_ALLOWED);
    await expect(sale(0)).rejects.toThrow(NOT_ALLOWED);
    expect((await sale(200)).total).toBe(200);
    await asHelper(undefined);
    expect((await sale(50)).total).toBe(200);
  });
});
