import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, deleteMeta, setMeta } from "../../data/db";
import { NO_BUSINESS } from "../../data/writer";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { cashUpExpectation } from "../insights";
import { stockLevels, supplierBalances } from "../money";
import type { Product } from "../products/types";
import { applyLineEdit, checkPurchase, expiryFromDate, newPurchaseLine, unitCost } from "./lines";
import { savePurchase, voidPurchase } from "./purchases";
import { deleteSupplier, filterSuppliers, saveSupplier, supplierHistory } from "./suppliers";
import type { Payment, StockMovement } from "../selling/types";
import type { Purchase, PurchaseInput, PurchaseLine } from "./types";

const DAY1 = new Date(2026, 2, 3, 9, 0, 0).getTime();
const DAY2 = new Date(2026, 2, 4, 9, 0, 0).getTime();

const product = (id: string, over: Partial<Product> = {}): Product =>
  ({
    id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: id, barcode: "", base_unit: "pc", sell_price: 30,
    cost_price: 18, low_stock_level: 0, track_stock: true, units: [{ name: "carton", factor: 24, price: 700, barcode: "" }],
    level_prices: {}, track_expiry: false, tax_code: "", category: "", ...over,
  }) as Product;

const milk = product("Milk", { track_expiry: true, units: [{ name: "carton", factor: 12, price: 700, barcode: "" }] });
const soda = product("Soda");
const bags = product("Bags", { track_stock: false });

const line = (p: Product, unit: string, factor: number, qty: number, cost: number, over: Partial<PurchaseLine> = {}): PurchaseLine => ({
  product_id: p.id, name: p.name, unit, factor, qty, cost, line_total: Math.round(qty * cost * 100) / 100, ...over,
});

const input = (over: Partial<PurchaseInput>): PurchaseInput => ({
  supplier_id: "s-jumla", supplier_name: " Jumla Ltd ", reference: "", items: [], notes: "", paid: 0, method: "cash", ...over,
});

const all = async () => {
  const d = currentDb();
  return {
    purchases: (await d.purchases.toArray()) as Purchase[],
    movements: (await d.stock_movements.toArray()) as StockMovement[],
    payments: (await d.payments.toArray()) as Payment[],
    products: new Map((await d.products.toArray()).map((p) => [p.id, p as Product])),
    outbox: await d.outbox.count(),
  };
};

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(DAY1);
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Wanjiru");
  await setMeta("device_code", "AB");
  await currentDb().products.bulkPut([milk, soda, bags]);
});

afterEach(() => {
  vi.useRealTimers();
});

