export { translate, type TranslateVars } from "./translate";
export { useT, type T } from "./useT";
export { languages, languageNames, isLanguage, dateLocale, contentLanguage, type Language } from "./languages";
export { translationDictionaries, loadDictionary, dictionaryLoaded, type Dictionary } from "./dictionaries";
export { industryOverride } from "./overrides/industry";
export { regionOverride } from "./overrides/region";
export {
  getStoredLanguage,
  languageReady,
  setLanguage,
  useLanguage,
  useLanguageChoice,
  setActiveIndustry,
  getActiveIndustry,
  useActiveIndustry,
  connectViewLanguage,
  type ViewLanguageSource,
} from "./store";
export { formatDate, formatDateTime, formatTimeWith } from "./format";
export { LanguagePicker, type LanguagePickerProps } from "./LanguagePicker";
export { LanguageScreen } from "./LanguageScreen";
