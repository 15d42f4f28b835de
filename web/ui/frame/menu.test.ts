import { describe, expect, it } from "vitest";
import { translate } from "../../lib/i18n/translate";
import { activeTab, tabBarHidden } from "./tabs";
import { menuEntries, searchMenu, shopInitials, visibleMenuEntries, type MenuContext } from "./menu";

function context(over: Partial<MenuContext> & { off?: string[]; tools?: string[] } = {}): MenuContext {
  const { off = [], tools = [], ...rest } = over;
  return {
    owner: true,
    feature: (key) => !off.includes(key) && !["mpesa_inbox", "pay_qr", "mpesa_sms_paste"].includes(key),
    tool: (tool) => tools.includes(tool),
    may: () => true,
    business: { id: "b", name: "Duka", preset: "retail", modules: { stock: true, suppliers: true, quotes: true, expiry: false } } as never,
    shopCount: 1,
    desktop: false,
    ...rest,
  };
}

const ids = (ctx: MenuContext) => visibleMenuEntries(ctx).map((e) => e.id);
const english = (e: (typeof menuEntries)[number]) => [translate("en", e.labelKey), translate("sw", e.labelKey)];
const search = (q: string) => searchMenu(visibleMenuEntries(context({ tools: ["staff"] })), q, english).map((e) => e.id);

describe("menu visibility", () => {
  it("keeps the owner's pages from a helper and shows a helper's commission only with the staff tool", () => {
    const helper = ids(context({ owner: false }));
    for (const id of ["reports", "tax", "record", "settings", "business", "roles", "import", "profit"]) expect(helper).not.toContain(id);
    expect(helper).not.toContain("my-commission");
    expect(ids(context({ owner: false, tools: ["staff"] }))).toContain("my-commission");
    expect(ids(context({ tools: ["staff"] }))).not.toContain("my-commission");
  });

  it.each([
    ["payments-in, till and pay-qr never show in this build", context(), ["payments-in", "till", "pay-qr"], []],
    ["transfers need a second shop", context(), ["transfers"], []],
    ["transfers with two shops", context({ shopCount: 2 }), [], ["transfers"]],
    ["printer in the desktop shell without Bluetooth printing", context({ off: ["bluetooth_print"], desktop: true }), [], ["printer"]],
    ["no printer on the web without Bluetooth printing", context({ off: ["bluetooth_print"] }), ["printer"], []],
    ["expenses need the right", context({ owner: false, may: () => false }), ["expenses"], []],
    ["expiry needs the module", context(), ["expiry"], []],
  ])("%s", (_name, ctx, hidden, shown) => {
    const visible = ids(ctx);
    for (const id of hidden) expect(visible).not.toContain(id);
    for (const id of shown) expect(visible).toContain(id);
  });
});

describe("searchMenu", () => {
  it.each([
    ["kodi", ["tax", "expenses", "etims"]],
    ["commission", ["staff"]],
    ["...", []],
    ["", []],
  ])("%j finds %j", (q, expected) => expect(search(q)).toEqual(expected));

  it("puts labels starting with the query before labels holding it, and those before keyword matches", () => {
    const found = search("Stock");
    expect(found.slice(0, 3)).toEqual(["products", "stocktake", "stock-on-hand"]);
    // "reorder" is found by its keyword "low stock" only.
    expect(found.indexOf("reorder")).toBeGreaterThan(2);
  });

  it("reads separators and accents away", () => {
    const all = searchMenu(menuEntries, "m pesa", english).map((e) => e.id);
    expect(all).toEqual(expect.arrayContaining(["payments-in", "till", "pay-qr"]));
    expect(searchMenu(menuEntries, "relatórios", (e) => [translate("pt", e.labelKey)]).map((e) => e.id)).toContain("reports");
  });
});

describe("shop badge and tabs", () => {
  it.each([
    ["  corner   shop ", "CS"],
    ["Kiosk", "KI"],
    ["", ""],
    ["duka la amani", "DL"],
  ])("shopInitials(%j) is %j", (name, initials) => expect(shopInitials(name)).toBe(initials));

  it.each([
    ["/app", 0],
    ["/app/", 0],
    ["/customers/abc", 1],
    ["/sales", 2],
    ["/sales/new", 2],
    ["/stock/inventory", 3],
    ["/more/printer", 4],
    ["/statement/x", -1],
    ["/salesman", -1],
  ])("%s is tab %i", (path, tab) => expect(activeTab(path)).toBe(tab));

  it("hides the tabs at the till only", () => {
    expect(tabBarHidden("/sales/new")).toBe(true);
    expect(tabBarHidden("/sales/new/")).toBe(true);
    expect(tabBarHidden("/sales")).toBe(false);
  });
});
