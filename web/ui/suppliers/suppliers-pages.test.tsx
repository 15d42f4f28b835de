// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import SuppliersPage from "../../routes/stock.suppliers.index";
import SupplierPage from "../../routes/stock.suppliers.$id";

const base = (id: string) => ({ id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null });
const purchase = (id: string, supplier: string, total: number, status = "open") => ({
  ...base(id), supplier_id: supplier, supplier_name: "", reference: id, items: [], total, notes: "", status, purchased_at: 1, created_by: "",
});
const paid = (id: string, supplier: string, amount: number) => ({
  ...base(id), direction: "out", supplier_id: supplier, customer_id: null, sale_id: null, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: 2, created_by: "",
});

async function shop(role: "owner" | "helper", suppliersModule = true) {
  resetLiveQueriesForTests();
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("role", role);
  const d = currentDb();
  await d.businesses.put({
    id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES", preset: "retail",
    modules: { stock: true, suppliers: suppliersModule }, price_levels: [], settings: { country: "KE" },
  } as never);
  await d.suppliers.bulkPut([
    { ...base("s-owed"), name: "Jumla Ltd", phone: "0722 000 111", notes: "" },
    { ...base("s-ahead"), name: "Mama Mboga", phone: "", notes: "" },
  ]);
  await d.purchases.bulkPut([purchase("PUR-1", "s-owed", 1000), purchase("PUR-2", "s-ahead", 300, "void")]);
  await d.payments.bulkPut([paid("pay-1", "s-owed", 250), paid("pay-2", "s-ahead", 300)]);
}

afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

function open(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/stock/suppliers" element={<SuppliersPage />} />
        <Route path="/stock/suppliers/:id" element={<SupplierPage />} />
      </Routes>
    </MemoryRouter>,
  );
}

describe("the supplier pages", () => {
  it("lists suppliers with a badge only where something is owed", async () => {
    await shop("owner");
    open("/stock/suppliers");
    await screen.findByText("Jumla Ltd");
    expect(screen.getByText("Mama Mboga")).toBeTruthy();
    await screen.findByText("KES 750");
    expect([...document.querySelectorAll(".pill")].map((el) => el.textContent)).toEqual(["KES 750"]);
  });

  it("shows 0 owed and the advance for a supplier paid ahead", async () => {
    await shop("owner");
    open("/stock/suppliers/s-ahead");
    await screen.findByText("Paid ahead: KES 300");
    expect(document.querySelector("[data-owed]")?.getAttribute("data-owed")).toBe("0");
    expect(screen.getByText("Cancelled")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Cancel this purchase" })).toBeNull();
  });

  it.each([
    ["a helper", "helper", true, "Only the owner can see this."],
    ["a shop without the suppliers module", "owner", false, "This part of the app is switched off"],
  ] as const)("keeps %s out", async (_who, role, moduleOn, text) => {
    await shop(role, moduleOn);
    open("/stock/suppliers");
    await screen.findByText(new RegExp(text.replace(/[.]/g, "\\.")));
    expect(screen.queryByText("Jumla Ltd")).toBeNull();
  });

  it("says the record no longer exists for an unknown supplier", async () => {
    await shop("owner");
    open("/stock/suppliers/nope");
    await screen.findByText("This record no longer exists");
  });
});
