// @vitest-environment happy-dom
// A serial number sold on two tills: the sale page names it, from the sales on this phone or
// from the backend's mark, and links to the lookup that lists both sales; Today tells the owner.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { cleanup, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { openShop, seed } from "../../lib/selling/testing/fixture";
import { todayCard } from "../today/testing/today-card";
import { SalePage } from "./SalePage";

const IMEI = "356900011112222";
const row = (id: string, t = 1000) => ({ id, business_id: "biz", created_at: t, updated_at: t, deleted_at: null });
const phone = (serials: string[]) => ({ product_id: "p-phone", name: "Tecno Spark", unit: "pc", factor: 1, qty: serials.length, price: 12000, line_total: 12000 * serials.length, serials });
const sale = (id: string, number: string, serials: string[], over: object = {}) => ({
  ...row(id), kind: "sale", number, customer_id: null, customer_name: "", items: [phone(serials)], subtotal: 12000, vat_rate: 0, vat_amount: 0, total: 12000,
  due_date: null, notes: "", status: "open", converted_sale_id: null, sold_at: 1000, created_by: "Wanjiru", receipt_token: "", ...over,
});
const giveBack = (saleId: string, serials: string[]) => ({
  ...row(`r-${saleId}`, 2000), sale_id: saleId, customer_id: null, sale_number: "INV-AB0001", items: [phone(serials)], total: 12000, refund: 12000, refund_method: "cash", note: "", returned_at: 2000, created_by: "Juma",
});

beforeEach(async () => {
  await openShop({ vat: false });
  await setMeta("role", "owner");
  await currentDb().businesses.update("biz", { modules: { serials: true } });
});
afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

const salePage = () =>
  render(
    <MemoryRouter>
      <SalePage id="s1" send={false} />
    </MemoryRouter>,
  );

describe("a serial number on two sales", () => {
  it.each([
    ["from the other till's sale, pulled", [sale("s1", "INV-AB0001", [IMEI, "356900019998888"]), sale("s2", "INV-CD0001", ["3569 0001 1112 222"])], []],
    ["from the backend's mark, the other sale not pulled yet", [sale("s1", "INV-AB0001", [IMEI], { serials_twice: [IMEI] })], []],
  ])("is named on the sale's page with a link to the lookup, %s", async (_what, sales, returns) => {
    await seed("sales", sales);
    await seed("returns", returns);
    salePage();
    const text = await screen.findByText(`Serial number ${IMEI} is also on another sale`);
    const notice = text.closest(".notice")!;
    expect(notice.className).toContain("tone-critical");
    expect(notice.querySelectorAll("p")).toHaveLength(1);
    expect(screen.getByRole("link", { name: "See the sales" }).getAttribute("href")).toBe(`/stock/serials?q=${IMEI}`);
  });

  it.each([
    ["the other sale was cancelled", [sale("s1", "INV-AB0001", [IMEI]), sale("s2", "INV-CD0001", [IMEI], { status: "void" })], []],
    ["the number came back on the other sale", [sale("s1", "INV-AB0001", [IMEI]), sale("s2", "INV-CD0001", [IMEI])], [giveBack("s2", [IMEI])]],
    ["it came back on this sale since the mark", [sale("s1", "INV-AB0001", [IMEI], { serials_twice: [IMEI] })], [giveBack("s1", [IMEI])]],
    ["this sale was cancelled since the mark", [sale("s1", "INV-AB0001", [IMEI], { serials_twice: [IMEI], status: "void" })], []],
  ])("is not named when %s", async (_what, sales, returns) => {
    await seed("sales", sales);
    await seed("returns", returns);
    salePage();
    await screen.findByText("Total");
    expect(document.querySelector(".sale-serials-twice")).toBeNull();
  });

  it.each([
    ["one number, opening the lookup", [sale("s1", "INV-AB0001", [IMEI], { serials_twice: [IMEI] }), sale("s2", "INV-CD0001", [IMEI], { serials_twice: [IMEI], sold_at: 1500 })], `Serial number ${IMEI} is on more than one sale`, `/stock/serials?q=${IMEI}`],
    ["several, by their count, opening the newest sale", [sale("s1", "INV-AB0001", [IMEI, "X1"], { serials_twice: [IMEI, "X1"] }), sale("s2", "INV-CD0001", ["X1"], { serials_twice: ["X1"], sold_at: 1500 })], "2 serial numbers are on more than one sale", "/sales/s2"],
  ])("is on Today for the owner: %s", async (_what, sales, text, to) => {
    await seed("sales", sales);
    const card = await todayCard(text);
    expect(card.to).toBe(to);
    expect(card.className).toContain("tone-bad");
  });
});
