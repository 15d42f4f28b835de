import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { setUserFromSession } from "../../data/account/session";
import { updateSettings } from "../../data/business";
import { setMeta } from "../../data/db";
import { NOT_ALLOWED, OWNER_ONLY } from "../../data/right-check";
import { deleteAppointment } from "../bookings/records";
import { deleteDelivery } from "../deliveries/records";
import { AMOUNT_REQUIRED, deleteExpense, saveExpense } from "../expenses/records";
import { deleteCustomer, saveCustomer } from "../customers";
import { saveProductionRun, voidProductionRun } from "../production";
import { deleteProduct } from "../products/records";
import { deleteSupplier, saveSupplier, savePurchase, voidPurchase } from "../purchasing";
import {
  cancelPayment, createLayaway, editPayment, editQuote, importOpeningBalances, issueGiftCard, makeSale, recordReturn, recordSupplierPayment,
  sellGiftCard, undoReturn, voidGiftCard, voidSale, type SaleLine,
} from "./index";
import { customer, dump, openShop, seed } from "./testing/fixture";
import { adjustStock, countStock } from "../stock";

// The owner's own work and the helpers' discount limit, held by the writers themselves, as
// the backend holds them: a helper's device writes none of it, whatever screen or script asks.

beforeEach(async () => {
  await openShop({ vat: false });
  setUserFromSession({ user: { id: "helper-1", email: "", is_anonymous: false } } as never);
});

async function as(role: "owner" | "helper", settings: Record<string, unknown> = {}): Promise<void> {
  await setMeta("role", "owner");
  await updateSettings((s) => ({ ...s, ...settings }));
  await setMeta("role", role);
}

const tray = (qty: number, line_total = qty * 200, extra: Partial<SaleLine> = {}): SaleLine => ({
  product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty, price: 200, line_total, ...extra,
});
const sell = (items: SaleLine[], extra: object = {}) =>
  makeSale({ kind: "sale", customer_id: customer.id, customer_name: "Achieng", items, paid: 1e9, method: "cash", ...extra });

describe("the owner's own work", () => {
  it("is refused to a helper with owner_only and writes nothing; the owner's goes through", async () => {
    await as("owner");
    const sale = await sell([tray(2)]);
    const ret = await recordReturn({ sale_id: sale.id, items: [tray(1)], refund: 200, refund_method: "cash", note: "" });
    const card = (await sellGiftCard({ value: 500, method: "cash" })).card;
    const purchase = await savePurchase({ supplier_id: null, supplier_name: "", reference: "", items: [], notes: "", paid: 0, method: "cash" });
    await seed("payments", [{ id: "pay-1", business_id: "biz", created_at: 5, updated_at: 5, deleted_at: null, direction: "in", customer_id: customer.id, supplier_id: null, sale_id: null, purchase_id: null, amount: 500, method: "cash", reference: "", note: "", paid_at: 5, created_by: "Mama" }]);
    await seed("expenses", [{ id: "exp-1", business_id: "biz", created_at: 5, updated_at: 5, deleted_at: null, category: "rent", amount: 8000, method: "cash", note: "", spent_at: 5, created_by: "Mama" }]);
    await seed("deliveries", [{ id: "del-1", business_id: "biz", created_at: 5, updated_at: 5, deleted_at: null, status: "pending", delivered_at: null, sale_id: null, sale_number: "", customer_id: null, customer_name: "Achieng", phone: "", place: "Kondele", rider: "", due_at: null, summary: "2 trays", containers_out: 0, containers_in: 0, note: "", created_by: "Mama" }]);
    await seed("appointments", [{ id: "book-1", business_id: "biz", created_at: 5, updated_at: 5, deleted_at: null, status: "booked", sale_id: null, customer_id: null, customer_name: "Achieng", phone: "", product_id: null, service: "Braids", staff: "", starts_at: 5, minutes: 60, note: "", created_by: "Mama" }]);
    await seed("production_runs", [{ id: "run-1", business_id: "biz", created_at: 5, updated_at: 5, deleted_at: null, product_id: "p-tray", product_name: "Tray", qty: 1, materials: [], other_cost: 0, unit_cost: 0, note: "", status: "open", made_at: 5, created_by: "Mama" }]);
    const work: [string, () => Promise<unknown>][] = [
      ["cancel a sale", () => voidSale(sale.id)],
      ["take a return back", () => undoReturn(ret.id)],
      ["correct a payment", () => editPayment("pay-1", { amount: 5, method: "cash" })],
      ["cancel a payment", () => cancelPayment("pay-1")],
      ["pay a supplier", () => recordSupplierPayment("sup-1", { amount: 100, method: "cash" })],
      ["count stock", () => countStock("p-sugar", 3, "")],
      ["mark stock lost", () => adjustStock("p-sugar", 2, "", "loss")],
      ["record a purchase", () => savePurchase({ supplier_id: null, supplier_name: "", reference: "", items: [], notes: "", paid: 0, method: "cash" })],
      ["cancel a purchase", () => voidPurchase(purchase.id)],
      ["give a card away", () => issueGiftCard({ value: 100000 })],
      ["void a card", () => voidGiftCard(card.id)],
      ["cancel a production run", () => voidProductionRun("run-1")],
      ["change someone else's expense", () => saveExpense({ category: "rent", amount: 80, method: "cash" }, "exp-1")],
      ["delete someone else's expense", () => deleteExpense("exp-1")],
      ["remove a delivery", () => deleteDelivery("del-1")],
      ["delete a booking", () => deleteAppointment("book-1")],
      ["give a customer a credit limit", () => saveCustomer({ name: "Achieng", phone: "", notes: "", credit_limit: 5000 }, customer.id)],
      ["add a supplier", () => saveSupplier({ name: "Kapa" })],
      ["remove a supplier", () => deleteSupplier("sup-1")],
      ["load debts from a paper book", () => importOpeningBalances([{ name: "Baraka", phone: "", amount: 500, note: "", owed_since: null }])],
      ["remove a product", () => deleteProduct("p-sugar")],
      ["delete a customer", () => deleteCustomer(customer.id)],
    ];
    await as("helper");
    const before = await dump();
    for (const [what, act] of work) await expect(act(), what).rejects.toThrow(OWNER_ONLY);
    await expect(saveProductionRun("p-tray", 1, ""), "record production").rejects.toThrow(OWNER_ONLY);
    expect(await dump()).toEqual(before);
    // A helper keeps a customer's name and phone up to date.
    await saveCustomer({ name: "Achieng Otieno", phone: "0712000111", notes: "" }, customer.id);
    // Once saved, a helper's own expense is the owner's to change or delete too.
    const own = await saveExpense({ category: "transport", amount: 300, method: "cash" });
    const saved = await dump();
    await expect(saveExpense({ category: "transport", amount: 3500, method: "cash" }, own)).rejects.toThrow(OWNER_ONLY);
    await expect(deleteExpense(own)).rejects.toThrow(OWNER_ONLY);
    expect(await dump()).toEqual(saved);
    work.push(["change the helper's own expense", () => saveExpense({ category: "transport", amount: 350, method: "cash" }, own)]);

    await as("owner");
    for (const [what, act] of work) {
      await act().catch((e: unknown) => {
        throw new Error(`${what}: ${String(e)}`);
      });
    }
  }, 30_000);
});