describe("savePurchase", () => {
  it("brings 2 cartons of 24 in as 48 base units and sets the buying price per base unit", async () => {
    const saved = await savePurchase(input({ items: [line(soda, "carton", 24, 2, 480)], paid: 5000, method: "mpesa" }));
    expect(saved).toMatchObject({ reference: "PUR-AB0001", supplier_name: "Jumla Ltd", total: 960, status: "open", purchased_at: DAY1, created_by: "Wanjiru" });
    const db = await all();
    expect(db.movements).toEqual([expect.objectContaining({ product_id: "Soda", qty: 48, reason: "purchase", ref_id: saved.id, note: "PUR-AB0001", expires_at: null, batch: "" })]);
    expect(db.products.get("Soda")!.cost_price).toBe(20);
    // Paid more than the total: only the total counts.
    expect(db.payments).toEqual([
      expect.objectContaining({ direction: "out", supplier_id: "s-jumla", purchase_id: saved.id, customer_id: null, sale_id: null, amount: 960, method: "mpesa", reference: "", note: "" }),
    ]);
    // purchase, movement, product and payment, each with its outbox row.
    expect(db.outbox).toBe(4);
  });

  it("keeps expiry and batch for a product that tracks expiry, the later line's cost, and no movement for an uncounted product", async () => {
    const expires = expiryFromDate("2026-09-30")!;
    await savePurchase(
      input({
        reference: "  INV-77 ",
        items: [
          line(milk, "carton", 12, 2, 600, { expires_at: expires, batch: " B-12 " }),
          line(soda, "pc", 1, 5, 19, { expires_at: expires, batch: "" }),
          line(soda, "pc", 1, 5, 21),
          line(bags, "pc", 1, 100, 2),
        ],
      }),
    );
    const db = await all();
    expect(db.purchases[0].reference).toBe("INV-77");
    const moves = db.movements.map((m) => [m.product_id, m.qty, m.expires_at, m.batch]).sort();
    expect(moves).toEqual([["Milk", 24, expires, "B-12"], ["Soda", 5, null, ""], ["Soda", 5, null, ""]]);
    expect([...db.products.values()].map((p) => [p.id, p.cost_price]).sort()).toEqual([["Bags", 2], ["Milk", 50], ["Soda", 21]]);
    expect(new Date(expires).getHours()).toBe(23);
    expect(stockLevels(db.movements).get("Milk")).toBe(24);
  });

  it("takes the buying price from the paid line when a free one follows it", async () => {
    // Soda cost 18 before: 10 bought at 12, then 1 more given free.
    await savePurchase(input({ items: [line(soda, "pc", 1, 10, 12), line(soda, "pc", 1, 1, 0)], paid: 120 }));
    const db = await all();
    expect(db.products.get("Soda")!.cost_price).toBe(12);
    expect(stockLevels(db.movements).get("Soda")).toBe(11);
  });

  it("writes a payment without supplier for an unnamed purchase paid in full, and none for 0 paid", async () => {
    await savePurchase(input({ supplier_id: null, supplier_name: "", items: [line(soda, "pc", 1, 10, 20)], paid: 200 }));
    await savePurchase(input({ items: [line(soda, "pc", 1, 10, 20)], paid: 0 }));
    const db = await all();
    expect(db.payments).toEqual([expect.objectContaining({ supplier_id: null, amount: 200, direction: "out" })]);
    expect(db.purchases.map((p) => p.reference).sort()).toEqual(["PUR-AB0001", "PUR-AB0002"]);
  });

  it.each([
    ["a negative quantity", { qty: -2 }, "Enter a quantity above 0 for Soda"],
    ["a quantity of 0", { qty: 0 }, "Enter a quantity above 0 for Soda"],
    ["a factor of 0", { factor: 0 }, "Enter a quantity above 0 for Soda"],
    ["a negative cost", { cost: -5, line_total: -10 }, "Enter a cost of 0 or more for Soda"],
    ["a negative line total", { line_total: -10 }, "Enter a cost of 0 or more for Soda"],
    ["an unreadable cost", { cost: Number.NaN }, "Enter a cost of 0 or more for Soda"],
  ])("refuses %s and writes nothing", async (_why, over, message) => {
    await expect(savePurchase(input({ items: [line(milk, "pc", 1, 1, 5), line(soda, "pc", 1, 2, 5, over)], paid: 10 }))).rejects.toThrow(message);
    const db = await all();
    expect([db.purchases.length, db.movements.length, db.payments.length, db.outbox]).toEqual([0, 0, 0, 0]);
  });

  it("needs a business on the device", async () => {
    await deleteMeta("business_id");
    await expect(savePurchase(input({ items: [line(soda, "pc", 1, 1, 5)] }))).rejects.toThrow(NO_BUSINESS);
  });
});

