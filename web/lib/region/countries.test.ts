// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { countryList, countryOf, flagEmoji, guessCountry, inCountryGate, isCountryCode } from "./countries";
import { currentCountry, currentCurrency, mobileMoneyLabel, resetCountryForTests, setCountry } from "./current";
import { countryName, sortedCountries } from "./names";

// code | name | dial | currency | nsn | trunk | vat | mobile money
const TABLE = [
  "DZ | Algeria | 213 | DZD | 9 | yes | 19 | ",
  "AO | Angola | 244 | AOA | 9 | no | 14 | ",
  "BJ | Benin | 229 | XOF | 10 | no | 18 | MoMo",
  "BW | Botswana | 267 | BWP | 8 | no | 14 | ",
  "BF | Burkina Faso | 226 | XOF | 8 | no | 18 | Orange Money",
  "BI | Burundi | 257 | BIF | 8 | no | 18 | ",
  "CV | Cabo Verde | 238 | CVE | 7 | no | 15 | ",
  "CM | Cameroon | 237 | XAF | 9 | no | 19.25 | ",
  "CF | Central African Republic | 236 | XAF | 8 | no | 19 | ",
  "TD | Chad | 235 | XAF | 8 | no | 18 | ",
  "KM | Comoros | 269 | KMF | 7 | no | 10 | ",
  "CG | Congo | 242 | XAF | 9 | no | 18 | ",
  "CD | DR Congo | 243 | CDF | 9 | yes | 16 | ",
  "CI | Côte d'Ivoire | 225 | XOF | 10 | no | 18 | ",
  "DJ | Djibouti | 253 | DJF | 8 | no | 10 | ",
  "EG | Egypt | 20 | EGP | 10 | yes | 14 | ",
  "GQ | Equatorial Guinea | 240 | XAF | 9 | no | 15 | ",
  "ER | Eritrea | 291 | ERN | 7 | yes | 0 | ",
  "SZ | Eswatini | 268 | SZL | 8 | no | 15 | MoMo",
  "ET | Ethiopia | 251 | ETB | 9 | yes | 15 | telebirr",
  "GA | Gabon | 241 | XAF | 8 | no | 18 | ",
  "GM | Gambia | 220 | GMD | 7 | no | 15 | ",
  "GH | Ghana | 233 | GHS | 9 | yes | 15 | MoMo",
  "GN | Guinea | 224 | GNF | 9 | no | 18 | Orange Money",
  "GW | Guinea-Bissau | 245 | XOF | 9 | no | 19 | ",
  "KE | Kenya | 254 | KES | 9 | yes | 16 | M-Pesa",
  "LS | Lesotho | 266 | LSL | 8 | no | 15 | M-Pesa",
  "LR | Liberia | 231 | LRD | 9 | yes | 10 | MoMo",
  "LY | Libya | 218 | LYD | 9 | yes | 0 | ",
  "MG | Madagascar | 261 | MGA | 9 | yes | 20 | MVola",
  "MW | Malawi | 265 | MWK | 9 | yes | 16.5 | Airtel Money",
  "ML | Mali | 223 | XOF | 8 | no | 18 | Orange Money",
  "MR | Mauritania | 222 | MRU | 8 | no | 16 | ",
  "MU | Mauritius | 230 | MUR | 8 | no | 15 | ",
  "MA | Morocco | 212 | MAD | 9 | yes | 20 | ",
  "MZ | Mozambique | 258 | MZN | 9 | no | 16 | M-Pesa",
  "NA | Namibia | 264 | NAD | 9 | yes | 15 | ",
  "NE | Niger | 227 | XOF | 8 | no | 19 | ",
  "NG | Nigeria | 234 | NGN | 10 | yes | 7.5 | ",
  "RW | Rwanda | 250 | RWF | 9 | yes | 18 | MoMo",
  "ST | São Tomé and Príncipe | 239 | STN | 7 | no | 15 | ",
  "SN | Senegal | 221 | XOF | 9 | no | 18 | Wave",
  "SC | Seychelles | 248 | SCR | 7 | no | 15 | ",
  "SL | Sierra Leone | 232 | SLE | 8 | yes | 15 | Orange Money",
  "SO | Somalia | 252 | USD | 9 | yes | 0 | EVC Plus",
  "ZA | South Africa | 27 | ZAR | 9 | yes | 15 | ",
  "SS | South Sudan | 211 | SSP | 9 | yes | 18 | ",
  "SD | Sudan | 249 | SDG | 9 | yes | 17 | ",
  "TZ | Tanzania | 255 | TZS | 9 | yes | 18 | M-Pesa",
  "TG | Togo | 228 | XOF | 8 | no | 18 | ",
  "TN | Tunisia | 216 | TND | 8 | no | 19 | ",
  "UG | Uganda | 256 | UGX | 9 | yes | 18 | ",
  "ZM | Zambia | 260 | ZMW | 9 | yes | 16 | ",
  "ZW | Zimbabwe | 263 | USD | 9 | yes | 15 | EcoCash",
];