describe("an expense", () => {
  it.each([["abc"], [Number.NaN], [0], [0.004], [-500]])("of %s is refused with amount_required and writes nothing, for the owner too", async (amount) => {
    for (const role of ["owner", "helper"] as const) {
      await as(role);
      const before = await dump();
      await expect(saveExpense({ category: "rent", amount: amount as number, method: "cash" })).rejects.toThrow(AMOUNT_REQUIRED);
      expect(await dump()).toEqual(before);
    }
  });
});

describe("the helpers' discount limit", () => {
  it("holds for a helper without the prices right, beside the owner's saved discounts and quotes", async () => {
    const saved = [{ id: "d1", name: "Trays", kind: "percent", value: 30, applies_to: "items", product_ids: ["p-tray"], categories: [], on: true }];
    await as("helper", { helpers: {}, helper_max_discount_pct: 10, discounts: saved });
    const cases: [string, SaleLine[], number, boolean][] = [
      ["10 % off a line", [tray(5, 900, { discount: 100 })], 0, true],
      ["30 % off, the saved discount", [tray(5, 700, { discount: 300 })], 0, true],
      ["35 % off a line", [tray(5, 650, { discount: 350 })], 0, false],
      ["10 % off the sale", [tray(5)], 100, true],
      ["35 % off the sale", [tray(5)], 350, false],
    ];
    for (const [what, items, discount, allowed] of cases) {
      const result = sell(items, { discount });
      if (allowed) await expect(result, what).resolves.toBeTruthy();
      else await expect(result, what).rejects.toThrow(NOT_ALLOWED);
    }
    await expect(createLayaway({ customer_id: customer.id, items: [tray(5, 600, { discount: 400 })] })).rejects.toThrow(NOT_ALLOWED);
    await expect(createLayaway({ customer_id: customer.id, items: [tray(5, 150, { price: 30, line_total: 150 })] })).rejects.toThrow(NOT_ALLOWED);

    // What the owner offered on a quote, the helper sells and the quote keeps.
    await as("owner", { discounts: [] });
    const quote = await makeSale({ kind: "quote", customer_id: null, customer_name: "", items: [tray(5, 500, { discount: 500 })], discount: 100 });
    await as("helper");
    expect((await sell(quote.items, { from_quote_id: quote.id, discount: 100 })).total).toBe(400);
    await expect(sell(quote.items, { discount: 100 })).rejects.toThrow(NOT_ALLOWED);
    const other = await makeSale({ kind: "quote", customer_id: null, customer_name: "", items: [tray(1)] });
    expect((await editQuote(other.id, { customer_id: null, customer_name: "", items: [tray(2, 380, { discount: 20 })] })).total).toBe(380);
    await expect(editQuote(other.id, { customer_id: null, customer_name: "", items: [tray(2, 200, { discount: 200 })] })).rejects.toThrow(NOT_ALLOWED);

    await as("helper", { helpers: { "helper-1": { can: { prices: true } } } });
    expect((await sell([tray(5, 100, { discount: 900 })])).total).toBe(100);
  }, 30_000);
});
