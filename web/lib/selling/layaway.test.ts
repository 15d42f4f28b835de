import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { setUserFromSession } from "../../data/account/session";
import { updateSettings } from "../../data/business";
import { currentDb, setMeta } from "../../data/db";
import { customerBalances, stockLevels } from "../money";
import {
  cancelLayaway,
  createLayaway,
  finishLayaway,
  groupLayaways,
  layawayCancelFee,
  layawayDaysLeft,
  payLayaway,
  voidSale,
  type Layaway,
} from "./index";
import { base, customer, openShop, seed, T } from "./testing/fixture";

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop({ vat: false });
  await seed("stock_movements", [{ ...base("m0", 1), product_id: "p-sugar", qty: 100, reason: "opening", ref_id: "", note: "", moved_at: 1, expires_at: null, batch: "", created_by: "" }]);
});
afterEach(() => vi.useRealTimers());

const sugar = (qty: number) => ({ product_id: "p-sugar", name: "Sugar", unit: "kg", factor: 1, qty, price: 100, line_total: qty * 100, off: { kind: "percent", value: 0, reason: "" } });
const onHand = async () => stockLevels((await currentDb().stock_movements.toArray()) as never).get("p-sugar");
const request = (over = {}) => ({ customer_id: customer.id, items: [sugar(10)], deposit: 200, method: "cash", ...over });

describe("layaways", () => {
  it("holds the goods at once, and two payments make one sale with the deposits attached and no second movement", async () => {
    const { layaway, sale } = await createLayaway(request({ due_at: T + 5 * 86_400_000, note: " blue bag " }));
    expect(sale).toBeNull();
    expect(layaway).toMatchObject({ number: "L-AB0001", total: 1000, status: "open", customer_name: "Achieng", note: "blue bag" });
    expect(layaway.items[0]).not.toHaveProperty("off");
    expect(await onHand()).toBe(90);
    expect((await payLayaway(layaway.id, { amount: 300, method: "mpesa", reference: "QX1" })).sale).toBeNull();
    await expect(payLayaway(layaway.id, { amount: 600, method: "cash" })).rejects.toThrow("over_balance");
    const done = await payLayaway(layaway.id, { amount: 500, method: "cash" });
    expect(done.sale).toMatchObject({ number: "INV-AB0001", total: 1000, layaway_id: layaway.id, notes: "L-AB0001", customer_id: customer.id });
    expect(done.layaway).toMatchObject({ status: "completed", sale_id: done.sale!.id, closed_at: T });
    expect(await onHand()).toBe(90);
    const payments = await currentDb().payments.toArray();
    expect(payments.map((p) => p.sale_id)).toEqual([done.sale!.id, done.sale!.id, done.sale!.id]);
    const owed = customerBalances((await currentDb().sales.toArray()) as never, payments as never).customers.get(customer.id);
    expect(owed?.balance ?? 0).toBe(0);
    await expect(payLayaway(layaway.id, { amount: 1, method: "cash" })).rejects.toThrow("not_open");
  });

  it("becomes a sale at once when the deposit covers it, and reopens when that sale is voided", async () => {
    const { layaway, sale } = await createLayaway(request({ deposit: 1000 }));
    expect(sale?.total).toBe(1000);
    expect(await onHand()).toBe(90);
    await voidSale(sale!.id);
    expect(await currentDb().layaways.get(layaway.id)).toMatchObject({ status: "open", sale_id: null });
    const again = await finishLayaway(layaway.id);
    expect(again.number).toBe("INV-AB0002");
  });

  it.each([
    ["no customer", { customer_id: null }, "needs_customer"],
    ["no items", { items: [sugar(0)] }, "no_items"],
    ["a deposit above the total", { deposit: 1000.01 }, "bad_amount"],
    ["a deposit below 0", { deposit: -1 }, "bad_amount"],
  ])("refuses %s and writes nothing", async (_what, over, error) => {
    await expect(createLayaway(request(over))).rejects.toThrow(error);
    expect(await currentDb().layaways.count()).toBe(0);
    expect(await onHand()).toBe(100);
  });

  it.each<[string, object]>([
    ["an unreadable price", { price: Number.NaN, line_total: Number.NaN }],
    ["a negative price", { price: -100, line_total: -1000 }],
    ["an endless price", { price: Number.POSITIVE_INFINITY, line_total: Number.POSITIVE_INFINITY }],
    ["a price typed as text", { price: "100" }],
    ["a line total that is not a number", { line_total: Number.NaN }],
    ["a line total below 0", { line_total: -1 }],
  ])("refuses %s as a sale does, and writes nothing, not even the deposit", async (_what, change) => {
    await expect(createLayaway(request({ items: [{ ...sugar(10), ...change }], deposit: 0 }))).rejects.toMatchObject({
      code: "bad_price",
      message: "Enter a price of 0 or more for Sugar",
    });
    await expect(createLayaway(request({ items: [sugar(2), { ...sugar(10), ...change }] }))).rejects.toMatchObject({ code: "bad_price" });
    expect([await currentDb().layaways.count(), await currentDb().payments.count(), await onHand()]).toEqual([0, 0, 100]);
  });

  it("cancels with a fee, puts the goods back, refunds the rest and logs it", async () => {
    const { layaway } = await createLayaway(request({ deposit: 300 }));
    await expect(cancelLayaway(layaway.id, { fee: Number.NaN })).rejects.toThrow("bad_amount");
    const cancelled = await cancelLayaway(layaway.id, { fee: 100, refund_method: "mpesa", reason: "changed mind" });
    expect(cancelled).toMatchObject({ status: "cancelled", cancel_fee: 100, note: "changed mind", closed_at: T });
    expect(await onHand()).toBe(100);
    const out = (await currentDb().payments.toArray()).filter((p) => p.direction === "out");
    expect(out.map((p) => [p.amount, p.method, p.note, p.sale_id, p.layaway_id])).toEqual([[200, "mpesa", "Refund L-AB0001", null, layaway.id]]);
    const log = await currentDb().activity_log.toArray();
    expect(log.map((e) => e.summary)).toEqual(["Layaway L-AB0001 cancelled (Achieng): paid KES 300, kept KES 100, refunded KES 200"]);
    await expect(cancelLayaway(layaway.id, { fee: 0 })).rejects.toThrow("not_open");
  });

  it("lets a helper cancel only with the credit right and only at the shop's fee", async () => {
    setUserFromSession({ user: { id: "helper-1", email: "", is_anonymous: true } } as never);
    const asHelper = async (credit: boolean) => {
      await setMeta("role", "owner");
      await updateSettings((s) => ({ ...s, layaway_cancel_fee: { kind: "percent", value: 10 }, helpers: { "helper-1": { can: { credit } } } }));
      await setMeta("role", "helper");
    };
    const { layaway } = await createLayaway(request({ deposit: 300 }));
    await asHelper(false);
    await expect(cancelLayaway(layaway.id, { fee: 100 })).rejects.toThrow("not_allowed");
    await asHelper(true);
    await expect(cancelLayaway(layaway.id, { fee: 50 })).rejects.toThrow("not_allowed");
    expect(await currentDb().layaways.get(layaway.id)).toMatchObject({ status: "open" });
    expect((await cancelLayaway(layaway.id, { fee: 100 })).cancel_fee).toBe(100);
  });
});