describe("voidPurchase", () => {
  const drawer = async (day: number) => {
    const { payments } = await all();
    return cashUpExpectation(day, "Wanjiru", 1000, payments as never, []);
  };

  it("takes the stock back and keeps the payment as money paid ahead, so the day's cash-up stays", async () => {
    const purchase = await savePurchase(input({ items: [line(milk, "carton", 12, 2, 600, { expires_at: expiryFromDate("2026-09-30") })], paid: 500 }));
    const before = await all();
    expect(supplierBalances(before.purchases, before.payments).get("s-jumla")).toEqual({ billed: 1200, paid: 500, balance: 700 });
    expect(await drawer(DAY1)).toMatchObject({ cash: 500, cashOut: 500 });

    vi.setSystemTime(DAY2);
    await expect(voidPurchase(purchase.id)).resolves.toBe("cancelled");
    const after = await all();
    expect(after.purchases[0]).toMatchObject({ status: "void", updated_at: DAY2 });
    expect(stockLevels(after.movements).get("Milk")).toBe(0);
    expect(after.movements.find((m) => m.reason === "void")).toMatchObject({ qty: -24, ref_id: purchase.id, note: purchase.reference });
    expect(after.payments).toEqual([expect.objectContaining({ amount: 500, deleted_at: null, purchase_id: purchase.id })]);
    expect(supplierBalances(after.purchases, after.payments).get("s-jumla")).toEqual({ billed: 0, paid: 500, balance: -500 });
    expect(await drawer(DAY1)).toMatchObject({ cash: 500, cashOut: 500 });
    expect(await drawer(DAY2)).toMatchObject({ cash: 1000 });
    // The buying price it set stays.
    expect(after.products.get("Milk")!.cost_price).toBe(50);
  });

  it("records the money given back today for a purchase with no supplier, leaving its day alone", async () => {
    const purchase = await savePurchase(input({ supplier_id: null, supplier_name: "", items: [line(soda, "pc", 1, 10, 20)], paid: 200, method: "cash" }));
    vi.setSystemTime(DAY2);
    await voidPurchase(purchase.id);
    const { payments } = await all();
    expect(payments.map((p) => [p.direction, p.amount, p.paid_at, p.deleted_at, p.purchase_id]).sort()).toEqual([
      ["in", 200, DAY2, null, purchase.id],
      ["out", 200, DAY1, null, purchase.id],
    ]);
    expect(await drawer(DAY1)).toMatchObject({ cash: 800 });
    expect(await drawer(DAY2)).toMatchObject({ cash: 1200, cashIn: 200 });
  });

  it("says when the purchase was already cancelled (on another phone) and writes nothing more", async () => {
    const purchase = await savePurchase(input({ items: [line(soda, "pc", 1, 10, 20)], paid: 200 }));
    // The other phone's cancellation arrives by sync: the row alone, no outbox row.
    await currentDb().purchases.put({ ...purchase, status: "void", updated_at: DAY1 + 1 });
    const outbox = (await all()).outbox;
    await expect(voidPurchase(purchase.id)).resolves.toBe("already_cancelled");
    await expect(voidPurchase("nope")).resolves.toBe("missing");
    const db = await all();
    expect(db.outbox).toBe(outbox);
    expect(db.movements.filter((m) => m.reason === "void")).toEqual([]);
  });
});

describe("suppliers", () => {
  it("saves trimmed fields, edits in place and hides a deleted supplier from lists but not from history", async () => {
    const id = await saveSupplier({ name: "  Jumla Ltd ", phone: " 0722 000 111 ", notes: " net 30 " });
    vi.setSystemTime(DAY2);
    await saveSupplier({ name: "Jumla Limited", phone: "", notes: "" }, id);
    let rows = await currentDb().suppliers.toArray();
    expect(rows).toEqual([expect.objectContaining({ id, name: "Jumla Limited", phone: "", notes: "", created_at: DAY1, updated_at: DAY2, deleted_at: null })]);
    await deleteSupplier(id);
    rows = await currentDb().suppliers.toArray();
    expect(rows[0].deleted_at).toBe(DAY2);
  });

  it.each([
    ["", ["Jumla Ltd", "Mama Mboga", "Tosha Distributors"]],
    ["  JUM ", ["Jumla Ltd"]],
    ["0722", ["Jumla Ltd"]],
    ["722-000", ["Jumla Ltd"]],
    ["dist", ["Tosha Distributors"]],
    ["x", []],
  ])("search %j keeps %j", (query, names) => {
    const list = [
      { name: "Jumla Ltd", phone: "0722 000 111" },
      { name: "Mama Mboga", phone: "" },
      { name: "Tosha Distributors", phone: "+254 733 444 555" },
    ];
    expect(filterSuppliers(list, query).map((s) => s.name)).toEqual(names);
  });

  it("lists a supplier's purchases and payments out, cancelled ones too, newest first", () => {
    const purchases = [
      { id: "p1", supplier_id: "s", purchased_at: 10, deleted_at: null },
      { id: "p2", supplier_id: "s", purchased_at: 30, deleted_at: null, status: "void" },
      { id: "p3", supplier_id: "other", purchased_at: 40, deleted_at: null },
    ];
    const payments = [
      { id: "pay1", supplier_id: "s", direction: "out", paid_at: 20, deleted_at: null },
      { id: "pay2", supplier_id: "s", direction: "out", paid_at: 50, deleted_at: 60 },
      { id: "pay3", supplier_id: null, direction: "in", paid_at: 70, deleted_at: null },
    ];
    expect(supplierHistory("s", purchases as never, payments as never).map((e) => (e.kind === "purchase" ? e.purchase.id : e.payment.id))).toEqual(["pay2", "p2", "pay1", "p1"]);
  });
});

