import { describe, expect, it } from "vitest";
import { industryPreset, type IndustryPreset } from "../../lib/industries/presets";
import { translate } from "../../lib/i18n/translate";
import { loadDictionary } from "../../lib/i18n/dictionaries";
import { landingCopy, type LandingLanguage } from "./copy";
import { chipLabel, counterBusiness, counterRows, industryChips } from "./logic";

const languages: LandingLanguage[] = ["en", "sw", "fr", "pt"];

/** The copy's shape: every key, with list lengths, so languages can be compared. */
function shape(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(shape);
  if (value && typeof value === "object") return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, shape(v)]));
  return typeof value;
}

const bare = (over: Partial<IndustryPreset>): IndustryPreset => {
  const base = industryPreset("retail");
  return { ...base, id: "salon", modules: Object.fromEntries(Object.keys(base.modules).map((m) => [m, false])) as IndustryPreset["modules"], wording: "goods", price_levels: [], ...over };
};

describe("landing copy", () => {
  it("has the same keys in every language; French and Portuguese differ only in list lengths", () => {
    const { features: _f, faq: _q, ...en } = landingCopy.en;
    for (const language of languages) {
      const { features, faq, ...rest } = landingCopy[language];
      expect(shape(rest), language).toEqual(shape(en));
      const counts = features.groups.map((g) => g.items.length);
      expect(counts, language).toEqual(language === "fr" || language === "pt" ? [10, 6, 11, 4, 7, 4, 7, 9] : [11, 6, 11, 4, 7, 4, 7, 9]);
      expect(faq.items.length, language).toBe(language === "fr" || language === "pt" ? 11 : 10);
      for (const text of [...features.groups.flatMap((g) => g.items.map((i) => i.text)), ...faq.items.flatMap((i) => [i.q, i.a])]) expect(text).not.toBe("");
    }
    // The photo copy of a debt book is coming everywhere; the Kenyan tax item only in English and Kiswahili.
    for (const language of languages) {
      const soon = landingCopy[language].features.groups.map((g) => g.items.filter((i) => i.soon).length);
      expect(soon, language).toEqual(language === "fr" || language === "pt" ? [0, 1, 0, 0, 0, 0, 0, 0] : [0, 1, 0, 0, 0, 0, 1, 0]);
    }
  });

  it.each(languages)("has every app text the page uses in %s", async (language) => {
    await loadDictionary(language);
    for (const key of ["salesToday", "customersOweYou", "syncDone", "offline", "statusPaid", "overdue", "receivePayment", "remindWhatsapp", "remindSms", "profitSales", "profitCost", "expensesTitle", "profitNet", "reorderSend", "cashUpExpectedCash", "cashUpCountedCashShort", "cashUpExpectedMpesa", "docReceipt", "setupTagline", "appearance", "themeDark", "themeLight", "themeSystem", "navToday", "navCustomers", "navSales", "navStock", "navMore"])
      expect(translate(language, key), `${language} ${key}`).not.toBe("");
    expect(translate(language, "reminder", { name: "A", business: "B", amount: "KES 1" })).toMatch(/A[\s\S]*(B[\s\S]*KES 1|KES 1[\s\S]*B)/);
  });
});

describe("industry chips and counter rows", () => {
  it("lists a preset's chips in order, at most four", () => {
    const labels = (p: IndustryPreset) => industryChips(p, "en").map((c) => chipLabel(c, "en"));
    expect(labels(industryPreset("custom"))).toEqual(["You choose which parts to switch on"]);
    expect(labels(bare({}))).toEqual(["Quick sales and deni, nothing extra"]);
    expect(labels(bare({ id: "water", modules: { ...bare({}).modules, deliveries: true, stock: true } }))).toEqual(["Deliveries", "Bottles counted for each customer", "Stock counts"]);
    expect(labels(bare({ wording: "services", price_levels: [{ en: "Member", sw: "Mwanachama", fr: "Membre", pt: "Sócio" }] }))).toEqual(["Says “Services”, not “Stock”", "Member prices"]);
    expect(industryChips(bare({ modules: Object.fromEntries(Object.keys(bare({}).modules).map((m) => [m, true])) as IndustryPreset["modules"] }), "en")).toHaveLength(4);
    expect(industryChips(industryPreset("hardware"), "fr").map((c) => chipLabel(c, "fr"))).toContain("Prix Entrepreneur");
  });

  it("shows the modules' rows then customers, at most three", () => {
    expect(counterRows(bare({}))).toEqual([{ id: "customers", value: 38, money: false }]);
    expect(counterRows(bare({ modules: { ...bare({}).modules, staff: true, quotes: true, bookings: true, stock: true } })).map((r) => r.id)).toEqual(["bookings", "staff", "low"]);
    expect(counterRows(bare({ modules: { ...bare({}).modules, staff: true } }))).toEqual([
      { id: "staff", value: 4350, money: true },
      { id: "customers", value: 38, money: false },
    ]);
  });

  it("shows the page's own sample shop for a French or Portuguese shop, else the kind's business", () => {
    expect(counterBusiness("retail", "fr")).toEqual({ name: "Boutique Awa", initials: "BA" });
    expect(counterBusiness("retail", "pt")).toEqual({ name: "Loja Dona Ana", initials: "LD" });
    expect(counterBusiness("retail", "en")).toEqual({ name: "Baraka Shop", initials: "BS" });
    expect(counterBusiness("custom", "sw")).toEqual({ name: "Biashara yako", initials: "TL" });
  });
});
