// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";

vi.mock("../../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import type { ComponentType } from "react";
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { setAccountUserId } from "../../../data/account-hook";
import { currentDb, setMeta } from "../../../data/db";
import { resetLiveQueriesForTests } from "../../../data/live";
import { installMemoryStorage } from "../../../data/testing/memory-storage";
import { resetDataForTests } from "../../../data/testing/reset";
import { toast } from "../../kit";
import { DeskCustomersTable, DeskSalesTable, DeskStockTable } from "./index";

const DAY = 86_400_000;
const now = Date.now();
const base = (id: string) => ({ id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null });
const line = (name: string, total: number, product_id: string | null = "p-soda") => ({ product_id, name, unit: "pc", factor: 1, qty: 1, price: total, line_total: total });
const sale = (id: string, number: string, total: number, fields: Record<string, unknown>) => ({
  ...base(id), kind: "sale", number, customer_id: null, customer_name: "", items: [line("Soda", total)], subtotal: total, vat_rate: 0, vat_amount: 0,
  total, due_date: null, notes: "", status: "open", converted_sale_id: null, sold_at: now, created_by: "Amani", receipt_token: "", ...fields,
});
const payment = (id: string, amount: number, fields: Record<string, unknown>) => ({
  ...base(id), direction: "in", customer_id: null, supplier_id: null, sale_id: null, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: now, created_by: "", ...fields,
});
const customer = (id: string, name: string, phone: string, credit_limit: number | null = null) => ({ ...base(id), name, phone, email: "", notes: "", custom: {}, price_level: "", credit_limit });
const product = (id: string, name: string, fields: Record<string, unknown>) => ({
  ...base(id), name, barcode: "", base_unit: "pc", sell_price: 50, cost_price: 0, low_stock_level: 5, track_stock: true, units: [], level_prices: {},
  track_expiry: false, tax_code: "", category: "", ...fields,
});
const movement = (id: string, product_id: string, qty: number) => ({ ...base(id), product_id, qty, reason: "opening", ref_id: "", note: "", moved_at: 1, created_by: "", expires_at: null, batch: "" });

async function shop(role: "owner" | "helper" = "owner", empty = false) {
  resetLiveQueriesForTests();
  await resetDataForTests();
  installMemoryStorage();
  setAccountUserId(role === "helper" ? "u-helper" : "u-owner");
  await setMeta("business_id", "biz");
  await setMeta("role", role);
  const db = currentDb();
  await db.businesses.put({
    id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES", preset: "retail", modules: { stock: true, quotes: true },
    price_levels: [], settings: { country: "KE", helpers: { "u-helper": { name: "Juma", can: { products: false } } } },
  } as never);
  if (empty) return;
  await db.customers.bulkPut([customer("c1", "Achieng", "0712 345 678"), customer("c2", "Baraka", "+254 733 000111", 1000), customer("c3", "Chebet", "")]);
  await db.sales.bulkPut([
    sale("s1", "INV-0001", 300, { customer_id: "c1", customer_name: "Achieng" }),
    sale("s2", "INV-0002", 150, { sold_at: now - 10 * DAY, items: [line("Bread", 150)] }),
    sale("s3", "INV-0003", 80, { customer_id: "c2", customer_name: "Baraka", status: "void", sold_at: now - 40 * DAY, items: [line("Sugar", 80)] }),
    sale("s4", "INV-0004", 1000, { items: [line("Gift card ABCD1234", 1000, null)] }),
    sale("q1", "QUO-0001", 500, { kind: "quote", customer_id: "c3", customer_name: "Chebet" }),
  ]);
  await db.payments.bulkPut([payment("pay1", 100, { customer_id: "c1", sale_id: "s1" }), payment("pay2", 150, { sale_id: "s2" }), payment("pay3", 1000, { sale_id: "s4" })]);
  await db.products.bulkPut([
    product("p-soda", "Soda", { barcode: "6001001", cost_price: 30, category: "Drinks", units: [{ name: "crate", factor: 12, price: 550, barcode: "6001012" }] }),
    product("p-bread", "Bread", { category: "Food", sell_price: 65 }),
    product("p-sugar", "Sugar", { category: "Food", cost_price: 100 }),
    product("p-fix", "Repair", { track_stock: false }),
  ]);
  await db.stock_movements.bulkPut([movement("m1", "p-soda", 20), movement("m2", "p-bread", 2)]);
}

afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
  setAccountUserId(null);
  vi.restoreAllMocks();
});

// The desk frame's part: the table of the section, with the record named by the path open.
function Section({ table: Table }: { table: ComponentType<{ openId: string | null }> }) {
  const { pathname, search } = useLocation();
  const openId = pathname.split("/")[2] ?? null;
  return (
    <>
      <output data-testid="at">{pathname + search}</output>
      <Table openId={openId} />
    </>
  );
}

function open(table: ComponentType<{ openId: string | null }>, at: string) {
  render(
    <MemoryRouter initialEntries={[at]}>
      <Routes>
        <Route path="*" element={<Section table={table} />} />
      </Routes>
    </MemoryRouter>,
  );
}