describe("purchase lines on the screen", () => {
  it("starts a picked product in its base unit at its buying price, and prices a carton from it", () => {
    expect(newPurchaseLine(soda)).toEqual({ product_id: "Soda", name: "Soda", unit: "pc", factor: 1, qty: 1, cost: 18, line_total: 18 });
    expect(unitCost(soda, "carton")).toEqual({ unit: "carton", factor: 24, cost: 432 });
    expect(unitCost(soda, "gone")).toEqual({ unit: "pc", factor: 1, cost: 18 });
  });

  it.each([
    ["a new quantity and cost", { qty: "2", cost: "480" }, { qty: 2, cost: 480, line_total: 960 }],
    ["a quantity that is not above 0 is ignored", { qty: "0", cost: "10" }, { qty: 1, cost: 10, line_total: 10 }],
    ["an unreadable cost is ignored", { qty: "3", cost: "abc" }, { qty: 3, cost: 18, line_total: 54 }],
    ["an empty cost is 0", { qty: "3", cost: " " }, { qty: 3, cost: 0, line_total: 0 }],
    ["grams in English", { qty: "2.500", cost: "120" }, { qty: 2.5, cost: 120, line_total: 300 }],
    ["grams in French", { qty: "1,250", cost: "120" }, { qty: 1.25, cost: 120, line_total: 150 }, "fr"],
    ["a comma before three digits in English groups thousands", { qty: "1,250", cost: "1" }, { qty: 1250, line_total: 1250 }],
    ["a point before three digits in French is two readings and ignored", { qty: "1.250", cost: "1" }, { qty: 1, line_total: 1 }, "fr"],
  ])("Done applies %s", (_why, edit, want, language = "en") => {
    expect(applyLineEdit(newPurchaseLine(soda), { unit: "pc", factor: 1, ...edit }, language)).toMatchObject(want);
  });

  it("sets and clears expiry and batch only when the editor shows them", () => {
    const withExpiry = applyLineEdit(newPurchaseLine(milk), { unit: "carton", factor: 12, qty: "2", cost: "600", expiry: { date: "2026-09-30", batch: " B1 " } }, "en");
    expect(withExpiry).toMatchObject({ unit: "carton", factor: 12, expires_at: new Date(2026, 8, 30, 23, 59, 59).getTime(), batch: "B1" });
    const cleared = applyLineEdit(withExpiry, { unit: "carton", factor: 12, qty: "2", cost: "600", expiry: { date: "", batch: "" } }, "en");
    expect("expires_at" in cleared || "batch" in cleared).toBe(false);
    expect(applyLineEdit(withExpiry, { unit: "carton", factor: 12, qty: "2", cost: "600" }, "en").batch).toBe("B1");
  });

  it.each([
    ["no lines", { lines: [] }, { error: "addItemFirst" }],
    ["part paid without an amount", { mode: "part", paidText: "" }, { error: "amountRequired" }],
    ["part paid with an unreadable amount", { mode: "part", paidText: "1.250" }, { error: "amountRequired" }],
    ["part paid without supplier", { mode: "part", paidText: "100", supplierId: null }, { error: "creditNeedsSupplier" }],
    ["on credit without supplier", { mode: "credit", supplierId: null }, { error: "creditNeedsSupplier" }],
    ["in full without supplier", { mode: "full", supplierId: null }, { paid: 960, total: 960 }],
    ["part paid with supplier", { mode: "part", paidText: "400" }, { paid: 400, total: 960 }],
    ["on credit with supplier", { mode: "credit" }, { paid: 0, total: 960 }],
  ] as const)("the save button with %s", (_why, over, want) => {
    const lines = [line(soda, "carton", 24, 2, 480)];
    expect(checkPurchase({ lines, mode: "full", paidText: "", supplierId: "s", ...over } as never)).toEqual(want);
  });
});
