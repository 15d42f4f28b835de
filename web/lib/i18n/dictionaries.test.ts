import { describe, expect, it } from "vitest";
import { dictionaryAreas, translationDictionaries } from "./dictionaries";
import { languages, type Language } from "./languages";

// French and Portuguese have no entry for the kind-filled sale-notes hint (English and
// Kiswahili hold it as the empty text); every other key exists in all four languages.
const ONLY_EN_SW = new Set(["saleNotesHint"]);
const KEY = /^[a-z][A-Za-z0-9]*(_one)?$/;
const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

function placeholders(text: string): string[] {
  return [...new Set([...text.matchAll(PLACEHOLDER)].map((m) => m[1]))].sort();
}

const areas = [...new Set(dictionaryAreas.map((f) => f.area))].sort();

function areaFile(area: string, language: Language) {
  return dictionaryAreas.find((f) => f.area === area && f.language === language);
}

describe("translation dictionaries", () => {
  it("has areas", () => {
    expect(areas.length).toBeGreaterThan(0);
  });

  describe.each(areas)("area %s", (area) => {
    it("has a file for each of the four languages", () => {
      expect(languages.filter((l) => !areaFile(area, l))).toEqual([]);
    });

    it("holds the same keys in every language", () => {
      const en = Object.keys(areaFile(area, "en")?.entries ?? {}).sort();
      for (const language of languages) {
        const keys = Object.keys(areaFile(area, language)?.entries ?? {}).sort();
        const expected = language === "fr" || language === "pt" ? en.filter((k) => !ONLY_EN_SW.has(k)) : en;
        expect({ language, keys }).toEqual({ language, keys: expected });
      }
    });

    it("uses camelCase keys, plain texts, and the same placeholders in every language", () => {
      const en = areaFile(area, "en")?.entries ?? {};
      for (const language of languages) {
        const entries = areaFile(area, language)?.entries ?? {};
        for (const [key, text] of Object.entries(entries)) {
          expect(key).toMatch(KEY);
          expect(typeof text, `${language} ${key}`).toBe("string");
          // No markup; a menu path's arrow, " > ", is text.
          if (key !== "importPlaceholder") expect(text.replaceAll(" > ", " "), `${language} ${key}`).not.toMatch(/[\n<>]/);
          expect({ key, language, names: placeholders(text) }).toEqual({
            key,
            language,
            names: placeholders(en[key] ?? ""),
          });
        }
      }
    });

    it("pairs every singular twin with its general key", () => {
      const en = areaFile(area, "en")?.entries ?? {};
      const orphans = Object.keys(en).filter((k) => k.endsWith("_one") && !(k.slice(0, -4) in translationDictionaries.en));
      expect(orphans).toEqual([]);
    });
  });

  it("never gives one key two different English texts in two areas", () => {
    const seen = new Map<string, { area: string; text: string }>();
    const clashes: string[] = [];
    for (const file of dictionaryAreas.filter((f) => f.language === "en")) {
      for (const [key, text] of Object.entries(file.entries)) {
        const before = seen.get(key);
        if (before && before.text !== text) clashes.push(`${key}: ${before.area} / ${file.area}`);
        else seen.set(key, { area: file.area, text });
      }
    }
    expect(clashes).toEqual([]);
  });

  it("writes a menu path with one arrow in every language, and these texts as they are quoted", () => {
    const arrows = Object.entries(translationDictionaries).flatMap(([language, entries]) =>
      Object.entries(entries).filter(([, text]) => text.includes("›")).map(([key]) => `${language} ${key}`),
    );
    expect(arrows).toEqual([]);
    const en = translationDictionaries.en;
    expect({
      aiNeedsAccount: en.aiNeedsAccount,
      recExpired: en.recExpired,
      staffAskOwner: en.staffAskOwner,
      staffLinkNoAccount: en.staffLinkNoAccount,
      forgotPassword: en.forgotPassword,
    }).toEqual({
      aiNeedsAccount: "Turn on backup (More > Backup and sync) to use this.",
      recExpired: "This link has expired or was already used. Ask for a new email under More > Backup and sync.",
      staffAskOwner: "Ask the owner to add you under More > Staff and pay and link your account.",
      staffLinkNoAccount: "To link each rep's own login: create an account (More > Account), invite them as helpers, then pick their account here.",
      forgotPassword: "Forgot password",
    });
  });

  it("merges every language to the same key set", () => {
    const en = Object.keys(translationDictionaries.en).sort();
    expect(Object.keys(translationDictionaries.sw).sort()).toEqual(en);
    for (const language of ["fr", "pt"] as const) {
      expect(Object.keys(translationDictionaries[language]).sort()).toEqual(en.filter((k) => !ONLY_EN_SW.has(k)));
    }
  });
});

describe("texts the shop's screens show as written", () => {
  it.each([
    ["partPayment", "Part paid"],
    ["themeSystem", "Like phone"],
    ["signInAgain", "You were signed out. Sign in again to back up and see your team's sales."],
  ])("%s", (key, text) => {
    expect(translationDictionaries.en[key]).toBe(text);
  });
});
