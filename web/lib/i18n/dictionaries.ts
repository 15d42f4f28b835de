import { languages, type Language } from "./languages";

export type Dictionary = Record<string, string>;

/**
 * Every `dict/<area>.<lang>.json` is merged into its language's map, so a module adds its
 * texts by adding its area's four files; nothing here names the areas. English comes with the
 * code, as the fall-back of every lookup; each other language is a chunk of its own, loaded
 * when it is chosen (`loadDictionary`), and reads as English until then.
 */
const englishFiles = import.meta.glob<{ default: Dictionary }>("./dict/*.en.json", { eager: true });

type AreaModules = Record<string, { default: Dictionary }>;

const loaders: Record<Exclude<Language, "en">, () => Promise<{ default: AreaModules }>> = {
  sw: () => import("./dict-sw"),
  fr: () => import("./dict-fr"),
  pt: () => import("./dict-pt"),
};

export interface AreaFile {
  area: string;
  language: Language;
  entries: Dictionary;
}

/** The area files of the languages loaded so far. */
export const dictionaryAreas: AreaFile[] = [];

export const translationDictionaries: Record<Language, Dictionary> = Object.fromEntries(languages.map((l) => [l, {}])) as Record<Language, Dictionary>;

function addAreas(files: AreaModules): void {
  const added: AreaFile[] = [];
  for (const file of Object.keys(files).sort()) {
    const match = /\/([A-Za-z0-9_-]+)\.(en|sw|fr|pt)\.json$/.exec(file);
    if (match) added.push({ area: match[1], language: match[2] as Language, entries: files[file].default });
  }
  for (const file of added) Object.assign(translationDictionaries[file.language], file.entries);
  dictionaryAreas.push(...added);
  dictionaryAreas.sort((a, b) => (a.area < b.area ? -1 : a.area > b.area ? 1 : languages.indexOf(a.language) - languages.indexOf(b.language)));
}

addAreas(englishFiles);

const loaded = new Set<Language>(["en"]);
const loading = new Map<Language, Promise<void>>();

export function dictionaryLoaded(language: Language): boolean {
  return loaded.has(language);
}

/** Loads a language's texts once; a failed load leaves it reading as English and may be tried again. */
export function loadDictionary(language: Language): Promise<void> {
  if (loaded.has(language) || !(language in loaders)) return Promise.resolve();
  let p = loading.get(language);
  if (!p) {
    p = loaders[language as Exclude<Language, "en">]().then(
      (mod) => {
        if (!loaded.has(language)) addAreas(mod.default);
        loaded.add(language);
      },
      (error) => {
        loading.delete(language);
        throw error;
      },
    );
    loading.set(language, p);
  }
  return p;
}
