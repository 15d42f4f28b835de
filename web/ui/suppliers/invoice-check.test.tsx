// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { resetLiveQueriesForTests } from "../../data/live";
import type { Product } from "../../lib/products";
import type { BillReading, Supplier } from "../../lib/purchasing";
import { InvoiceCheckSheet, type InvoiceAdd } from "./InvoiceCheckSheet";

const product = (id: string, name: string, cost: number, units: { name: string; factor: number }[] = []) =>
  ({ id, name, base_unit: "pc", sell_price: 1, cost_price: cost, barcode: "", track_stock: false, deleted_at: null, units: units.map((u) => ({ ...u, price: 1, barcode: "" })) }) as unknown as Product;

const products = [product("sugar", "Sugar 2kg", 190, [{ name: "bale", factor: 10 }]), product("salt", "Kensalt 1kg", 35)];
const suppliers = [{ id: "s1", name: "Jumla Wholesalers" }] as Supplier[];

afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

describe("the invoice check sheet", () => {
  it("ticks matched lines, warns when the printed total differs, and adds the ticked lines with reference and supplier", async () => {
    const reading: BillReading = {
      lines: [
        { name: "SUGAR 2 KG", unit: "bales", qty: 2, cost: 1900, unsure: false },
        { name: "Cooking oil 5L", unit: "jerrican", qty: 1, cost: 0, unsure: true },
      ],
      total: 4500,
      supplier: "JUMLA WHOLESALERS LTD",
      reference: " INV-204 ",
    };
    const added: InvoiceAdd[] = [];
    render(<InvoiceCheckSheet reading={reading} onClose={() => {}} products={products} suppliers={suppliers} stock={undefined} money={(x) => `KES ${x}`} onAdd={(a) => added.push(a)} />);
    await screen.findByText("Sugar 2kg · bale");
    expect(screen.getByText("Supplier on the invoice: JUMLA WHOLESALERS LTD")).toBeTruthy();
    expect(screen.getByText("Not in your products yet")).toBeTruthy();
    const boxes = screen.getAllByRole("checkbox") as HTMLInputElement[];
    expect(boxes.map((b) => [b.checked, b.disabled])).toEqual([[true, false], [false, true]]);
    // Only the unsure line, or one without a cost, is marked for checking.
    expect(screen.getAllByText("Check")).toHaveLength(1);
    expect(screen.getByText("The invoice says KES 4500; the ticked lines add up to KES 3800. Check the quantities and prices.")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Add 1 line · KES 3800" }));
    expect(added).toEqual([
      {
        lines: [{ product_id: "sugar", name: "Sugar 2kg", unit: "bale", factor: 10, qty: 2, cost: 1900, line_total: 3800 }],
        reference: "INV-204",
        supplier: suppliers[0],
      },
    ]);
  });

  it("says so when the photo gave no lines", async () => {
    render(<InvoiceCheckSheet reading={{ lines: [], total: 0, supplier: "", reference: "" }} onClose={() => {}} products={products} suppliers={suppliers} stock={undefined} money={String} onAdd={() => {}} />);
    await screen.findByText("No items were found on this photo.");
    expect((screen.getByRole("button", { name: /Add 0 lines/ }) as HTMLButtonElement).disabled).toBe(true);
  });
});
