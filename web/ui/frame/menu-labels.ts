// The texts a menu search matches an entry by: its label in the person's language, in English
// and in Swahili, each with the business kind's wording. Swahili is fetched when a search opens.
import { useCallback, useEffect, useState } from "react";
import { dictionaryLoaded, loadDictionary } from "../../lib/i18n/dictionaries";
import { useActiveIndustry } from "../../lib/i18n/store";
import { translate } from "../../lib/i18n/translate";
import { useT } from "../../lib/i18n/useT";
import type { MenuEntry } from "./menu";

export function useMenuLabels(): (e: MenuEntry) => string[] {
  const t = useT();
  const industry = useActiveIndustry();
  const [swahili, setSwahili] = useState(() => dictionaryLoaded("sw"));
  useEffect(() => {
    if (swahili) return;
    let live = true;
    loadDictionary("sw").then(
      () => live && setSwahili(true),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [swahili]);
  return useCallback(
    (e: MenuEntry) => [t(e.labelKey), translate("en", e.labelKey, undefined, industry), translate("sw", e.labelKey, undefined, industry)],
    // The Swahili texts change what translate gives once they have arrived.
    [t, industry, swahili],
  );
}
