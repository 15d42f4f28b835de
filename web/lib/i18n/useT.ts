import { useCallback } from "react";
import { translate, type TranslateVars } from "./translate";
import { useActiveIndustry, useLanguage } from "./store";

export type T = (key: string, vars?: TranslateVars) => string;

/** `translate` bound to the chosen language and the active business kind. */
export function useT(): T {
  const language = useLanguage();
  const industry = useActiveIndustry();
  return useCallback((key: string, vars?: TranslateVars) => translate(language, key, vars, industry), [language, industry]);
}
