// @vitest-environment happy-dom
// A sale's page after a return reads as the owner would add it up: the total, the return, what
// the sale comes to after it, what was paid, and the refund among the payments.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { makeSale, recordReturn } from "../../lib/selling";
import { openShop } from "../../lib/selling/testing/fixture";
import { SalePage } from "./SalePage";

const line = (name: string, qty: number, price: number) => ({ product_id: null, name, unit: "pc", factor: 1, qty, price, line_total: qty * price });

beforeEach(async () => {
  await openShop({ vat: false });
  await setMeta("role", "owner");
});
afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

describe("a sale's page after a return", () => {
  it("shows the return, what the sale comes to after it, and the money given back among the payments", async () => {
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line("Unga", 1, 340), line("Soda", 1, 65)], paid: 405, method: "cash" });
    await recordReturn({ sale_id: sale.id, items: [line("Soda", 1, 65)], refund: 65, refund_method: "cash" });
    render(
      <MemoryRouter>
        <SalePage id={sale.id} send={false} />
      </MemoryRouter>,
    );
    await screen.findByText("After returns");
    const totals = [...document.querySelectorAll(".receipt-card-totals .card-line")].map((el) => el.textContent);
    expect(totals).toEqual(["TotalKES 405", expect.stringMatching(/^Returned .+−KES 65$/), "After returnsKES 340", "PaidKES 340"]);
    expect(screen.getByText("Refunded (Cash): KES 65")).toBeTruthy();
    const payments = [...document.querySelectorAll(".sale-payments .payment-row")].map((el) => el.querySelector(".row-title")?.textContent + " " + el.querySelector(".payment-amount")?.textContent);
    expect(payments.sort()).toEqual(["Payment KES 405", "Refund −KES 65"]);
  });
});