const at = () => screen.getByTestId("at").textContent;
const ids = () => [...document.querySelectorAll("tr[data-row-id]")].map((tr) => tr.getAttribute("data-row-id"));
const footer = () => {
  const el = document.querySelector(".dt-footer");
  return el ? [...el.children].map((c) => c.textContent).join(" ") : undefined;
};
const choose = (group: string, option: string) => fireEvent.click(within(screen.getByRole("radiogroup", { name: group })).getByRole("radio", { name: option }));
const search = (placeholder: string, text: string) => fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value: text } });

describe("the desk sales table", () => {
  it("filters by payment, date and text, sums real sales in the footer and sorts by total", async () => {
    await shop();
    open(DeskSalesTable, "/sales");
    await waitFor(() => expect(ids()).toEqual(["s1", "s4", "s2", "s3"]));
    expect(footer()).toBe("4 shown Total: KES 450 Not paid: KES 200");
    expect(screen.getByText("Owes KES 200")).toBeTruthy();
    expect(screen.getAllByText("Walk-in customer", { selector: "td" })).toHaveLength(2);
    const cases: [string, string, string[]][] = [
      ["Status", "Not paid", ["s1"]],
      ["Status", "Paid", ["s4", "s2", "s3"]],
      ["Status", "All", ["s1", "s4", "s2", "s3"]],
      ["Date", "Today", ["s1", "s4"]],
      ["Date", "Last 7 days", ["s1", "s4"]],
      ["Date", "Last 30 days", ["s1", "s4", "s2"]],
      ["Date", "All time", ["s1", "s4", "s2", "s3"]],
    ];
    for (const [group, option, expected] of cases) {
      choose(group, option);
      expect({ option, rows: ids() }).toEqual({ option, rows: expected });
    }
    search("Search sales by number or customer", "bread");
    expect(ids()).toEqual(["s2"]);
    search("Search sales by number or customer", "BARAKA");
    expect(ids()).toEqual(["s3"]);
    expect(footer()).toBe("1 shown Total: KES 0");
    search("Search sales by number or customer", "nobody");
    expect(screen.getByText("No customer matches your search")).toBeTruthy();
    expect(footer()).toBeUndefined();
    search("Search sales by number or customer", "");
    fireEvent.click(screen.getByRole("button", { name: "Total" }));
    expect(ids()).toEqual(["s4", "s1", "s2", "s3"]);
    fireEvent.click(screen.getByRole("button", { name: "Total" }));
    expect(ids()).toEqual(["s3", "s2", "s1", "s4"]);
    fireEvent.click(document.querySelector("tr[data-row-id=s2]")!);
    expect(at()).toBe("/sales/s2");
    expect(document.querySelector("tr[data-row-id=s2]")!.getAttribute("aria-current")).toBe("true");
    expect(screen.queryByRole("columnheader", { name: "Items" })).toBeNull();
  });

  it("lists quotes on the quotes tab and keeps the tab when one is opened", async () => {
    await shop();
    open(DeskSalesTable, "/sales?tab=quotes");
    await waitFor(() => expect(ids()).toEqual(["q1"]));
    expect(screen.getByRole("heading", { name: "Quotes" })).toBeTruthy();
    expect(screen.queryByRole("radiogroup", { name: "Status" })).toBeNull();
    expect(footer()).toBe("1 shown Total: KES 0");
    fireEvent.click(document.querySelector("tr[data-row-id=q1]")!);
    expect(at()).toBe("/sales/q1?tab=quotes");
    choose("Sales / Quotes", "Sales");
    expect(at()).toBe("/sales/q1?tab=sales");
  });

  it("says there are no sales yet in an empty shop", async () => {
    await shop("owner", true);
    open(DeskSalesTable, "/sales");
    await screen.findByText("No sales yet");
    expect(screen.getByText("Your sales will appear here.")).toBeTruthy();
    expect(footer()).toBeUndefined();
  });
});

describe("the desk customers table", () => {
  it("filters by name, phone digits and debt, and sums what customers owe", async () => {
    await shop();
    open(DeskCustomersTable, "/customers");
    await waitFor(() => expect(ids()).toEqual(["c1", "c2", "c3"]));
    expect(footer()).toBe("3 shown Customers owe you: KES 200");
    expect(screen.getByText("KES 300")).toBeTruthy();
    choose("Owes", "Not paid");
    expect(ids()).toEqual(["c1"]);
    choose("Owes", "All");
    for (const [query, expected] of [["345 678", ["c1"]], ["733-000", ["c2"]], ["che", ["c3"]], ["xyz", []]] as const) {
      search("Search customers", query);
      expect({ query, rows: ids() }).toEqual({ query, rows: expected });
    }
    expect(screen.getByText("No customer matches your search")).toBeTruthy();
    search("Search customers", "");
    expect(footer()).toBe("3 shown Customers owe you: KES 200");
    // No credit limit sorts below every limit.
    fireEvent.click(screen.getByRole("button", { name: "Credit limit" }));
    expect(ids()[0]).toBe("c2");
  });

  it("opens the customer form from the address and saves a customer; closing leaves /customers", async () => {
    await shop("owner", true);
    open(DeskCustomersTable, "/customers?add=true");
    await screen.findByText("No customers yet");
    const dialog = await screen.findByRole("dialog");
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByText("Enter a name")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "  Wanjiru " } });
    fireEvent.change(screen.getByLabelText(/Phone number/), { target: { value: "0722 000 111" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(at()).toBe("/customers"));
    await waitFor(() => expect(!dialog.isConnected || dialog.getAttribute("data-state") === "closed").toBe(true));
    const saved = await currentDb().customers.toArray();
    expect(saved.map((c) => [c.name, c.phone, c.credit_limit])).toEqual([["Wanjiru", "0722 000 111", null]]);
    expect((await currentDb().outbox.toArray()).filter((o) => o.table === "customers")).toHaveLength(1);
    await waitFor(() => expect(ids()).toHaveLength(1));
  });
});

