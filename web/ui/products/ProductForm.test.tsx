// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { ProductForm } from "./ProductForm";

beforeEach(async () => {
  resetLiveQueriesForTests();
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await currentDb().businesses.put({
    id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES", preset: "wholesale",
    modules: { stock: true, barcode: true }, price_levels: [{ id: "lvl-retail", name: "Retail" }], settings: { country: "KE" },
  } as never);
});
afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

async function openForm(onSaved = vi.fn()) {
  render(
    <MemoryRouter>
      <ProductForm onSaved={onSaved} />
    </MemoryRouter>,
  );
  // The level section shows once the business has loaded.
  await screen.findByText("Other prices");
  return onSaved;
}

const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });
const save = () => fireEvent.click(screen.getByRole("button", { name: "Save" }));
const messages = () => screen.queryAllByRole("alert").map((e) => e.textContent);

describe("the product form on the screen", () => {
  it.each<[string, Record<string, string>, boolean, string[]]>([
    ["nothing typed", {}, false, ["Enter the product name", "Enter the selling price"]],
    ["no price", { "Product name": "Sugar" }, false, ["Enter the selling price"]],
    ["a price that does not read", { "Product name": "Sugar", "Selling price": "1.2.3" }, false, ["Enter the selling price"]],
    ["a unit holding 1", { "Product name": "Sugar", "Selling price": "150", "Unit name": "bale", "Holds how many pc": "1", "Price for this unit": "150" }, true, ["Each unit needs a name, how many it holds (more than 1) and a price"]],
    ["a unit without a price", { "Product name": "Sugar", "Selling price": "150", "Unit name": "bale", "Holds how many pc": "12" }, true, ["Each unit needs a name, how many it holds (more than 1) and a price"]],
  ])("shows its messages for %s and saves nothing", async (_why, inputs, withUnit, expected) => {
    const onSaved = await openForm();
    if (withUnit) fireEvent.click(screen.getByRole("button", { name: "Add a unit" }));
    for (const [label, value] of Object.entries(inputs)) type(label, value);
    save();
    await waitFor(() => expect(messages()).toEqual(expected));
    expect(onSaved).not.toHaveBeenCalled();
    expect(await currentDb().products.count()).toBe(0);
  });

  it("saves a product with a unit, a level price and its opening stock, keeping the wholesale defaults", async () => {
    const onSaved = await openForm();
    type("Product name", "Sugar 1kg");
    type("Selling price", "150");
    type("In stock now (pc)", "48");
    fireEvent.click(screen.getByRole("button", { name: "Add a unit" }));
    type("Unit name", "bale");
    type("Holds how many pc", "24");
    type("Price for this unit", "3,400");
    type("Price per bale", "3300");
    save();
    await waitFor(() => expect(onSaved).toHaveBeenCalledTimes(1));
    const [product] = await currentDb().products.toArray();
    expect(product).toMatchObject({
      name: "Sugar 1kg",
      base_unit: "pc",
      low_stock_level: 5,
      track_stock: true,
      units: [{ name: "bale", factor: 24, price: 3400 }],
      level_prices: { "lvl-retail": { bale: 3300 } },
    });
    expect((await currentDb().stock_movements.toArray()).map((m) => [m.reason, m.qty])).toEqual([["opening", 48]]);
  });
});

describe("keyboard-wedge scans on the product form", () => {
  const burst = (code: string, target: EventTarget = window) => {
    let t = 0;
    for (const key of [...code, "Enter"]) {
      const e = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
      Object.defineProperty(e, "timeStamp", { value: (t += 5) });
      target.dispatchEvent(e);
    }
  };

  it("puts a scan made outside the fields into the barcode field", async () => {
    await openForm();
    burst("6161000000011");
    await waitFor(() => expect((screen.getByLabelText("Barcode") as HTMLInputElement).value).toBe("6161000000011"));
  });
});
