import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { translate } from "../i18n";
import { customerBalances } from "../money";
import { deleteCustomer, saveCustomer } from "./records";
import { pickCustomers, searchCustomers } from "./search";
import { statementText } from "./statement";
import { customerTimeline } from "./timeline";
import { earliestDue, reminderText } from "./account";
import type { Customer } from "./types";

const t = (key: string, vars?: Record<string, string | number>) => translate("en", key, vars);
const stored = async (id: string) => (await currentDb().customers.get(id)) as unknown as Customer;

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Wanjiru");
});

describe("saveCustomer", () => {
  it("writes a new customer trimmed, with defaults and its outbox row", async () => {
    const id = await saveCustomer({ name: " Achieng ", phone: " 0712 345 678 ", notes: " market " });
    expect(await stored(id)).toMatchObject({ name: "Achieng", phone: "0712 345 678", notes: "market", email: "", custom: {}, price_level: "", credit_limit: null, business_id: "biz", deleted_at: null });
    expect((await currentDb().outbox.toArray()).map((o) => [o.table, o.record_id])).toEqual([["customers", id]]);
  });

  it("keeps what the form does not send and replaces what it sends, empty included", async () => {
    const id = await saveCustomer({ name: "Achieng", phone: "", notes: "", email: "a@duka.ke", custom: { f1: "Plot 4" }, price_level: "lvl", credit_limit: 500 });
    // A helper's save: no level or limit sent; the e-mail and fields not shown either.
    await saveCustomer({ name: "Achieng O.", phone: "0712", notes: "" }, id);
    expect(await stored(id)).toMatchObject({ name: "Achieng O.", email: "a@duka.ke", custom: { f1: "Plot 4" }, price_level: "lvl", credit_limit: 500 });
    // The owner clears the e-mail, the level and the limit.
    await saveCustomer({ name: "Achieng O.", phone: "0712", notes: "", email: "", custom: { f1: " " }, price_level: "", credit_limit: null }, id);
    expect(await stored(id)).toMatchObject({ email: "", custom: {}, price_level: "", credit_limit: null });
  });

  it("saves onto a deleted record under its own id", async () => {
    const id = await saveCustomer({ name: "Baraka", phone: "", notes: "" });
    await deleteCustomer(id);
    expect(await saveCustomer({ name: "Baraka", phone: "", notes: "" }, id)).toBe(id);
    expect((await stored(id)).deleted_at).not.toBeNull();
  });
});

describe("deleteCustomer", () => {
  it("marks the customer deleted with one activity entry, once", async () => {
    const id = await saveCustomer({ name: "Chebet", phone: "0722", notes: "" });
    await deleteCustomer(id);
    await deleteCustomer(id);
    const row = await stored(id);
    expect(row.deleted_at).toBe(row.updated_at);
    const log = await currentDb().activity_log.toArray();
    expect(log.map((e) => [e.action, e.target_type, e.target_id, e.summary, e.details])).toEqual([
      ["customer_delete", "customer", id, "Customer Chebet deleted", { name: "Chebet", phone: "0722" }],
    ]);
  });
});

const sale = (id: string, at: number, total: number, extra: Record<string, unknown> = {}) => ({
  id, kind: "sale", status: "open", customer_id: "c1", number: `INV-AA${id}`, items: [], total, sold_at: at, deleted_at: null, ...extra,
});
const pay = (id: string, at: number, amount: number, extra: Record<string, unknown> = {}) => ({
  id, direction: "in", customer_id: "c1", sale_id: null, amount, method: "cash", reference: "", paid_at: at, deleted_at: null, ...extra,
});

describe("customerTimeline", () => {
  it("lists sales, payments, refunds and returns oldest first with the running balance of the balances", () => {
    const sales = [
      sale("1", 100, 1000),
      sale("2", 300, 500, { kind: "opening" }),
      sale("3", 200, 70, { status: "void" }),
      sale("4", 250, 80, { kind: "quote" }),
      sale("5", 260, 90, { customer_id: "c2" }),
    ];
    const payments = [
      pay("p1", 150, 400, { method: "mpesa", reference: "QGH12" }),
      pay("p2", 400, 100, { direction: "out" }),
      pay("p3", 410, 50, { deleted_at: 5 }),
      pay("p4", 420, 30, { layaway_id: "l1" }),
      pay("p5", 300, 200, { method: "mpesa" }),
    ];
    const returns = [{ id: "r1", sale_id: "1", customer_id: "c1", sale_number: "INV-AA1", total: 150, items: [], returned_at: 350, deleted_at: null }];
    const timeline = customerTimeline("c1", sales as never, payments as never, returns as never);
    expect(timeline.map((e) => [e.kind, e.label, e.amount, e.balance])).toEqual([
      ["sale", "INV-AA1", 1000, 1000],
      ["payment", "QGH12", -400, 600],
      ["sale", "INV-AA2", 500, 1100],
      ["payment", "mpesa", -200, 900],
      ["return", "INV-AA1", -150, 750],
      ["refund", "cash", 100, 850],
    ]);
    expect(customerBalances(sales as never, payments as never, returns as never).customers.get("c1")?.balance).toBe(850);
  });
});

