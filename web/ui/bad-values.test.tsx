// @vitest-environment happy-dom
// A shop holding rows an older backend let in (a sale dated 1e20, a payment of "Infinity" as the
// backend writes a non-finite amount, an expense of NaN, an activity entry in the far future)
// still draws its sales list, expenses, activity log, Today (phone and desk) and a customer's
// page: the bad figures and dates read as a dash, the good ones as before.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { setAccountUserId } from "../data/account-hook";
import { currentDb, setMeta } from "../data/db";
import { resetLiveQueriesForTests } from "../data/live";
import { installMemoryStorage } from "../data/testing/memory-storage";
import { resetDataForTests } from "../data/testing/reset";
import CustomerPage from "../routes/customers.$id";
import { ActivityScreen } from "./activity/ActivityScreen";
import { DeskSalesTable } from "./desk/tables/DeskSalesTable";
import { ExpensesScreen } from "./expenses/ExpensesScreen";
import { SalesList } from "./sales/SalesList";
import { TodayDashboard } from "./today/TodayDashboard";
import { TodayScreen } from "./today/TodayScreen";

const FAR = 1e20;
const now = Date.now();
const base = (id: string, at = now) => ({ id, business_id: "biz", created_at: at, updated_at: at, deleted_at: null });
const sale = (id: string, extra: Record<string, unknown>) => ({
  ...base(id), kind: "sale", status: "open", number: `INV-BD000${id.slice(1)}`, customer_id: "c1", customer_name: "Achieng", items: [{ product_id: null, name: "Sugar", unit: "kg", factor: 1, qty: 1, price: 500, line_total: 500 }],
  subtotal: 500, vat_rate: 0, vat_amount: 0, total: 500, sold_at: now, due_date: null, created_by: "Amani", receipt_token: "", served_by: "", ...extra,
});
const payment = (id: string, amount: unknown, extra: Record<string, unknown> = {}) => ({
  ...base(id), direction: "in", customer_id: "c1", supplier_id: null, sale_id: null, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: now, created_by: "Amani", ...extra,
});
const expense = (id: string, amount: unknown, spentAt: unknown) => ({ ...base(id), category: "transport", amount, method: "cash", note: id, spent_at: spentAt, created_by: "Amani" });
const entry = (id: string, at: unknown, details: Record<string, unknown> = {}) => ({ ...base(id), action: "discount", target_type: "sale", target_id: "s1", summary: `Entry ${id}`, details, at, created_by: "Amani" });

beforeEach(async () => {
  resetLiveQueriesForTests();
  await resetDataForTests();
  installMemoryStorage();
  setAccountUserId("u-owner");
  await setMeta("business_id", "biz");
  await setMeta("role", "owner");
  await setMeta("user_name", "Amani");
  const db = currentDb();
  await db.businesses.put({ id: "biz", created_at: now, updated_at: now, deleted_at: null, name: "Duka", phone: "", currency: "KES", preset: "retail", modules: {}, customer_fields: [], price_levels: [], settings: { country: "KE", onboarding: { guided: true, hidden: true } } } as never);
  await db.customers.put({ ...base("c1"), name: "Achieng", phone: "", email: "", notes: "", custom: {}, price_level: "", credit_limit: null } as never);
  // As pulled: the backend writes a non-finite numeric as a text.
  await db.sales.bulkPut([sale("s1", {}), sale("s2", { sold_at: FAR }), sale("s3", { total: "Infinity", subtotal: "Infinity" }), sale("s4", { sold_at: "NaN", total: 1e20 })] as never);
  await db.payments.bulkPut([payment("p1", 500, { sale_id: "s1" }), payment("p2", "Infinity"), payment("p3", "NaN", { paid_at: FAR })] as never);
  await db.expenses.bulkPut([expense("e1", 150, now), expense("e2", "Infinity", now), expense("e3", 200, FAR)] as never);
  await db.activity_log.bulkPut([entry("a1", now, { amount: 10 }), entry("a2", FAR), entry("a3", now, { amount: 1e300, spent_at: FAR })] as never);
});

afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
  setAccountUserId(null);
});

function open(node: ReactNode, path = "/") {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/customers/:id" element={<CustomerPage />} />
        <Route path="*" element={node} />
      </Routes>
    </MemoryRouter>,
  );
}

const dashes = () => (document.body.textContent ?? "").split("—").length - 1;
const shown = () => document.body.textContent ?? "";

describe("a shop holding values no screen can show", () => {
  it("draws the sales list, the bad sales' dates and totals as a dash", async () => {
    open(<SalesList />);
    await screen.findByText("INV-BD0001", { exact: false });
    expect(document.querySelectorAll("[data-sale]").length).toBe(4);
    expect(dashes()).toBeGreaterThanOrEqual(3);
    expect(shown()).not.toMatch(/Infinity|NaN|Invalid/);
  });

  it("draws the desk's sales table", async () => {
    open(<DeskSalesTable openId={null} />);
    await screen.findByText("INV-BD0001", { exact: false });
    expect(dashes()).toBeGreaterThanOrEqual(3);
    expect(shown()).not.toMatch(/Infinity|NaN|Invalid/);
  });

  it("draws the expenses with the bad amount and date as a dash", async () => {
    open(<ExpensesScreen />);
    await screen.findByText("e1", { exact: false });
    expect(screen.getByText("e2", { exact: false })).toBeTruthy();
    expect(screen.getByText("e3", { exact: false })).toBeTruthy();
    expect(dashes()).toBeGreaterThanOrEqual(3);
    expect(shown()).toContain("KES 150");
    expect(shown()).not.toMatch(/Infinity|NaN|Invalid/);
  });

  it("draws the activity log with the entry of a far time", async () => {
    open(<ActivityScreen />);
    await screen.findByText("Entry a1");
    expect(screen.getByText("Entry a2")).toBeTruthy();
    expect(screen.getByText("Entry a3")).toBeTruthy();
    expect(dashes()).toBeGreaterThanOrEqual(2);
    expect(shown()).not.toMatch(/Infinity|NaN|Invalid/);
  });

  it.each([
    ["phone", <TodayScreen key="phone" />],
    ["desk", <TodayDashboard key="desk" />],
  ])("draws Today on the %s: a day with a bad amount reads as a dash, never as text, and a row dated past today is not today's", async (_where, node) => {
    open(node);
    await waitFor(() => expect(shown()).toMatch(/Sales today\s*—\s*2 sales today/));
    expect(shown()).not.toMatch(/Infinity|NaN|Invalid/);
  });

  it("draws the customer's page, with the bad sales and payments as a dash", async () => {
    open(null, "/customers/c1");
    await waitFor(() => expect(document.querySelector("[data-balance]")).not.toBeNull());
    expect(dashes()).toBeGreaterThanOrEqual(2);
    expect(shown()).not.toMatch(/Infinity|NaN|Invalid/);
  });
});
