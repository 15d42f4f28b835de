// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { setAccountUserId } from "../../data/account-hook";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import CustomerPage from "../../routes/customers.$id";
import StatementPage from "../../routes/statement.$id";

const base = (id: string, at = 1) => ({ id, business_id: "biz", created_at: at, updated_at: at, deleted_at: null as number | null });

async function shop(role: "owner" | "helper", customer: Record<string, unknown> = {}) {
  resetLiveQueriesForTests();
  await resetDataForTests();
  installMemoryStorage();
  setAccountUserId(role === "helper" ? "u-helper" : "u-owner");
  await setMeta("business_id", "biz");
  await setMeta("role", role);
  await currentDb().businesses.put({
    id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", phone: "", currency: "KES", preset: "retail", modules: {},
    customer_fields: [{ id: "f1", label: "Estate" }], price_levels: [{ id: "w", name: "Wholesale" }],
    settings: { country: "KE", helpers: { "u-helper": { name: "Juma", can: { credit: true } } } },
  } as never);
  await currentDb().customers.put({ ...base("c1"), name: "Achieng", phone: "", email: "", notes: "", custom: { f1: "Umoja" }, price_level: "w", credit_limit: 500, ...customer });
}

const sale = (id: string, total: number, at: number) => ({
  ...base(id, at), kind: "sale", status: "open", number: `INV-AA000${id.slice(1)}`, customer_id: "c1", customer_name: "Achieng", items: [], subtotal: total, total, sold_at: at, due_date: null,
});
const payment = (id: string, amount: number, at: number, deleted: number | null = null) => ({
  ...base(id, at), deleted_at: deleted, direction: "in", customer_id: "c1", supplier_id: null, sale_id: null, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: at, created_by: "",
});

afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
  setAccountUserId(null);
});

function open(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/customers/:id" element={<CustomerPage />} />
        <Route path="/statement/:id" element={<StatementPage />} />
      </Routes>
    </MemoryRouter>,
  );
}

describe("the customer page", () => {
  it("shows a balance paid ahead as a positive amount, no reminder, and a cancelled payment struck through outside the balance", async () => {
    await shop("owner");
    await currentDb().sales.put(sale("s1", 100, 10));
    await currentDb().payments.bulkPut([payment("p1", 150, 20), payment("p2", 80, 30, 40)]);
    open("/customers/c1");
    await screen.findByText("Paid in advance");
    expect(document.querySelector("[data-balance]")?.textContent).toBe("KES 50");
    expect(screen.queryByText("Send a reminder")).toBeNull();
    expect(screen.getByText("Estate: Umoja")).toBeTruthy();
    expect(screen.getByText("Wholesale")).toBeTruthy();
    expect(document.querySelector(".payment-row.is-cancelled")?.textContent).toContain("−KES 80");
    // No phone: no call and no chat.
    expect(screen.queryByText("Call")).toBeNull();
    expect(screen.queryByText("WhatsApp")).toBeNull();
  });

  it("follows a payment taken and one cancelled while the page is open", async () => {
    await shop("owner");
    await currentDb().sales.put(sale("s1", 300, 10));
    open("/customers/c1");
    await screen.findByText("Owes you");
    const { recordCustomerPayment, cancelPayment } = await import("../../lib/selling");
    const paid = await recordCustomerPayment("c1", { amount: 120, method: "cash" });
    await waitFor(() => expect(document.querySelector("[data-balance]")?.textContent).toBe("KES 180"));
    expect(document.querySelectorAll(".payment-row")).toHaveLength(1);
    await cancelPayment(paid.id, "typed twice");
    await waitFor(() => expect(document.querySelector("[data-balance]")?.textContent).toBe("KES 300"));
    expect(document.querySelector(".payment-row.is-cancelled")?.textContent).toContain("typed twice");
  });

  it("marks a balance past the credit limit for the owner only", async () => {
    await shop("owner");
    await currentDb().sales.put(sale("s1", 600, 10));
    open("/customers/c1");
    await screen.findByText("Owes you");
    expect(document.querySelector(".tile.tone-bad")?.textContent).toBe("Credit limitKES 500");
    // Without a phone the reminder goes by WhatsApp to whoever is chosen there, and not by SMS.
    expect(screen.getByText("Remind on WhatsApp").closest("a")?.getAttribute("href")).toMatch(/^https:\/\/wa\.me\/\?text=Hello%20Achieng/);
    expect(screen.queryByText("Remind by SMS")).toBeNull();
    cleanup();
    await shop("helper");
    await currentDb().sales.put(sale("s1", 600, 10));
    open("/customers/c1");
    await screen.findByText("Owes you");
    expect(screen.queryByText("Credit limit")).toBeNull();
    expect(screen.queryByText("Statement")).toBeNull();
  });

  it("a helper's save keeps the credit limit and price level the helper is not shown", async () => {
    await shop("helper");
    open("/customers/c1");
    fireEvent.click(await screen.findByText("Edit"));
    const name = await screen.findByLabelText("Name");
    expect(screen.queryByLabelText(/Credit limit/)).toBeNull();
    fireEvent.change(name, { target: { value: "Achieng Atieno" } });
    fireEvent.click(screen.getByText("Save"));
    await waitFor(async () => expect((await currentDb().customers.get("c1"))?.name).toBe("Achieng Atieno"));
    expect(await currentDb().customers.get("c1")).toMatchObject({ credit_limit: 500, price_level: "w", custom: { f1: "Umoja" } });
  });
});

describe("the statement page", () => {
  it("is the owner's only", async () => {
    await shop("helper");
    open("/statement/c1");
    await screen.findByText("Only the owner can see this.");
  });

  it("shows each entry with its sign and running balance and the closing line", async () => {
    await shop("owner");
    await currentDb().sales.bulkPut([sale("s1", 300, 10), sale("s2", 200, 20)]);
    await currentDb().payments.put(payment("p1", 120, 30));
    open("/statement/c1");
    await screen.findByText("Balance owed: KES 380");
    const rows = [...document.querySelectorAll(".statement-entry")].map((e) => [e.querySelector(".statement-amount")?.textContent, e.querySelector(".statement-balance")?.textContent]);
    expect(rows).toEqual([
      ["+KES 300", "Balance KES 300"],
      ["+KES 200", "Balance KES 500"],
      ["\u2212KES 120", "Balance KES 380"],
    ]);
  });
});
