import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import { addMonths, makeSale, type SaleRequest } from "./index";
import { base, customer, dump, openShop, seed, T } from "./testing/fixture";

const DAY = 86_400_000;

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
});
afterEach(() => vi.useRealTimers());

const sugarBags = { product_id: "p-sugar", name: "Sugar", unit: "bag", factor: 50, qty: 2, price: 7000, line_total: 14000 };
const tray = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 1, price: 200, line_total: 200 };
const labour = { product_id: null, name: "Labour", unit: "", factor: 1, qty: 1, price: 500, line_total: 500 };

function request(over: Partial<SaleRequest> = {}): SaleRequest {
  return { kind: "sale", customer_id: null, customer_name: "", items: [tray], paid: 0, method: "cash", ...over };
}

describe("makeSale", () => {
  it("writes the sale, its stock, payment, delivery and activity, and uses one number", async () => {
    const sale = await makeSale(
      request({
        customer_id: customer.id,
        customer_name: " Achieng ",
        items: [sugarBags, tray, labour],
        due_date: T + 7 * DAY,
        notes: " deliver after 4 ",
        paid: 10000,
        method: "mpesa",
        reference: " QAB12CD ",
        served_by: " Otieno ",
        discount: 700,
        discount_reason: " loyal ",
        delivery: { place: "Kisumu", rider: " Juma ", phone: "0722000111", due_at: T + 3_600_000, containers_out: 2.6, containers_in: -1 },
        activity: (s) => [{ action: "discount", target_type: "sale", target_id: s.id, summary: "Discount on " + s.number }],
      }),
    );
    const d = await dump();
    expect(d.sales).toEqual([
      {
        ...base(sale.id),
        kind: "sale",
        number: "INV-AB0001",
        customer_id: customer.id,
        customer_name: "Achieng",
        items: [sugarBags, tray, labour],
        subtotal: 12068.97,
        vat_rate: 16,
        vat_amount: 1931.03,
        total: 14000,
        due_date: T + 7 * DAY,
        notes: "deliver after 4",
        status: "open",
        converted_sale_id: null,
        sold_at: T,
        created_by: "Wanjiru",
        receipt_token: expect.stringMatching(/^[a-km-zA-HJ-NP-Z2-9]{20}$/),
        served_by: "Otieno",
        discount: 700,
        discount_reason: "loyal",
      },
    ]);
    const [movement] = d.stock_movements;
    const [payment] = d.payments;
    const [delivery] = d.deliveries;
    const [entry] = d.activity_log;
    expect(d.stock_movements).toEqual([
      {
        ...base(movement.id as string),
        expires_at: null, batch: "", product_id: "p-sugar", qty: -100, reason: "sale", ref_id: sale.id,
        note: "INV-AB0001", moved_at: T, created_by: "Wanjiru",
      },
    ]);
    expect(d.payments).toEqual([
      {
        ...base(payment.id as string),
        direction: "in", customer_id: customer.id, supplier_id: null, sale_id: sale.id, purchase_id: null,
        amount: 10000, method: "mpesa", reference: "QAB12CD", note: "", paid_at: T, created_by: "Wanjiru",
      },
    ]);
    expect(d.deliveries).toEqual([
      {
        ...base(delivery.id as string),
        sale_id: sale.id, sale_number: "INV-AB0001", customer_id: customer.id, customer_name: "Achieng",
        phone: "0722000111", place: "Kisumu", rider: "Juma", status: "pending", due_at: T + 3_600_000, delivered_at: null,
        summary: "2 bag Sugar, 1 pc Tray, 1  Labour", containers_out: 3, containers_in: 0, note: "", created_by: "Wanjiru",
      },
    ]);
    expect(d.activity_log).toEqual([
      {
        ...base(entry.id as string),
        action: "discount", target_type: "sale", target_id: sale.id, summary: "Discount on INV-AB0001", details: {},
        at: T, created_by: "Wanjiru",
      },
    ]);
    expect(d.outbox).toEqual([
      `sales:${sale.id}`, `activity_log:${entry.id}`, `stock_movements:${movement.id}`, `payments:${payment.id}`, `deliveries:${delivery.id}`,
    ]);
    expect(d.counters).toEqual({ "counter:sale": 1 });
    expect(Object.keys(d).sort()).toEqual(["activity_log", "counters", "deliveries", "outbox", "payments", "sales", "stock_movements"]);
  });

  it.each([
    // paid, due date asked, payment written, due date stored
    [200, T + DAY, 200, null],
    [500, T + DAY, 200, null],
    [-50, T + DAY, 0, T + DAY],
    [80, T + DAY, 80, T + DAY],
    [Number.NaN, undefined, 0, null],
  ])("paid %s of 200 writes a payment of %s", async (paid, dueDate, written, due) => {
    const sale = await makeSale(request({ paid, due_date: dueDate }));
    const d = await dump();
    expect(d.sales[0].due_date).toBe(due);
    expect((d.payments ?? []).map((p) => p.amount)).toEqual(written ? [written] : []);
    expect(sale.total).toBe(200);
  });

  it("saves a quote without stock, money or due date, numbered on its own counter", async () => {
    const quote = await makeSale(request({ kind: "quote", items: [sugarBags], paid: 5000, due_date: T + DAY, served_by: "Otieno" }));
    const d = await dump();
    expect(d.sales).toEqual([expect.objectContaining({ id: quote.id, kind: "quote", number: "QUO-AB0001", due_date: null, served_by: "", status: "open" })]);
    expect(d.outbox).toEqual([`sales:${quote.id}`]);
    expect(d.counters).toEqual({ "counter:quote": 1 });
  });

  it("pays from a gift card up to the total and writes no cash payment when the card covers it", async () => {
    await seed("gift_cards", [{ ...base("card", 1), updated_at: 1, code: "ACDE3467", value: 1000, sale_id: null, status: "active", expires_at: null }]);
    const sale = await makeSale(request({ items: [tray], paid: 200, gift_card: { id: "card", amount: 1000 } }));
    const d = await dump();
    expect(d.payments).toEqual([
      {
        ...base(d.payments[0].id as string),
        direction: "in", customer_id: null, supplier_id: null, sale_id: sale.id, purchase_id: null, amount: 200,
        method: "gift_card", reference: "ACDE3467", note: "", paid_at: T, created_by: "Wanjiru", layaway_id: null, gift_card_id: "card",
      },
    ]);
    expect(d.sales[0].due_date).toBeNull();
  });

  it.each([
    ["a spent card", { value: 100 }, [{ amount: 100 }], "gift_card_used"],
    ["an expired card", { expires_at: T - 1 }, [], "gift_card_expired"],
    ["a void card", { status: "void" }, [], "gift_card_void"],
    ["a card with too little left", { value: 150 }, [], "gift_card_over_balance"],
    ["a deleted card", { deleted_at: 5 }, [], "gift_card_unknown"],
  ])("writes nothing and uses no number with %s", async (_what, card, spent, error) => {
    await seed("gift_cards", [{ ...base("card", 1), updated_at: 1, code: "ACDE3467", value: 1000, sale_id: null, status: "active", expires_at: null, ...card }]);
    await seed("payments", spent.map((p, i) => ({ ...base(`spent${i}`, 1), updated_at: 1, direction: "in", amount: p.amount, gift_card_id: "card", method: "gift_card" })));
    await expect(makeSale(request({ items: [sugarBags], gift_card: { id: "card", amount: 200 } }))).rejects.toThrow(error);
    expect(await dump()).toEqual({});
  });

  it.each([
    [new Date(2026, 0, 31, 10), 1, new Date(2026, 1, 28, 10)],
    [new Date(2028, 0, 31, 10), 1, new Date(2028, 1, 29, 10)],
    [new Date(2026, 2, 31, 10), 1, new Date(2026, 3, 30, 10)],
    [new Date(2026, 7, 31, 10), 6, new Date(2027, 1, 28, 10)],
    [new Date(2026, 4, 15, 8), 12, new Date(2027, 4, 15, 8)],
  ])("adds months to %s: +%i is %s, a missing day kept to the month's last", (from, months, to) => {
    expect(addMonths(from.getTime(), months)).toBe(to.getTime());
  });

  it("gives serial-numbered products their warranty, kept to the end of a short month", async () => {
    const phone = { product_id: "p-phone", name: "Phone", unit: "pc", factor: 1, qty: 1, price: 5000, line_total: 5000 };
    await makeSale(request({ items: [phone, tray] }));
    const [sale] = (await dump()).sales;
    // 31 January plus one month: there is no 31 February, so its last day.
    expect(sale.items).toEqual([{ ...phone, warranty_until: new Date(2026, 1, 28, 10, 0, 0).getTime() }, tray]);
    expect(addMonths(new Date(2026, 4, 15, 8).getTime(), 12)).toBe(new Date(2027, 4, 15, 8).getTime());
  });

  it("converts an open quote and marks a booking done, but converts a quote only once", async () => {
    await seed("sales", [{ ...base("q1", 1), updated_at: 1, kind: "quote", number: "QUO-AB0007", status: "open", items: [tray], total: 200, converted_sale_id: null }]);
    await seed("appointments", [{ ...base("b1", 1), updated_at: 1, status: "booked", sale_id: null, service: "Cut" }]);
    const sale = await makeSale(request({ from_quote_id: "q1", from_booking_id: "b1" }));
    const d = await dump();
    expect(d.sales.find((s) => s.id === "q1")).toMatchObject({ status: "converted", converted_sale_id: sale.id, updated_at: T });
    expect(d.appointments).toEqual([expect.objectContaining({ id: "b1", status: "done", sale_id: sale.id, updated_at: T })]);

    const before = await dump();
    await expect(makeSale(request({ from_quote_id: "q1" }))).rejects.toMatchObject({ code: "quote_not_open", message: "Quote QUO-AB0007 is no longer open, so it cannot become a sale" });
    expect(await dump()).toEqual(before);
  });

  it.each([0, -1, Number.NaN, Number.POSITIVE_INFINITY, "2" as unknown as number])("refuses a line of quantity %s and writes nothing", async (qty) => {
    await expect(makeSale(request({ items: [tray, { ...sugarBags, qty }] }))).rejects.toMatchObject({
      code: "bad_quantity",
      message: "Enter a quantity above 0 for Sugar",
    });
    expect(await dump()).toEqual({});
  });

  it.each<[string, Partial<typeof sugarBags>]>([
    ["an unreadable price", { price: Number.NaN, line_total: Number.NaN }],
    ["a negative price", { price: -7000, line_total: -7000 }],
    ["an endless price", { price: Number.POSITIVE_INFINITY, line_total: Number.POSITIVE_INFINITY }],
    ["a price typed as text", { price: "7000" as unknown as number }],
    ["a line total that is not a number", { line_total: Number.NaN }],
  ])("refuses %s and writes nothing, not even the payment taken", async (_what, change) => {
    await expect(makeSale(request({ items: [tray, { ...sugarBags, ...change }], paid: 7000 }))).rejects.toMatchObject({
      code: "bad_price",
      message: "Enter a price of 0 or more for Sugar",
    });
    expect(await dump()).toEqual({});
  });

  it("sells a line given away at 0", async () => {
    const sale = await makeSale(request({ items: [{ ...tray, price: 0, line_total: 0 }] }));
    expect(sale.total).toBe(0);
  });

  it("fails without a business and rolls back a write that fails half way", async () => {
    const db = currentDb();
    // A failing store write after the sale and its number are already in the transaction.
    db.payments.hook("creating", () => {
      throw new Error("disk full");
    });
    await expect(makeSale(request({ items: [sugarBags], paid: 100 }))).rejects.toThrow("disk full");
    expect(await dump()).toEqual({});
    await db.meta.delete("business_id");
    await expect(makeSale(request())).rejects.toThrow("No business has been set up on this phone");
  });

  it("numbers the 10,000th sale with five digits and stores totals without VAT when VAT is off", async () => {
    await openShop({ vat: false });
    await currentDb().meta.put({ key: "counter:sale", value: 9999 });
    const sale = await makeSale(request());
    expect(sale).toMatchObject({ number: "INV-AB10000", subtotal: 200, vat_rate: 0, vat_amount: 0, total: 200 });
  });
});

describe("a large sale", () => {
  it("saves 200 stock-tracked lines in one transaction", async () => {
    const db = currentDb();
    const items = [];
    for (let i = 0; i < 200; i++) {
      await db.products.put({ ...base(`p-big-${i}`), name: `Item ${i}`, base_unit: "pc", sell_price: 10, track_stock: true, units: [] });
      items.push({ product_id: `p-big-${i}`, name: `Item ${i}`, unit: "pc", factor: 1, qty: 1, price: 10, line_total: 10 });
    }
    const sale = await makeSale(request({ items, paid: 2000 }));
    expect(await db.stock_movements.where("ref_id").equals(sale.id).count()).toBe(200);
  });
});