describe("layaway figures", () => {
  it.each([
    ["no setting", undefined, 1000, 300, 0],
    ["10% of 1,000 with 300 paid", { kind: "percent", value: 10 }, 1000, 300, 100],
    ["10% of 1,000 with 50 paid", { kind: "percent", value: 10 }, 1000, 50, 50],
    ["an amount", { kind: "amount", value: 80 }, 1000, 300, 80],
  ] as const)("default fee with %s", (_what, setting, total, paid, fee) => expect(layawayCancelFee(setting as never, total, paid)).toBe(fee));

  it.each([
    ["the morning of the end day", new Date(2026, 1, 10, 8).getTime(), 0],
    ["the evening before", new Date(2026, 1, 9, 22).getTime(), 1],
    ["just after midnight after the end day", new Date(2026, 1, 11, 0, 1).getTime(), -1],
  ])("counts local days left on %s", (_what, now, days) => {
    expect(layawayDaysLeft({ due_at: new Date(2026, 1, 10, 23, 59, 59).getTime() }, now)).toBe(days);
  });

  it("sorts open layaways late first, then by end date, then newest", () => {
    const l = (id: string, due_at: number | null, made_at: number): Layaway =>
      ({ ...base(id, 1), number: id, customer_id: "c", customer_name: "", phone: "", items: [], total: 100, due_at, status: "open", sale_id: null, cancel_fee: 0, note: "", made_at, closed_at: null, created_by: "" }) as Layaway;
    const groups = groupLayaways([l("none-old", null, 1), l("none-new", null, 2), l("later", T + 9, 1), l("soon", T + 1, 1), l("late", T - 1, 1)], [], T);
    expect(groups.open.map((s) => s.layaway.id)).toEqual(["late", "soon", "later", "none-new", "none-old"]);
  });
});
