// @vitest-environment happy-dom
// A sale's tax-invoice line on its page: a cancelled sale says its invoice will not be sent,
// unless it went to KRA before the cancelling; an open one waits and may be sent now.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { setUserFromSession } from "../../data/account/session";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { openShop, seed } from "../../lib/selling/testing/fixture";
import { SalePage } from "../sales/SalePage";

const row = (id: string) => ({ id, business_id: "biz", created_at: 1000, updated_at: 1000, deleted_at: null });
const sale = (status: string) => ({
  ...row("s1"), kind: "sale", number: "INV-AB0001", customer_id: null, customer_name: "", status, sold_at: 1000, created_by: "Wanjiru", receipt_token: "",
  items: [{ product_id: null, name: "Soda", unit: "pc", factor: 1, qty: 1, price: 60, line_total: 60 }], subtotal: 60, vat_rate: 0, vat_amount: 0, total: 60,
  due_date: null, notes: "", converted_sale_id: null,
});

beforeEach(async () => {
  await openShop({ vat: false });
  await setMeta("role", "owner");
  await currentDb().businesses.update("biz", { settings: { country: "KE", etims_on: true } });
  setUserFromSession({ user: { id: "owner-1", email: "mama@example.co.ke", is_anonymous: false } } as never);
});
afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
  setUserFromSession(null);
});

describe("a sale's tax invoice", () => {
  it.each([
    ["a cancelled sale never sent", "void", [], "eTIMS: Will not be sent: this sale was cancelled", false],
    ["a cancelled sale refused before", "void", [{ ...row("e1"), sale_id: "s1", status: "failed", cu_invoice_no: "", verify_url: "", error: "invalid_item_code" }], "eTIMS: Will not be sent: this sale was cancelled", false],
    ["a cancelled sale sent before the cancelling", "void", [{ ...row("e1"), sale_id: "s1", status: "sent", cu_invoice_no: "KRACU000009", verify_url: "", error: "" }], "KRA CU invoice: KRACU000009", false],
    ["an open sale not sent yet", "open", [], "eTIMS: Waiting to send", true, []],
    // Six tries failed: the queue waits a day before the next, the owner need not.
    ["an open sale waiting between tries", "open", [], "eTIMS: Waiting to send", true, [{ sale_id: "s1", queued_at: Date.now(), tries: 6, tried_at: Date.now() }]],
  ])("%s", async (_what, status, invoices, text, sendNow, queue: unknown[] = []) => {
    await seed("sales", [sale(status)]);
    await seed("etims_invoices", invoices);
    await setMeta("etims_queue", queue);
    render(
      <MemoryRouter>
        <SalePage id="s1" send={false} />
      </MemoryRouter>,
    );
    expect((await screen.findByText(text)).closest(".etims-line")).not.toBeNull();
    expect(screen.queryByRole("button", { name: "Send to KRA now" }) !== null).toBe(sendNow);
  });
});