afterEach(() => {
  resetCountryForTests();
  localStorage.clear();
});

describe("country table", () => {
  it("holds the 54 countries in order, each as listed", () => {
    const rows = countryList.map((c) =>
      [c.code, c.name, c.dial, c.currency, c.nsn, c.trunk ? "yes" : "no", c.vat, c.momo ?? ""].join(" | ").trimEnd(),
    );
    expect(rows).toEqual(TABLE.map((row) => row.trimEnd()));
    expect(new Set(countryList.map((c) => c.code)).size).toBe(54);
  });

  it.each([
    ["KE", true],
    ["ng", false],
    ["GB", false],
    ["", false],
    [undefined, false],
  ])("isCountryCode(%j) is %s", (code, expected) => {
    expect(isCountryCode(code)).toBe(expected);
  });

  it.each([[undefined], [null], [""], ["XX"], ["ke"]])("countryOf(%j) is Kenya", (code) => {
    expect(countryOf(code).code).toBe("KE");
  });

  it.each([
    ["KE", "mpesa_api", true],
    ["KE", "etims", true],
    ["TZ", "mpesa_api", false],
    ["NG", "etims", false],
    ["XX", "etims", true],
    [undefined, "mpesa_api", true],
  ] as const)("inCountryGate(%j, %s) is %s", (code, gate, expected) => {
    expect(inCountryGate(code, gate)).toBe(expected);
  });

  it("draws flags from regional indicators", () => {
    expect(flagEmoji("KE")).toBe("\u{1F1F0}\u{1F1EA}");
    expect(flagEmoji("ZA")).toBe("\u{1F1FF}\u{1F1E6}");
  });

  it("names and sorts countries in the chosen language", () => {
    expect(countryName("CI", "fr")).toBe("Côte d’Ivoire");
    expect(countryName("DE" as string, "en")).toBe("Kenya"); // not in the table: Kenya
    expect(countryName("KE", "sw")).toBe("Kenya");
    const fr = sortedCountries("fr").map((c) => c.code);
    expect(fr).toHaveLength(54);
    expect(fr[0]).toBe("ZA"); // Afrique du Sud
    expect(fr.indexOf("EG")).toBeLessThan(fr.indexOf("ER")); // Égypte before Érythrée, accents ignored
  });
});

