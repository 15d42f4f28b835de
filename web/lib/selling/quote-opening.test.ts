import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import { editQuote, importOpeningBalances, makeSale } from "./index";
import { base, customer, dump, openShop, seed, T } from "./testing/fixture";

const DAY = 86_400_000;
const E = T + DAY;

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
});
afterEach(() => vi.useRealTimers());

const tray = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 2, price: 250, line_total: 500 };
const bag = { product_id: "p-sugar", name: "Sugar", unit: "bag", factor: 50, qty: 1, price: 7000, line_total: 7000 };

describe("editQuote", () => {
  it("changes an open quote in place and removes its discount when asked", async () => {
    const quote = await makeSale({ kind: "quote", customer_id: null, customer_name: "Otieno", items: [tray], discount: 50, discount_reason: "regular", notes: "" });
    vi.setSystemTime(E);
    const changed = await editQuote(quote.id, { customer_id: customer.id, customer_name: " Achieng ", items: [tray, bag], notes: " by Friday ", discount: 0 });
    const d = await dump();
    expect(d.sales).toEqual([
      {
        ...quote, customer_id: customer.id, customer_name: "Achieng", items: [tray, bag], subtotal: 6465.52, vat_rate: 16, vat_amount: 1034.48,
        total: 7500, notes: "by Friday", updated_at: E, discount: null, discount_reason: null,
      },
    ]);
    expect(changed).toEqual(d.sales[0]);
    expect(d.activity_log).toEqual([
      expect.objectContaining({
        action: "sale_edit", target_type: "sale", target_id: quote.id, summary: "Quote QUO-AB0001 changed: KES 450 → KES 7,500",
        details: { number: "QUO-AB0001", before: { total: 450, customer: "Otieno", lines: 1 }, after: { total: 7500, customer: "Achieng", lines: 2 } },
      }),
    ]);
    expect(d.counters).toEqual({ "counter:quote": 1 });

    // Without a discount before or after, the fields stay absent.
    const plain = await makeSale({ kind: "quote", customer_id: null, customer_name: "", items: [tray] });
    expect(await editQuote(plain.id, { customer_id: null, customer_name: "", items: [bag] })).not.toHaveProperty("discount");
  });

  it("refuses anything but a live open quote, and a quote without items", async () => {
    await seed("sales", [
      { ...base("sale", 1), kind: "sale", number: "INV-AB0001", status: "open", items: [tray], total: 500 },
      { ...base("conv", 1), kind: "quote", number: "QUO-AB0002", status: "converted", items: [tray], total: 500 },
      { ...base("del", 1), kind: "quote", number: "QUO-AB0003", status: "open", items: [tray], total: 500, deleted_at: 3 },
      { ...base("open", 1), kind: "quote", number: "QUO-AB0004", status: "open", items: [tray], total: 500 },
    ]);
    for (const id of ["sale", "conv", "del", "missing"]) {
      await expect(editQuote(id, { customer_id: null, customer_name: "", items: [tray] })).rejects.toThrow("Only an open quote can be changed");
    }
    await expect(editQuote("open", { customer_id: null, customer_name: "", items: [] })).rejects.toThrow("A quote needs at least one item");
    await expect(editQuote("open", { customer_id: null, customer_name: "", items: [{ ...tray, price: Number.NaN, line_total: Number.NaN }] })).rejects.toMatchObject({ code: "bad_price" });
    await expect(editQuote("open", { customer_id: null, customer_name: "", items: [{ ...tray, qty: -1 }] })).rejects.toMatchObject({ code: "bad_quantity" });
    expect(await dump()).toEqual({});
  });
});

describe("importOpeningBalances", () => {
  it("writes one opening balance per usable row, with new customers where needed", async () => {
    await seed("customers", [{ ...customer, id: "c-gone", name: "Gone", deleted_at: 5, updated_at: 1 }]);
    const count = await importOpeningBalances([
      { name: "Achieng", phone: "", amount: 1500.005, note: "", owed_since: T - 30 * DAY, customer_id: customer.id },
      { name: " Kamau ", phone: " 0722 111 222 ", amount: "300" as unknown as number, note: " old book p.4 ", owed_since: T + DAY },
      { name: "Nobody", phone: "", amount: 0, note: "", owed_since: null },
      { name: "  ", phone: "", amount: 50, note: "", owed_since: null },
      { name: "Gone", phone: "", amount: 20, note: "", owed_since: null, customer_id: "c-gone" },
    ]);
    expect(count).toBe(3);
    const d = await dump();
    const kamau = d.customers.find((c) => c.name === "Kamau")!;
    const gone = d.customers.find((c) => c.name === "Gone" && c.id !== "c-gone")!;
    expect(kamau).toEqual({ ...base(kamau.id as string), name: "Kamau", phone: "0722 111 222", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
    expect(d.customers).toHaveLength(2);
    const opening = (customerId: string, customerName: string, number: string, amount: number, name: string, soldAt: number) => ({
      ...base(expect.any(String) as unknown as string), kind: "opening", number, customer_id: customerId, customer_name: customerName,
      items: [{ product_id: null, name, unit: "", factor: 1, qty: 1, price: amount, line_total: amount }],
      subtotal: amount, vat_rate: 0, vat_amount: 0, total: amount, due_date: T, notes: "", status: "open", converted_sale_id: null,
      sold_at: soldAt, created_by: "Wanjiru", receipt_token: "",
    });
    expect([...d.sales].sort((a, b) => String(a.number).localeCompare(String(b.number)))).toEqual([
      opening(customer.id, "Achieng", "OB-AB0001", 1500.01, "Opening balance", T - 30 * DAY),
      opening(kamau.id as string, "Kamau", "OB-AB0002", 300, "old book p.4", T),
      opening(gone.id as string, "Gone", "OB-AB0003", 20, "Opening balance", T),
    ]);
    expect(d.counters).toEqual({ "counter:opening": 3 });
    expect(d.outbox).toHaveLength(5);
  });

  it("writes none of the rows when one fails", async () => {
    let made = 0;
    currentDb().sales.hook("creating", () => {
      if (++made === 2) throw new Error("disk full");
    });
    await expect(
      importOpeningBalances([
        { name: "Kamau", phone: "", amount: 300, note: "", owed_since: null },
        { name: "Njeri", phone: "", amount: 200, note: "", owed_since: null },
      ]),
    ).rejects.toThrow("disk full");
    expect(await dump()).toEqual({});
  });
});
