// @vitest-environment happy-dom
// A sale whose returns on two tills brought back more than it sold: its page says by how much,
// from the returns pulled or from the backend's mark, and Today tells the owner of it.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { openShop, seed } from "../../lib/selling/testing/fixture";
import { todayCard } from "../today/testing/today-card";
import { SalePage } from "./SalePage";

const row = (id: string, t = 1000) => ({ id, business_id: "biz", created_at: t, updated_at: t, deleted_at: null });
const sugar = (qty: number) => ({ product_id: "p-sugar", name: "Sugar", unit: "kg", factor: 1, qty, price: 100, line_total: qty * 100 });
const sale = (id: string, number: string, over: object = {}) => ({
  ...row(id), kind: "sale", number, customer_id: null, customer_name: "", items: [sugar(5)], subtotal: 500, vat_rate: 0, vat_amount: 0, total: 500,
  due_date: null, notes: "", status: "open", converted_sale_id: null, sold_at: 1000, created_by: "Wanjiru", receipt_token: "", ...over,
});
const giveBack = (id: string, saleId: string, qty: number) => ({
  ...row(id, 2000), sale_id: saleId, customer_id: null, sale_number: "INV-AB0001", items: [sugar(qty)], total: qty * 100, refund: qty * 100, refund_method: "cash", note: "", returned_at: 2000, created_by: "Juma",
});

beforeEach(async () => {
  await openShop({ vat: false });
  await setMeta("role", "owner");
});
afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

describe("a sale returned past what it sold", () => {
  it.each([
    ["from the two tills' returns", {}, [giveBack("r1", "s1", 3), giveBack("r2", "s1", 3)], "Returned KES 100 more than was sold"],
    ["from the backend's mark, the other till's return not pulled yet", { returned_over: 300 }, [giveBack("r1", "s1", 3)], "Returned KES 300 more than was sold"],
  ])("shows on its page what came back past what was sold, %s", async (_what, mark, returns, text) => {
    await seed("sales", [sale("s1", "INV-AB0001", mark)]);
    await seed("returns", returns);
    render(
      <MemoryRouter>
        <SalePage id="s1" send={false} />
      </MemoryRouter>,
    );
    expect((await screen.findByText(text)).className).toContain("tone-critical");
  });

  it("shows nothing on a sale returned within what it sold", async () => {
    await seed("sales", [sale("s1", "INV-AB0001")]);
    await seed("returns", [giveBack("r1", "s1", 3), giveBack("r2", "s1", 2)]);
    render(
      <MemoryRouter>
        <SalePage id="s1" send={false} />
      </MemoryRouter>,
    );
    await screen.findAllByText(/^Returned .*: 3 kg Sugar/);
    expect(document.querySelector(".sale-over-returned")).toBeNull();
  });

  it.each([
    ["one sale, by its number and amount", [sale("s1", "INV-AB0001", { returned_over: 100 })], "Sale INV-AB0001 had KES 100 more returned than was sold", "/sales/s1"],
    ["several, by their count, opening the newest", [sale("s1", "INV-AB0001", { returned_over: 100 }), sale("s2", "INV-AB0002", { returned_over: 50, sold_at: 1500 }), sale("s3", "INV-AB0003")], "2 sales had more returned than was sold", "/sales/s2"],
  ])("is on Today for the owner: %s", async (_what, sales, text, to) => {
    await seed("sales", sales);
    const card = await todayCard(text);
    expect(card.to).toBe(to);
    expect(card.className).toContain("tone-bad");
  });
});