describe("guessCountry", () => {
  const zones: [string, string][] = [
    ["Africa/Algiers", "DZ"], ["Africa/Luanda", "AO"], ["Africa/Porto-Novo", "BJ"], ["Africa/Gaborone", "BW"],
    ["Africa/Ouagadougou", "BF"], ["Africa/Bujumbura", "BI"], ["Atlantic/Cape_Verde", "CV"], ["Africa/Douala", "CM"],
    ["Africa/Bangui", "CF"], ["Africa/Ndjamena", "TD"], ["Indian/Comoro", "KM"], ["Africa/Brazzaville", "CG"],
    ["Africa/Kinshasa", "CD"], ["Africa/Lubumbashi", "CD"], ["Africa/Abidjan", "CI"], ["Africa/Djibouti", "DJ"],
    ["Africa/Cairo", "EG"], ["Africa/Malabo", "GQ"], ["Africa/Asmara", "ER"], ["Africa/Mbabane", "SZ"],
    ["Africa/Addis_Ababa", "ET"], ["Africa/Libreville", "GA"], ["Africa/Banjul", "GM"], ["Africa/Accra", "GH"],
    ["Africa/Conakry", "GN"], ["Africa/Bissau", "GW"], ["Africa/Nairobi", "KE"], ["Africa/Maseru", "LS"],
    ["Africa/Monrovia", "LR"], ["Africa/Tripoli", "LY"], ["Indian/Antananarivo", "MG"], ["Africa/Blantyre", "MW"],
    ["Africa/Bamako", "ML"], ["Africa/Nouakchott", "MR"], ["Indian/Mauritius", "MU"], ["Africa/Casablanca", "MA"],
    ["Africa/El_Aaiun", "MA"], ["Africa/Maputo", "MZ"], ["Africa/Windhoek", "NA"], ["Africa/Niamey", "NE"],
    ["Africa/Lagos", "NG"], ["Africa/Kigali", "RW"], ["Africa/Sao_Tome", "ST"], ["Africa/Dakar", "SN"],
    ["Indian/Mahe", "SC"], ["Africa/Freetown", "SL"], ["Africa/Mogadishu", "SO"], ["Africa/Johannesburg", "ZA"],
    ["Africa/Juba", "SS"], ["Africa/Khartoum", "SD"], ["Africa/Dar_es_Salaam", "TZ"], ["Africa/Lome", "TG"],
    ["Africa/Tunis", "TN"], ["Africa/Kampala", "UG"], ["Africa/Lusaka", "ZM"], ["Africa/Harare", "ZW"],
    ["Europe/London", "KE"], ["America/New_York", "KE"], ["toString", "KE"], ["", "KE"],
  ];

  it.each(zones)("%s gives %s", (zone, code) => {
    expect(guessCountry(zone)).toBe(code);
  });

  it("covers every country with some zone", () => {
    expect(new Set(zones.map(([, c]) => c))).toEqual(new Set(countryList.map((c) => c.code)));
  });

  it("reads the device's zone when none is given", () => {
    expect(isCountryCode(guessCountry())).toBe(true);
  });
});

describe("current country", () => {
  it("is the stored code, else Kenya", () => {
    expect(currentCountry().code).toBe("KE");
    localStorage.setItem("pembrix.country", "UG");
    expect(currentCountry().code).toBe("UG");
    localStorage.setItem("pembrix.country", "Uganda");
    expect(currentCountry().code).toBe("KE");
  });

  it("stores what is set, an unknown code as Kenya", () => {
    setCountry("NG");
    expect(localStorage.getItem("pembrix.country")).toBe("NG");
    expect(currentCurrency()).toBe("NGN");
    setCountry("XX");
    expect(localStorage.getItem("pembrix.country")).toBe("KE");
    expect(currentCountry().code).toBe("KE");
  });

  it("keeps the value set on this page when storage refuses it", () => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = () => {
      throw new Error("QuotaExceededError");
    };
    try {
      setCountry("GH");
      expect(currentCountry().code).toBe("GH");
    } finally {
      Storage.prototype.setItem = setItem;
    }
  });

  it("names mobile money after the country's service", () => {
    const t = (key: string) => `<${key}>`;
    setCountry("GH");
    expect(mobileMoneyLabel(t)).toBe("MoMo");
    setCountry("UG");
    expect(mobileMoneyLabel(t)).toBe("<methodMobileMoney>");
  });
});
