// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { setAccountUserId } from "../../data/account-hook";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import ProductPage from "../../routes/stock.$id";

const product = {
  id: "p1", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Soap", barcode: "", base_unit: "pc",
  sell_price: 100, cost_price: 70, low_stock_level: 5, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
};

async function shop(role: "owner" | "helper", productsRight: boolean) {
  resetLiveQueriesForTests();
  await resetDataForTests();
  installMemoryStorage();
  setAccountUserId(role === "helper" ? "u-helper" : "u-owner");
  await setMeta("business_id", "biz");
  await setMeta("role", role);
  await currentDb().businesses.put({
    id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES", preset: "retail", modules: { stock: true },
    price_levels: [], settings: { country: "KE", helpers: { "u-helper": { name: "Juma", can: { products: productsRight } } } },
  } as never);
  await currentDb().products.put(product);
  await currentDb().stock_movements.put({ id: "m1", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, product_id: "p1", qty: 3, reason: "opening", ref_id: null, note: "", moved_at: 1, created_by: "", expires_at: null, batch: "" });
}

afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
  setAccountUserId(null);
});

function openPage(id = "p1") {
  render(
    <MemoryRouter initialEntries={[`/stock/${id}`]}>
      <Routes>
        <Route path="/stock/:id" element={<ProductPage />} />
      </Routes>
    </MemoryRouter>,
  );
}

describe("the product page", () => {
  it.each([
    ["the owner", "owner", false, { count: true, edit: true, cost: true }],
    ["a helper", "helper", false, { count: false, edit: false, cost: false }],
    ["a helper with the products right", "helper", true, { count: false, edit: true, cost: false }],
  ] as const)("shows %s what they may do", async (_who, role, right, shown) => {
    await shop(role, right);
    openPage();
    await screen.findByText("Starting stock");
    expect(screen.getByText("3 pc")).toBeTruthy();
    expect(Boolean(screen.queryByRole("button", { name: "Count stock" }))).toBe(shown.count);
    expect(Boolean(screen.queryByRole("button", { name: "Edit product" }))).toBe(shown.edit);
    expect(Boolean(screen.queryByText("Buying price / pc"))).toBe(shown.cost);
  });

  it("says a deleted product no longer exists", async () => {
    await shop("owner", false);
    await currentDb().products.put({ ...product, deleted_at: 5 });
    openPage();
    await screen.findByText("This record no longer exists");
  });
});
