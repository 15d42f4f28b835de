// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { translate } from "./translate";
import { industryOverride, industryOverrideKeys } from "./overrides/industry";
import { industryTables } from "./overrides/industryTexts";
import { regionOverride } from "./overrides/region";
import { industryIds } from "../industries/presets";
import { resetCountryForTests, setCountry } from "../region/current";

afterEach(() => {
  resetCountryForTests();
  localStorage.clear();
});

const SERVICES = [
  "addProduct", "chooseProduct", "costPrice", "editProduct", "importButton", "importHint", "importPlaceholder",
  "importTitle", "navStock", "noProducts", "noProductsHint", "noResultsProducts", "otherItem", "otherItemHint",
  "priceRequired", "productName", "productNameRequired", "searchProducts", "sellPrice", "soldBy", "soldByHint",
  "starterAdd", "starterAdd_one", "starterAdded", "starterAdded_one", "starterButton", "starterHint",
  "starterNeedPrices", "starterNeedPrices_one", "starterPrice", "starterTitle", "trackStock", "trackStockHint",
];
const MENU = [...SERVICES.filter((k) => k !== "soldBy" && k !== "starterAdd_one"), "importAlready"];
const NOT_SHOP = ["moreShop", "setTitle", "teamOwnerHint", "expensesHint", "expSupplies"];
const OWN: Record<string, string[]> = {
  wholesale: ["soldByHint"],
  salon: ["saleNotesHint", "soldByHint"],
  clothes: ["saleNotesHint", "soldByHint", "starterHint"],
  electronics: ["saleNotesHint", "soldByHint", "starterHint"],
  hardware: ["saleNotesHint", "soldByHint", "starterHint"],
  chemist: ["soldByHint", "starterHint"],
  food: ["saleNotesHint"],
  bar: ["navStock", "saleNotesHint", "soldByHint", "starterButton", "starterHint", "starterTitle", "trackStockHint"],
  water: ["soldByHint", "starterHint", "trackStockHint"],
  market: ["soldByHint", "starterHint", "trackStockHint"],
  delivery: ["saleNotesHint", "soldByHint"],
  manufacturer: ["saleNotesHint", "soldByHint"],
  services: ["saleNotesHint", "soldByHint"],
  repairs: ["addProduct", "navStock", "productName", "saleNotesHint", "soldByHint", "trackStockHint"],
  retail: [],
  custom: [],
};
const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;
const names = (text: string) => [...text.matchAll(PLACEHOLDER)].map((m) => m[1]).sort();

describe("business-kind wording", () => {
  it("rewords the tabled keys for each wording and for businesses that are not shops", () => {
    expect(Object.keys(industryTables.wording.services).sort()).toEqual([...SERVICES].sort());
    expect(Object.keys(industryTables.wording.menu).sort()).toEqual([...MENU].sort());
    expect(Object.keys(industryTables.wording.goods)).toEqual([]);
    expect(Object.keys(industryTables.notShop).sort()).toEqual([...NOT_SHOP].sort());
  });

  it("gives each kind exactly its own keys; the dentist's turn customers into patients", () => {
    for (const [kind, keys] of Object.entries(OWN)) {
      expect(Object.keys(industryTables.kinds[kind] ?? {}).sort(), kind).toEqual([...keys].sort());
    }
    const dental = Object.keys(industryTables.kinds.dental);
    expect(dental).toHaveLength(37);
    expect(dental.filter((k) => /^book[A-Z]/.test(k))).toHaveLength(16);
    expect(industryTables.kinds.water.starterHint).toBe(industryTables.kinds.market.starterHint);
  });

  it("writes every override in all four languages with the same placeholders, the sale-notes hint in English and Kiswahili only", () => {
    for (const kind of industryIds) {
      for (const key of industryOverrideKeys(kind)) {
        const texts = industryOverride(kind, key)!;
        if (key === "saleNotesHint") {
          expect(Object.keys(texts).sort(), kind).toEqual(["en", "sw"]);
          expect(texts.en).toMatch(/^For example: .+\.$/);
          expect(texts.sw).toMatch(/^Kwa mfano: .+\.$/);
          continue;
        }
        expect(Object.keys(texts).sort(), `${kind} ${key}`).toEqual(["en", "fr", "pt", "sw"]);
        for (const language of ["sw", "fr", "pt"] as const) {
          expect(names(texts[language]!), `${kind} ${key} ${language}`).toEqual(names(texts.en!));
        }
        if (key !== "importPlaceholder") expect(Object.values(texts).join(""), `${kind} ${key}`).not.toMatch(/\n/);
      }
    }
  });

  it.each([
    ["salon", "Services"],
    ["bar", "Drinks"],
    ["food", "Menu"],
    ["retail", "Stock"],
    ["repairs", "Services"],
    [null, "Stock"],
  ])("navStock in English for %s is %j", (kind, expected) => {
    expect(translate("en", "navStock", undefined, kind)).toBe(expected);
  });

  it("fills the sale-notes hint from the kind in English, never in French", () => {
    expect(translate("fr", "saleNotesHint", undefined, "food")).toBe("");
    expect(translate("en", "saleNotesHint", undefined, "food")).toBe("For example: table 4, no onions.");
    expect(translate("sw", "saleNotesHint", undefined, "food")).toBe("Kwa mfano: meza namba 4, bila vitunguu.");
    expect(translate("en", "saleNotesHint", undefined, "retail")).toBe("");
  });

  it("uses the dentist's own twins", () => {
    expect(translate("en", "todayBookings", { count: 1 }, "dental")).toBe("1 appointment today");
    expect(translate("en", "todayBookingsNext", { count: 3, time: "09:30" }, "dental")).toBe("3 appointments today, next at 09:30");
    expect(translate("en", "starterAdd", { count: 1 }, "food")).toBe("Add to the menu (1)");
    expect(translate("en", "starterAdd", { count: 1 }, "salon")).toBe("Add 1 service");
  });
});