describe("the desk stock table", () => {
  it.each([
    ["the owner", "owner", "4 shown Worth at buying price: KES 600", true],
    ["a helper", "helper", "4 shown", false],
  ] as const)("shows %s the stock with owner-only figures kept to the owner", async (_who, role, sums, owner) => {
    await shop(role);
    open(DeskStockTable, "/stock");
    await waitFor(() => expect(ids()).toEqual(["p-bread", "p-fix", "p-soda", "p-sugar"]));
    expect(footer()).toBe(sums);
    expect(Boolean(screen.queryByRole("columnheader", { name: "Buying price" }))).toBe(owner);
    expect(Boolean(screen.queryByRole("link", { name: "Import a product list" }))).toBe(owner);
    expect(Boolean(screen.queryByRole("link", { name: "Add product" }))).toBe(owner);
    expect(screen.getByText("KES 50 / pc", { selector: "tr[data-row-id=p-soda] td" })).toBeTruthy();
    expect(screen.getByText("20 pc").getAttribute("title")).toBe("1 crate + 8 pc");
    expect(screen.getByRole("columnheader", { name: "Barcode" })).toBeTruthy();
  });

  it("gives no room to a barcode or category column that no product fills", async () => {
    await shop();
    await currentDb()
      .products.toCollection()
      .modify((p) => Object.assign(p, { barcode: "", category: "", units: [] }));
    open(DeskStockTable, "/stock");
    await waitFor(() => expect(ids()).toHaveLength(4));
    expect(screen.queryByRole("columnheader", { name: "Barcode" })).toBeNull();
    expect(screen.queryByRole("columnheader", { name: "Category" })).toBeNull();
    expect(screen.getByRole("columnheader", { name: "Product" })).toBeTruthy();
  });

  it("filters by status, category and text or barcode, and starts at Low from the address", async () => {
    await shop();
    open(DeskStockTable, "/stock?low=true");
    await waitFor(() => expect(ids()).toEqual(["p-bread", "p-sugar"]));
    expect(screen.getByText("Out of stock", { selector: ".pill" })).toBeTruthy();
    choose("Status", "Out of stock");
    expect(ids()).toEqual(["p-sugar"]);
    choose("Status", "All");
    fireEvent.change(screen.getByLabelText("Category"), { target: { value: "Food" } });
    expect(ids()).toEqual(["p-bread", "p-sugar"]);
    fireEvent.change(screen.getByLabelText("Category"), { target: { value: "" } });
    search("Search products or scan a barcode", "6001012");
    expect(ids()).toEqual(["p-soda"]);
    search("Search products or scan a barcode", "REP");
    expect(ids()).toEqual(["p-fix"]);
    search("Search products or scan a barcode", "none");
    expect(screen.getByText("No product matches")).toBeTruthy();
  });

  it("opens a scanned product and toasts an unknown code, emptying the scan box", async () => {
    await shop();
    const error = vi.spyOn(toast, "error");
    open(DeskStockTable, "/stock");
    await waitFor(() => expect(ids()).toHaveLength(4));
    const box = screen.getByPlaceholderText<HTMLInputElement>("Search products or scan a barcode");
    expect(box.hasAttribute("data-scan-box")).toBe(true);
    const scan = (code: string) => {
      box.focus();
      fireEvent.change(box, { target: { value: code } });
      for (const key of [...code, "Enter"]) box.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
    };
    scan("999999");
    expect(error).toHaveBeenCalledWith("No product has the barcode 999999");
    expect(box.value).toBe("");
    expect(ids()).toHaveLength(4);
    scan("6001001");
    await waitFor(() => expect(at()).toBe("/stock/p-soda"));
    expect(box.value).toBe("");
  });

  it("offers an owner with no products the import", async () => {
    await shop("owner", true);
    open(DeskStockTable, "/stock");
    await screen.findByText("No products yet");
    expect(screen.getByText("Add what you sell, with its price.")).toBeTruthy();
    expect(screen.getAllByRole("link", { name: "Import a product list" })).toHaveLength(2);
  });
});
