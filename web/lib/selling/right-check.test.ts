import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { setUserFromSession } from "../../data/account/session";
import { updateSettings } from "../../data/business";
import { currentDb, setMeta } from "../../data/db";
import { addProducts, deleteProduct, saveProduct } from "../products/records";
import { deleteExpense, saveExpense } from "../expenses/records";
import { editQuote, makeSale, type SaleLine } from "./index";
import { customer, openShop } from "./testing/fixture";
import { NOT_ALLOWED, OWNER_ONLY } from "../../data/right-check";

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
    await expect(deleteProduct("p-tray")).rejects.toThrow(OWNER_ONLY);
    expect(await currentDb().products.where("name").equals("Soap").count()).toBe(0);
    await asHelper({ products: true });
    expect(await saveProduct({ name: "Soap" })).toBeTruthy();
    // Removing a product is the owner's, with the right or without.
    await expect(deleteProduct("p-tray")).rejects.toThrow(OWNER_ONLY);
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

  it("a helper without the prices right sells products only at their own prices", async () => {
    const db = currentDb();
    await db.products.update("p-tray", {
      units: [{ name: "box", factor: 10, price: 1800, barcode: "" }],
      level_prices: { wholesale: { pc: 180 } },
    });
    const at = (price: number, unit = "pc"): SaleLine => ({ ...tray, unit, price, line_total: price });
    const sell = (line: SaleLine, extra: object = {}) =>
      makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line], paid: line.line_total, method: "cash", ...extra });
    await asHelper(undefined);
    // The unit's price, its level price and a hand-typed item pass; another price does not.
    for (const line of [at(200), at(180), at(1800, "box"), { ...at(55), product_id: null, name: "Bag" } as SaleLine]) {
      expect((await sell(line)).total).toBe(line.line_total);
    }
    for (const line of [at(150), at(200, "box"), at(1800)]) await expect(sell(line)).rejects.toThrow(NOT_ALLOWED);
    // A quote the owner priced keeps its price when a helper edits it or sells it.
    await asHelper({ prices: true });
    const quote = await makeSale({ kind: "quote", customer_id: null, customer_name: "", items: [at(150)] });
    await asHelper(undefined);
    await expect(editQuote(quote.id, { customer_id: null, customer_name: "", items: [at(150), at(120)] })).rejects.toThrow(NOT_ALLOWED);
    expect((await editQuote(quote.id, { customer_id: null, customer_name: "", items: [at(150), at(200)] })).total).toBe(350);
    expect((await sell(at(150), { from_quote_id: quote.id })).total).toBe(150);
    await asHelper({ prices: true });
    expect((await sell(at(150))).total).toBe(150);
  });

  it("a helper's discount beyond the limit passes only under a saved discount that is live today", async () => {
    const off = { ...tray, discount: 60, line_total: 140 };
    const sell = () => makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [off], paid: 140, method: "cash" });
    const day = (days: number) => {
      const d = new Date(Date.now() + days * 86_400_000);
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
    };
    const saved = { id: "d1", name: "Trays", kind: "percent", value: 30, applies_to: "items", product_ids: ["p-tray"], categories: [], on: true, starts: "", ends: "" };
    for (const [why, d] of [
      ["switched off", { ...saved, on: false }],
      ["ended yesterday", { ...saved, ends: day(-1) }],
      ["starting tomorrow", { ...saved, starts: day(1) }],
      ["worth nothing", { ...saved, value: 0 }],
    ] as const) {
      await setMeta("role", "owner");
      await updateSettings((s) => ({ ...s, discounts: [d as never] }));
      await asHelper(undefined);
      await expect(sell(), why).rejects.toThrow(NOT_ALLOWED);
    }
    await setMeta("role", "owner");
    await updateSettings((s) => ({ ...s, discounts: [{ ...saved, starts: day(0), ends: day(0) } as never] }));
    await asHelper(undefined);
    expect((await sell()).total).toBe(140);
  });

  it("a helper whose session cannot be read keeps the rights of the user kept with the role", async () => {
    // Offline after the access token ran out: the client answers no session at all.
    await asHelper({ credit: false, expenses: true });
    setUserFromSession(null);
    await expect(saveExpense({ category: "rent", amount: 10, method: "cash" })).rejects.toThrow(NOT_ALLOWED);
    await setMeta("user_id", "helper-1");
    await expect(sale(150)).rejects.toThrow(NOT_ALLOWED);
    expect(await saveExpense({ category: "rent", amount: 10, method: "cash" })).toBeTruthy();
    await asHelper(undefined);
    expect((await sale(150)).total).toBe(200);
  });

  it("a helper without the expenses right records and deletes no expense", async () => {
    const rent = { category: "rent", amount: 1000.004, method: "cash" as const, note: " June " };
    await asHelper(undefined);
    const id = await saveExpense(rent);
    expect(await currentDb().expenses.get(id)).toMatchObject({ amount: 1000, note: "June", created_by: "Wanjiru", deleted_at: null });
    await asHelper({ expenses: false });
    await expect(saveExpense(rent)).rejects.toThrow(NOT_ALLOWED);
    await expect(saveExpense({ ...rent, amount: 5 }, id)).rejects.toThrow(NOT_ALLOWED);
    await expect(deleteExpense(id)).rejects.toThrow(NOT_ALLOWED);
    expect(await currentDb().expenses.count()).toBe(1);
    await setMeta("role", "owner");
    await deleteExpense(id);
    expect((await currentDb().expenses.get(id))?.deleted_at).toBeTypeOf("number");
    expect(await currentDb().activity_log.where("action").equals("expense_delete").count()).toBe(1);
  });
});