describe("statementText", () => {
  const business = { name: "Duka la Amani", phone: "0711 000 222", currency: "KES" };
  const at = Date.UTC(2026, 2, 5, 9);

  it("sends the last 15 of 20 entries with the count left out, and closes on the balance after all", () => {
    const sales = Array.from({ length: 20 }, (_, i) => sale(String(i), at + i, 100));
    const text = statementText(business, { name: "Achieng" }, customerTimeline("c1", sales as never, [], []), t, "en", 15, at);
    const lines = text.split("\n");
    expect(lines.slice(0, 4)).toEqual(["*Duka la Amani*", "Statement for Achieng, 5 Mar 2026", "", "(5 earlier entries not shown)"]);
    expect(lines[4]).toBe("5 Mar 2026 · Sale INV-AA5 +KES 100 → KES 600");
    expect(lines.filter((l) => l.includes("Sale INV-"))).toHaveLength(15);
    expect(lines.slice(-3)).toEqual(["", "*Balance owed: KES 2,000*", "Questions? Call 0711 000 222"]);
  });

  it.each([
    [[pay("p", at, 50)], "*In credit: KES 50*", "5 Mar 2026 · Payment \u2212KES 50 → KES -50"],
    [[], "*Nothing owed*", undefined],
  ])("closes in credit or clear, without the phone line when the shop has none", (payments, closing, entry) => {
    const text = statementText({ name: "Duka" }, { name: "Juma" }, customerTimeline("c1", [], payments as never, []), t, "en", 15, at);
    const lines = text.split("\n");
    expect(lines.at(-1)).toBe(closing);
    expect(lines[3]).toBe(entry ?? "");
  });
});

describe("customer search", () => {
  const list = [
    { id: "a", name: "Amina Wanjiru", phone: "+254 712-345 678" },
    { id: "b", name: "Baraka", phone: "0712345678" },
    { id: "c", name: "Chebet 712", phone: "" },
  ];
  it.each([
    ["  AMINA ", ["a"]],
    ["712 345", ["a", "b"]],
    ["712", ["a", "b", "c"]],
    ["2-34", ["a", "b"]],
    ["zz", []],
    ["", ["a", "b", "c"]],
  ])("the list matches %j by name or by the query's digits in the phone's digits", (q, ids) => {
    expect(searchCustomers(list, q).map((c) => c.id)).toEqual(ids);
  });
  it("the picker compares the query with the phone as stored", () => {
    expect(pickCustomers(list, "712 345").map((c) => c.id)).toEqual([]);
    expect(pickCustomers(list, "712-345").map((c) => c.id)).toEqual(["a"]);
    expect(pickCustomers(list, "0712").map((c) => c.id)).toEqual(["b"]);
  });
});

describe("reminder", () => {
  it("names the earliest due date among sales still owed, else asks to pay when they can", () => {
    const sales = [sale("1", 1, 100, { due_date: Date.UTC(2026, 5, 1) }), sale("2", 2, 100, { due_date: Date.UTC(2026, 4, 1) }), sale("3", 3, 100, { due_date: Date.UTC(2026, 3, 1) })];
    const due = earliestDue("c1", sales as never, new Map([["1", 100], ["2", 40]]));
    expect(due).toBe(Date.UTC(2026, 4, 1));
    const shop = { name: "Duka", currency: "KES" };
    expect(reminderText({ name: "Juma" }, shop, 140, due, t, "en")).toBe("Hello Juma, this is a reminder that you owe Duka KES 140, due on 1 May 2026. Thank you.");
    expect(reminderText({ name: "Juma" }, shop, 140, null, t, "en")).toBe("Hello Juma, this is a reminder that you owe Duka KES 140. Please pay when you can. Thank you.");
  });
});
