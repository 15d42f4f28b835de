import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentBusiness } from "../../data/business";
import { currentDb } from "../../data/db";
import { makeSale } from "../selling";
import { base, openShop, T } from "../selling/testing/fixture";
import { saleCommission, staffFigures, staffMemberOf, staffPay, type PayReturn, type PaySale, type StaffMember } from "./pay";
import { saveStaff } from "./records";

const DAY = 86_400_000;
const rules = { "p-gel": { kind: "fixed" as const, value: 50 } };
const gel = (qty: number, total: number) => ({ product_id: "p-gel", name: "Gel", unit: "pc", factor: 1, qty, price: total / qty, line_total: total });
const cut = (total: number) => ({ product_id: "p-cut", name: "Cut", unit: "pc", factor: 1, qty: 1, price: total, line_total: total });
const sale = (id: string, over: Partial<PaySale>): PaySale => ({ ...base(id), kind: "sale", status: "open", items: [cut(1000)], total: 1000, sold_at: T, served_by: "", ...over });
const ret = (id: string, saleId: string, items: PaySale["items"], total: number, at = T + 1000): PayReturn => ({ ...base(id), sale_id: saleId, items, total, returned_at: at, created_by: "" });

describe("staffPay", () => {
  const mary: StaffMember = { id: "m1", name: "Mary", commission: 10 };
  const jane: StaffMember = { id: "m2", name: "Jane", commission: 5 };

  it("pays each person's rate and the product's rule, less returns, for sales in the period only", () => {
    expect(saleCommission([gel(2, 400), cut(600)], 1000, 10, rules)).toBe(160);
    const sales = [
      sale("s1", { served_by: "Mary", served_by_id: "m1", items: [gel(2, 400), cut(600)] }),
      sale("s2", { served_by: "Jane", served_by_id: "m2", total: 2000, items: [cut(2000)] }),
      sale("s3", { served_by: "Jane", served_by_id: "m2", sold_at: T - 40 * DAY }),
      sale("s4", { served_by: "Mary", served_by_id: "m1", status: "void" }),
      sale("s5", { served_by: "Jane", served_by_id: "m2", total: 500, items: [cut(500)] }),
    ];
    const returns = [ret("r1", "s1", [gel(2, 400), cut(600)], 1000), ret("r2", "s5", [cut(500)], 500), { ...ret("r3", "s2", [cut(2000)], 2000), deleted_at: T }];
    const rows = staffPay(sales, returns, [mary, jane], T - DAY, T + DAY, rules);
    expect(rows.map((r) => [r.name, r.sales, r.total, r.pay])).toEqual([
      ["Jane", 2, 2000, 100],
      ["Mary", 1, 0, 0],
    ]);
  });

  it("keeps an earlier member's pay when a later member has the same name and another rate", () => {
    const first: StaffMember = { id: "m1", name: "Mary", commission: 10, left_at: T + DAY };
    const sales = [sale("s1", { served_by: "Mary", served_by_id: "m1" }), sale("s2", { served_by: "Mary", sold_at: T + 100 })];
    const before = staffPay(sales, [], [first], T - DAY, T + 10 * DAY);
    const later: StaffMember = { id: "m9", name: "mary ", commission: 50 };
    const afterRows = staffPay([...sales, sale("s3", { served_by: "Mary", served_by_id: "m9", sold_at: T + 2 * DAY })], [], [first, later], T - DAY, T + 10 * DAY);
    expect(before.map((r) => [r.key, r.pay])).toEqual([["m1", 200]]);
    expect(afterRows.find((r) => r.key === "m1")).toEqual(before[0]);
    expect(afterRows.find((r) => r.key === "m9")).toMatchObject({ sales: 1, pay: 500 });
  });
});

describe("staffMemberOf", () => {
  const staff: StaffMember[] = [
    { id: "a", name: "Otieno", commission: 0, user_id: "u-other" },
    { id: "b", name: "Wanjiru", commission: 0, user_id: "u-me" },
    { id: "c", name: "Baraka", commission: 0, user_id: null },
  ];
  it.each([
    ["the account's member", "u-me", "anything", "b"],
    ["an unlinked member by name", "u-new", " baraka ", "c"],
    ["nobody for a name whose member is linked to another account", "u-new", "Otieno", undefined],
  ])("finds %s", (_, user, name, id) => {
    expect(staffMemberOf(staff, user, name)?.id).toBe(id);
  });
});

describe("staffFigures", () => {
  it("counts for who rang the sale up when the shop does not record who served it", () => {
    const rec = (servedBy: boolean) => ({ sales: [sale("s1", { served_by: "Mary", created_by: "Wanjiru" })], returns: [], staff: [], servedBy });
    expect(staffFigures([rec(false)], T - DAY, T + DAY).rows.map((r) => r.name)).toEqual(["Wanjiru"]);
    expect(staffFigures([rec(true)], T - DAY, T + DAY).rows.map((r) => [r.name, r.value, r.share])).toEqual([["Mary", 1000, 1]]);
  });
});

describe("saveStaff", () => {
  beforeEach(async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(T);
    await openShop();
  });
  afterEach(() => vi.useRealTimers());

  it("links an account to the first row only, keeps removed members as left, and logs the change", async () => {
    await saveStaff([{ id: "m1", name: " Mary ", commission: 12.345, user_id: "u1" }, { name: "Jane", commission: 150, user_id: "u1" }, { name: " ", commission: 5 }]);
    let staff = (await currentBusiness())!.settings!.staff!;
    expect(staff.map((m) => [m.name, m.commission, m.user_id ?? null])).toEqual([["Mary", 12.35, "u1"], ["Jane", 100, null]]);
    await saveStaff([{ id: staff[1].id, name: "Jane", commission: 100 }], T + 5);
    staff = (await currentBusiness())!.settings!.staff!;
    expect(staff.map((m) => [m.name, m.left_at ?? null])).toEqual([["Mary", T + 5], ["Jane", null]]);
    // Both saves are logged; the log's keys are random ids and the clock stands still here, so
    // the entries are compared in the order of their texts.
    const log = await currentDb().activity_log.toArray();
    expect(log.map((e) => [e.target_type, e.summary]).sort()).toEqual([
      ["staff", "Staff list changed: Mary"],
      ["staff", "Staff list changed: Mary, Jane"],
    ]);
  });

  it("records on a sale the member who served it, and no member without a name", async () => {
    const line = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 1, price: 200, line_total: 200 };
    const served = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line], paid: 200, served_by: " Mary ", served_by_id: "m1" });
    const plain = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line], paid: 200, served_by: "", served_by_id: "m1" });
    expect([served.served_by, served.served_by_id, plain.served_by, "served_by_id" in plain]).toEqual(["Mary", "m1", "", false]);
  });
});
