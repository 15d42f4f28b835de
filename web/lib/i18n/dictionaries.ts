import { languages, type Language } from "./languages";

export type Dictionary = Record<string, string>;

/**
 * Every `dict/<area>.<lang>.json` is merged into its language's map, so a module adds its
 * texts by adding its area's four files; nothing here names the areas.
 */
const areaFiles = import.meta.glob<{ default: Dictionary }>("./dict/*.json", { eager: true });

export interface AreaFile {
  area: string;
  language: Language;
  entries: Dictionary;
}

export const dictionaryAreas: AreaFile[] = Object.keys(areaFiles)
  .sort()
  .flatMap((file) => {
    const match = /\/([A-Za-z0-9_-]+)\.(en|sw|fr|pt)\.json$/.exec(file);
    if (!match) return [];
    return [{ area: match[1], language: match[2] as Language, entries: areaFiles[file].default }];
  });

function merge(language: Language): Dictionary {
  const out: Dictionary = {};
  for (const file of dictionaryAreas) if (file.language === language) Object.assign(out, file.entries);
  return out;
}

export const translationDictionaries: Record<Language, Dictionary> = Object.fromEntries(
  languages.map((language) => [language, merge(language)]),
) as Record<Language, Dictionary>;
