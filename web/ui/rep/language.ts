// The portal's language: Kiswahili when the app's stored choice is Kiswahili, English for any
// other choice; with no choice yet, the browser's language decides.
import { useCallback } from "react";
import { setLanguage, useLanguageChoice } from "../../lib/i18n/store";
import { repText, type RepLanguage, type RepT } from "./copy";

function browserLanguage(): RepLanguage {
  const lang = typeof navigator === "undefined" ? "" : (navigator.language ?? "");
  return lang.toLowerCase().startsWith("sw") ? "sw" : "en";
}

export function useRepLanguage(): { lang: RepLanguage; t: RepT; choose: (lang: RepLanguage) => void } {
  const choice = useLanguageChoice();
  const lang: RepLanguage = choice ? (choice === "sw" ? "sw" : "en") : browserLanguage();
  const t = useCallback<RepT>((key, vars) => repText(lang, key, vars), [lang]);
  return { lang, t, choose: setLanguage };
}
