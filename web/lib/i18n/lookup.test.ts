import { afterEach, describe, expect, it, vi } from "vitest";

// The lookup order on small fixture dictionaries and kind tables, so that every layer can be
// present or absent for the same key. The country layer is the real one.
vi.mock("./dictionaries", () => ({
  translationDictionaries: {
    en: {
      k: "en",
      k_one: "en one",
      shopWord: "shop",
      onlyEn: "E {n}",
      empty: "",
      cashUpRowHint: "Count the drawer and M-Pesa",
      cashUpRowHint_one: "dictionary twin",
      noTwin: "{count} things",
      emptyTwin: "{count} boxes",
      emptyTwin_one: "",
    },
    sw: { k: "sw", k_one: "sw one", empty: "", cashUpRowHint: "Hesabu droo na M-Pesa", noTwin: "vitu {count}" },
    fr: { k: "fr", noTwin: "{count} choses" },
    pt: { k: "pt" },
  },
}));

vi.mock("./overrides/industryTexts", () => ({
  industryTables: {
    wording: {
      goods: {},
      services: { k: { en: "services", sw: "huduma", fr: "services fr" }, k_one: { en: "services one" } },
      menu: { k: { en: "menu" } },
    },
    notShop: { shopWord: { en: "business" }, onlyEn: { en: "not a shop {n}" } },
    kinds: {
      salon: { k: { en: "salon" }, shopWord: { en: "salon business" }, cashUpRowHint: { en: "salon drawer" } },
      dental: { noTwin: { en: "{count} patients" } },
    },
  },
}));

const { translate } = await import("./translate");
const { setCountry, resetCountryForTests } = await import("../region/current");

afterEach(() => resetCountryForTests());

describe("translate: where the text comes from", () => {
  it.each([
    // [language, key, kind, country, expected]
    ["en", "k", undefined, "KE", "en"],
    ["sw", "k", undefined, "KE", "sw"],
    ["fr", "k", undefined, "KE", "fr"],
    ["sw", "onlyEn", undefined, "KE", "E {n}"],
    ["pt", "empty", undefined, "KE", ""],
    ["xx", "k", undefined, "KE", "en"],
    // a shop kind with no wording of its own leaves the dictionaries alone
    ["en", "k", "retail", "KE", "en"],
    ["en", "k", "bakery", "KE", "en"],
    // the kind's own keys over the not-a-shop texts over the wording texts
    ["en", "k", "salon", "KE", "salon"],
    ["en", "k", "dental", "KE", "services"],
    ["en", "k", "food", "KE", "menu"],
    ["fr", "k", "repairs", "KE", "services fr"],
    ["pt", "k", "services", "KE", "pt"],
    ["en", "k", "market", "KE", "en"],
    ["en", "shopWord", "retail", "KE", "shop"],
    ["en", "shopWord", "market", "KE", "business"],
    ["en", "shopWord", "dental", "KE", "business"],
    ["en", "shopWord", "salon", "KE", "salon business"],
    // the country's wording for English and Kiswahili only, below the kind's
    ["en", "cashUpRowHint", undefined, "KE", "Count the drawer and M-Pesa"],
    ["en", "cashUpRowHint", undefined, "TZ", "Count the drawer and M-Pesa"],
    ["en", "cashUpRowHint", undefined, "GH", "Count the drawer and MoMo"],
    ["en", "cashUpRowHint", undefined, "UG", "Count the drawer and mobile money"],
    ["sw", "cashUpRowHint", undefined, "UG", "Hesabu droo na pesa ya simu"],
    ["en", "cashUpRowHint", "salon", "GH", "salon drawer"],
    ["en", "cashUpRowHint", "retail", "GH", "Count the drawer and MoMo"],
    // French lacks the key, so the English entry and its country wording apply
    ["fr", "cashUpRowHint", undefined, "GH", "Count the drawer and MoMo"],
  ] as const)("%s %s, kind %s, country %s → %j", (language, key, kind, country, expected) => {
    setCountry(country);
    expect(translate(language, key, undefined, kind)).toBe(expected);
  });
});

describe("translate: singular twins", () => {
  it.each([
    // [language, key, vars, kind, expected]
    ["en", "k", { count: 1 }, undefined, "en one"],
    ["en", "k", { count: 0 }, undefined, "en"],
    ["en", "k", { count: 2 }, undefined, "en"],
    ["en", "k", { count: "1" }, undefined, "en"],
    ["en", "k", { days: 1 }, undefined, "en one"],
    ["en", "k", { days: 1, count: 2 }, undefined, "en"],
    ["sw", "k", { count: 1 }, undefined, "sw one"],
    // French has no twin: the general French text, never the English twin
    ["fr", "k", { count: 1 }, undefined, "fr"],
    ["fr", "noTwin", { count: 1 }, undefined, "1 choses"],
    // the twin comes from the kind's texts when the text did
    ["en", "k", { count: 1 }, "services", "services one"],
    ["sw", "k", { count: 1 }, "services", "huduma"],
    ["en", "noTwin", { count: 1 }, "dental", "1 patients"],
    // an empty twin is no twin
    ["en", "emptyTwin", { count: 1 }, undefined, "1 boxes"],
  ] as const)("%s %s %j kind %s → %j", (language, key, vars, kind, expected) => {
    setCountry("KE");
    expect(translate(language, key, { ...vars }, kind)).toBe(expected);
  });

  it("takes the twin from the dictionary under a country's wording", () => {
    setCountry("GH");
    expect(translate("en", "cashUpRowHint", { count: 1 })).toBe("dictionary twin");
    expect(translate("en", "cashUpRowHint", { count: 3 })).toBe("Count the drawer and MoMo");
  });
});

describe("translate: placeholders", () => {
  it.each([
    [undefined, "E {n}"],
    [{}, "E {n}"],
    [{ n: 5 }, "E 5"],
    [{ n: "" }, "E "],
    [{ n: undefined }, "E "],
    [{ n: null }, "E "],
    [{ m: 1 }, "E {n}"],
    [{ n: 0 }, "E 0"],
    // numbers grouped as money is, whatever the language
    [{ n: 10003 }, "E 10,003"],
    [{ n: 1234.5 }, "E 1,234.5"],
    [{ n: 0.1 + 0.2 }, "E 0.3"],
    [{ n: "10003" }, "E 10003"],
  ])("vars %j → %j", (vars, expected) => {
    expect(translate("en", "onlyEn", vars as Record<string, unknown> | undefined)).toBe(expected);
  });

  it("groups a count in every language and still picks the twin by it", () => {
    expect([translate("fr", "noTwin", { count: 60004 }), translate("sw", "noTwin", { count: 1 })]).toEqual(["60,004 choses", "vitu 1"]);
  });

  it("has no text for a key the dictionaries do not hold, however it is spelled", () => {
    for (const key of ["constructor", "__proto__", "toString", "hasOwnProperty"]) expect(translate("en", key, { count: 2 })).toBe("");
  });

  it("fills placeholders of the kind's texts too", () => {
    expect(translate("en", "onlyEn", { n: "x" }, "salon")).toBe("not a shop x");
  });
});
