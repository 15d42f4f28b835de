// The four languages themselves are a plain table of the floor (web/data/basics/languages.ts);
// their names, date locales and the languages of written content are here.
import { isLanguage, type Language } from "../../data/basics/languages";

export { isLanguage, languages, type Language } from "../../data/basics/languages";

/** Each language's own name, as the picker shows it. */
export const languageNames: Record<Language, string> = {
  en: "English",
  sw: "Kiswahili",
  fr: "Français",
  pt: "Português",
};

const dateLocales: Record<Language, string> = { en: "en-KE", sw: "sw-KE", fr: "fr", pt: "pt" };

// Help content, guides and the public receipt page exist only in English and Kiswahili.
const contentLanguages: Record<Language, "en" | "sw"> = { en: "en", sw: "sw", fr: "en", pt: "en" };

export function dateLocale(language: Language | string | null | undefined): string {
  return dateLocales[isLanguage(language) ? language : "en"];
}

export function contentLanguage(language: Language | string | null | undefined): "en" | "sw" {
  return contentLanguages[isLanguage(language) ? language : "en"];
}
