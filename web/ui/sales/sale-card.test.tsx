// @vitest-environment happy-dom
// The sale card writes money taken off with a minus sign, as every other screen does.
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, render } from "@testing-library/react";
import { SaleCard } from "./SaleCard";

afterEach(cleanup);

describe("the sale card", () => {
  it("shows a line's discount and the sale's discount with a minus sign", () => {
    const sale = {
      id: "s1", kind: "sale", status: "open", number: "INV-AA0001", customer_id: null, customer_name: "", sold_at: 1, vat_amount: 0, subtotal: 250, total: 250,
      discount: 30, discount_reason: "Loyal", items: [{ product_id: "p", name: "Soap", unit: "pc", factor: 1, qty: 3, price: 100, discount: 20, line_total: 280 }],
    };
    render(<SaleCard data={{ business: { name: "Duka", currency: "KES" }, sale, outstanding: 0 } as never} sale={sale as never} state={{ paid: 250, outstanding: 0 } as never} returns={[]} />);
    const figures = [...document.querySelectorAll(".card-line")].map((l) => l.textContent);
    expect(figures).toContain("Discount−KES 20");
    expect(figures).toContain("Discount (Loyal)−KES 30");
  });
});
