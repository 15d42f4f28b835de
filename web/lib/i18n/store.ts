import { useSyncExternalStore } from "react";
import { dictionaryLoaded, loadDictionary } from "./dictionaries";
import { isLanguage, type Language } from "./languages";
import { readStored, writeStored } from "./storage";
import { followBusinessKind } from "../../data/basics/current-kind";
import { isIndustryId } from "../industries/presets";

const LANGUAGE_KEY = "pembrix.language";
const INDUSTRY_KEY = "pembrix.industry";

/**
 * While an admin looks at a viewing copy of a shop, the language belongs to that copy's
 * session and the device's own choice must stay untouched. The viewing-copy module connects
 * itself here while a session is open.
 */
export interface ViewLanguageSource {
  language(): Language | null;
  setLanguage(language: Language): void;
}

let viewSource: ViewLanguageSource | null = null;

// Values chosen on this page; `undefined` means "nothing chosen here, read storage".
let languageInMemory: Language | undefined;
let industryInMemory: string | null | undefined;

const languageListeners = new Set<() => void>();
const industryListeners = new Set<() => void>();

function notify(listeners: Set<() => void>): void {
  for (const listener of [...listeners]) listener();
}

// What the screens show: a language is shown once its texts are there, so that the document's
// language and every screen switch together and none shows it half in English. Until then the
// screens keep what they showed (English at a start that did not wait on `languageReady`).
let shownLanguage: Language | null = null;
let shownChoice: Language | null | undefined;

function show(language: Language | null, setDocument: boolean): void {
  if (language && setDocument) setDocumentLanguage(language);
  shownChoice = language;
  if (language) shownLanguage = language;
  notify(languageListeners);
}

/** A later choice made while the texts were loading wins. */
function showLanguage(setDocument: boolean): void {
  const language = getStoredLanguage();
  if (!language || dictionaryLoaded(language)) show(language, setDocument);
  else void loadDictionary(language).then(
    () => getStoredLanguage() === language && show(language, setDocument),
    () => getStoredLanguage() === language && show(language, setDocument),
  );
}

function choiceShown(): Language | null {
  const stored = getStoredLanguage();
  if (!stored || dictionaryLoaded(stored)) return stored;
  return shownChoice === undefined ? stored : shownChoice;
}

function languageShown(): Language | null {
  const stored = getStoredLanguage();
  return stored && dictionaryLoaded(stored) ? stored : shownLanguage;
}

/** Loads the texts of the language chosen on this device; the page waits on it before it draws. */
export function languageReady(): Promise<void> {
  const language = getStoredLanguage();
  return language ? loadDictionary(language).catch(() => {}) : Promise.resolve();
}

export function connectViewLanguage(source: ViewLanguageSource | null): void {
  viewSource = source;
  // What this page showed so far was the device's own language, read before the copy's session
  // was known; a copy that has none of its own yet is shown in English until one is picked.
  shownLanguage = null;
  shownChoice = undefined;
  showLanguage(false);
  notify(industryListeners);
}

/** The viewing copy's language, else the device's valid stored choice, else null. */
export function getStoredLanguage(): Language | null {
  if (viewSource) {
    const viewed = viewSource.language();
    return isLanguage(viewed) ? viewed : null;
  }
  if (languageInMemory !== undefined) return languageInMemory;
  const stored = readStored(LANGUAGE_KEY);
  return isLanguage(stored) ? stored : null;
}

function setDocumentLanguage(language: Language): void {
  if (typeof document !== "undefined") document.documentElement.lang = language;
}

export function setLanguage(language: Language): void {
  if (!isLanguage(language)) return;
  if (viewSource) {
    viewSource.setLanguage(language);
  } else {
    languageInMemory = language;
    writeStored(LANGUAGE_KEY, language);
  }
  showLanguage(true);
}

function subscribeLanguage(listener: () => void): () => void {
  languageListeners.add(listener);
  return () => languageListeners.delete(listener);
}

/** `undefined` while rendering without a document, so "not decided yet" differs from "none". */
const NOT_DECIDED = undefined;

/** The chosen language, or null before the first choice. */
export function useLanguageChoice(): Language | null | undefined {
  return useSyncExternalStore(subscribeLanguage, choiceShown, () => NOT_DECIDED);
}

export function useLanguage(): Language {
  return useSyncExternalStore(subscribeLanguage, languageShown, () => null) ?? "en";
}

// ---- active business kind ----

let viewIndustry: string | null = null;

export function getActiveIndustry(): string | null {
  if (viewSource) return viewIndustry;
  if (industryInMemory !== undefined) return industryInMemory;
  const stored = readStored(INDUSTRY_KEY);
  return isIndustryId(stored) ? stored : null;
}

/** An id that is not one of the kinds counts as none. */
export function setActiveIndustry(id: string | null | undefined): void {
  const next = isIndustryId(id) ? id : null;
  if (next === getActiveIndustry()) return;
  if (viewSource) {
    viewIndustry = next;
  } else {
    industryInMemory = next;
    writeStored(INDUSTRY_KEY, next);
  }
  notify(industryListeners);
}

// The kind follows the business as it is set up or changed on this page.
followBusinessKind(setActiveIndustry);

function subscribeIndustry(listener: () => void): () => void {
  industryListeners.add(listener);
  return () => industryListeners.delete(listener);
}

export function useActiveIndustry(): string | null {
  return useSyncExternalStore(subscribeIndustry, getActiveIndustry, () => null);
}

/** Forgets everything chosen on this page; for tests only. */
export function resetLanguageStateForTests(): void {
  viewSource = null;
  viewIndustry = null;
  languageInMemory = undefined;
  industryInMemory = undefined;
  shownLanguage = null;
  shownChoice = undefined;
}

// A page that draws before waiting on `languageReady` still comes to its language's texts.
shownChoice = getStoredLanguage();
if (typeof document !== "undefined") showLanguage(false);
