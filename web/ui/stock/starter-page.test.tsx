// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import StarterPage from "../../routes/stock.starter";

beforeEach(async () => {
  resetLiveQueriesForTests();
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("role", "owner");
  await currentDb().businesses.put({
    id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES", preset: "retail",
    modules: { stock: true }, price_levels: [], settings: { country: "KE" },
  } as never);
  await currentDb().products.put({ id: "p1", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "rice 1KG", base_unit: "pkt", sell_price: 1, units: [] });
});
afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

function openPage() {
  render(
    <MemoryRouter initialEntries={["/stock/starter"]}>
      <Routes>
        <Route path="/stock/starter" element={<StarterPage />} />
        <Route path="/stock" element={<p>stock list</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

const item = (name: string) => screen.getByText(name).closest(".starter-item") as HTMLElement;

describe("the starter page", () => {
  it("locks what the shop has, asks for the ticked prices, then adds the products", async () => {
    openPage();
    await screen.findByText("Maize flour 2kg");
    expect(within(item("Rice 1kg")).getByRole("checkbox")).toHaveProperty("disabled", true);
    expect(within(item("Rice 1kg")).getByText("Already in your list")).toBeTruthy();
    expect(within(item("Maize flour 2kg")).getByText("Sold by pkt; bale of 12")).toBeTruthy();

    fireEvent.click(within(item("Maize flour 2kg")).getByRole("checkbox"));
    fireEvent.click(within(item("Salt 1kg")).getByRole("checkbox"));
    fireEvent.change(within(item("Maize flour 2kg")).getByLabelText("Selling price per pkt"), { target: { value: "190" } });
    fireEvent.click(screen.getByRole("button", { name: "Add 2 products" }));
    await waitFor(() => expect(within(item("Salt 1kg")).getByRole("alert")).toBeTruthy());
    expect(await currentDb().products.count()).toBe(1);

    fireEvent.change(within(item("Salt 1kg")).getByLabelText("Selling price per pkt"), { target: { value: "45" } });
    fireEvent.click(screen.getByRole("button", { name: "Add 2 products" }));
    await screen.findByText("stock list");
    const added = (await currentDb().products.toArray()).filter((p) => p.id !== "p1");
    expect(added.map((p) => [p.name, p.sell_price, p.units.map((u: { price: number }) => u.price), p.low_stock_level, p.track_stock]).sort()).toEqual([
      ["Maize flour 2kg", 190, [2280], 5, true],
      ["Salt 1kg", 45, [900], 5, true],
    ]);
  });
});
