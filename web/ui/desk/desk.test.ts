// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { searchRecords } from "./command-search";
import { deskRecordRoute, isWideDeskPage } from "./sections";
import { GROUPS_KEY, readOpenGroups } from "./storage";
import { keyText, shortcutTakes } from "../frame/shortcuts";

afterEach(() => {
  document.body.innerHTML = "";
  localStorage.clear();
});

describe("desk sections", () => {
  it.each([
    ["/sales", { section: "sales", recordId: null }],
    ["/sales/", { section: "sales", recordId: null }],
    ["/sales/abc123", { section: "sales", recordId: "abc123" }],
    ["/customers/c%201", { section: "customers", recordId: "c 1" }],
    ["/stock/p-1/", { section: "stock", recordId: "p-1" }],
    ["/sales/new", null],
    ["/stock/labels", null],
    ["/stock/suppliers", null],
    ["/stock/suppliers/s1", null],
    ["/sales/abc/edit", null],
    ["/more", null],
  ])("%s", (path, expected) => expect(deskRecordRoute(path)).toEqual(expected));

  it.each([
    ["/app", true],
    ["/more/", true],
    ["/sales/new", true],
    ["/stock/inventory/", true],
    ["/more/printer", false],
    ["/stock/labels", false],
  ])("%s wide: %s", (path, wide) => expect(isWideDeskPage(path)).toBe(wide));

  it("counts stored groups that are not a JSON list as none", () => {
    localStorage.setItem(GROUPS_KEY, "{not json");
    expect(readOpenGroups()).toEqual([]);
    localStorage.setItem(GROUPS_KEY, JSON.stringify(["stock", 3, "money"]));
    expect(readOpenGroups()).toEqual(["stock", "money"]);
  });
});

describe("shortcut keys", () => {
  const key = (init: KeyboardEventInit, target?: HTMLElement) => {
    const e = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
    Object.defineProperty(e, "target", { value: target ?? document.body });
    return e;
  };
  const field = () => document.body.appendChild(document.createElement("input"));

  it.each([
    [{ key: "k", ctrlKey: true }, "Ctrl+K"],
    [{ key: "k", metaKey: true }, "Ctrl+K"],
    [{ key: "1", altKey: true }, "Alt+1"],
    [{ key: "F2" }, "F2"],
    [{ key: "/" }, "/"],
  ])("%j reads %s", (init, text) => expect(keyText(key(init))).toBe(text));

  it("lets function keys and combinations through a text field, not plain keys", () => {
    const input = field();
    expect(shortcutTakes(key({ key: "F2" }, input), "F2")).toBe(true);
    expect(shortcutTakes(key({ key: "k", ctrlKey: true }, input), "ctrl+k")).toBe(true);
    expect(shortcutTakes(key({ key: "/" }, input), "/")).toBe(false);
    expect(shortcutTakes(key({ key: "/" }), "/")).toBe(true);
    const box = document.body.appendChild(document.createElement("input"));
    box.type = "checkbox";
    expect(shortcutTakes(key({ key: "/" }, box), "/")).toBe(true);
  });

  it("keeps quiet while a dialog is open unless asked to work in sheets, and skips repeats", () => {
    const dialog = document.body.appendChild(document.createElement("div"));
    dialog.setAttribute("role", "dialog");
    dialog.setAttribute("data-state", "open");
    expect(shortcutTakes(key({ key: "F2" }), "F2")).toBe(false);
    expect(shortcutTakes(key({ key: "k", ctrlKey: true }), "Ctrl+K", true)).toBe(true);
    dialog.remove();
    expect(shortcutTakes(key({ key: "F2", repeat: true }), "F2")).toBe(false);
  });
});

describe("searchRecords", () => {
  const customers = [
    { id: "c1", name: "Achieng", phone: "0712 071 000" },
    { id: "c2", name: "Baraka", phone: "0733000000" },
    ...Array.from({ length: 8 }, (_, i) => ({ id: `cx${i}`, name: `Zawadi ${i}`, phone: "0720000000" })),
  ] as never[];
  const products = [
    { id: "p1", name: "Soda 500ml", barcode: "6001001", units: [] },
    { id: "p2", name: "Bread", barcode: "", units: [{ name: "tray", barcode: "7001071" }] },
  ] as never[];
  const sales = [
    { id: "s1", number: "INV-AB0071", customer_name: "", kind: "sale" },
    { id: "s2", number: "OB-AB0071", customer_name: "Achieng", kind: "opening" },
    { id: "s3", number: "QUO-AB0002", customer_name: "Baraka", kind: "quote" },
  ] as never[];
  const ids = (q: string) => {
    const r = searchRecords(q, { customers, products, sales });
    return { customers: r.customers.map((x: { id: string }) => x.id), products: r.products.map((x: { id: string }) => x.id), sales: r.sales.map((x: { id: string }) => x.id) };
  };

  it.each([
    ["071", { customers: ["c1"], products: [], sales: ["s1"] }],
    ["achieng", { customers: ["c1"], products: [], sales: [] }],
    ["baraka", { customers: ["c2"], products: [], sales: ["s3"] }],
    ["7001071", { customers: [], products: ["p2"], sales: [] }],
    ["700107", { customers: [], products: [], sales: [] }],
    [" SODA ", { customers: [], products: ["p1"], sales: [] }],
    ["zawadi", { customers: ["cx0", "cx1", "cx2", "cx3", "cx4"], products: [], sales: [] }],
    ["   ", { customers: [], products: [], sales: [] }],
  ])("%j", (q, expected) => expect(ids(q)).toEqual(expected));
});