describe("country wording", () => {
  it.each([
    ["KE", "en", "whatsappRequired", "Enter a WhatsApp number, for example 0712 345 678"],
    ["NG", "fr", "whatsappRequired", "Saisissez un numéro WhatsApp, par exemple 0712 345 678"],
    ["TZ", "en", "mpesaCode", undefined],
    ["GH", "en", "mpesaCode", "Transaction code"],
    ["UG", "sw", "sumReceived", "Zilizopokelewa: taslimu {cash}, pesa ya simu {mpesa}, benki {bank}"],
    ["MZ", "en", "sumReceived", undefined],
    ["ET", "en", "recordMixValue", "Cash {cash}%, telebirr {mpesa}%, bank {bank}%"],
    ["GH", "fr", "cashUpRowHint", undefined],
  ])("%s %s %s", (country, language, key, expected) => {
    setCountry(country);
    if (key === "whatsappRequired") expect(translate(language, key)).toBe(expected);
    else expect(regionOverride(key, language as "en")).toBe(expected);
  });

  it("gives neutral texts outside Kenya for the tax and WhatsApp keys", () => {
    for (const key of ["taxOpen", "taxHint", "taxFootnote", "whatsappRequired"]) {
      setCountry("KE");
      expect(regionOverride(key, "en"), key).toBeUndefined();
      setCountry("NG");
      const text = regionOverride(key, "en")!;
      expect(text, key).toBeTruthy();
      expect(text).not.toMatch(/KRA|Kenya/);
      expect(regionOverride(key, "sw"), key).toBeTruthy();
      expect(regionOverride(key, "fr"), key).toBeUndefined();
    }
    setCountry("NG");
    expect(translate("en", "whatsappRequired")).not.toMatch(/0712/);
  });

  it("names the country's mobile money in all eleven Kenyan texts", () => {
    setCountry("GH");
    const keys = [
      "cashUpRowHint", "cashUpHelperHint", "cashUpCountedMpesa", "cashUpCountedMpesaHint", "cashUpExpectedMpesa",
      "cashUpMpesaUnrecorded", "cashUpMpesaMissing", "sumReceived", "recordMixValue", "taxReceivedHint", "mpesaCode",
    ];
    for (const key of keys) {
      for (const language of ["en", "sw"] as const) {
        const text = regionOverride(key, language);
        expect(text, `${key} ${language}`).toBeTruthy();
        expect(text).not.toMatch(/M-Pesa|\{momo\}/);
        if (key !== "mpesaCode") expect(text).toContain("MoMo");
      }
    }
    expect(translate("en", "cashUpMpesaMissing", { amount: "GHS 20" })).toBe(
      "GHS 20 less MoMo than recorded: check the codes on those payments.",
    );
  });
});

describe("real dictionaries", () => {
  it("picks the singular twin for a count or, without one, days of exactly 1", () => {
    expect(translate("en", "syncPending", { count: 1 })).toBe("1 change waiting to be sent");
    expect(translate("en", "syncPending", { count: 0 })).toBe("0 changes waiting to be sent");
    expect(translate("en", "syncPending", { count: 2 })).toBe("2 changes waiting to be sent");
    expect(translate("en", "days", { days: 1, count: 1 })).toBe("1 day");
    expect(translate("sw", "todayReminders", { count: 1 })).toBe("Mteja 1 wa kukumbusha leo");
  });

  it("keeps a placeholder without a variable and empties one whose variable is empty", () => {
    expect(translate("en", "tourWelcomeTitle", {})).toBe("Welcome, {name}");
    expect(translate("en", "tourWelcomeTitle", { name: "" })).toBe("Welcome, ");
    expect(translate("en", "industryDetails", {})).toBe("Customer details: {fields}");
    expect(translate("en", "industryDetails", { fields: "" })).toBe("Customer details: ");
    expect(translate("en", "industryDetails", { fields: undefined })).toBe("Customer details: ");
  });
});
