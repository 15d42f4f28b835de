// Screens' view of the help library: loaded once per set of categories, filtered for the viewer.
import { useEffect, useMemo, useState } from "react";
import { matchPath } from "react-router";
import { useBusiness, useRole } from "../../data/live";
import { useRemoteConfig } from "../../data/remote-config";
import { routerPattern } from "../../ui/route-table";
import { entryVisible, loadTutorialLibrary, searchDoc, type HelpViewer, type Tutorial, type TutorialLibrary } from "./library";
import { buildSearchIndex, type SearchIndex } from "./search";
import { entryBySlug, routeTutorials } from "./tutorials";
import type { HelpCategory } from "./types";

export function useTutorialLibrary(categories?: readonly HelpCategory[]): TutorialLibrary | undefined {
  const key = categories ? [...new Set(categories)].sort().join(",") : "*";
  const [loaded, setLoaded] = useState<{ key: string; library: TutorialLibrary }>();
  useEffect(() => {
    let live = true;
    loadTutorialLibrary(key === "*" ? undefined : (key.split(",").filter(Boolean) as HelpCategory[])).then(
      (library) => live && setLoaded({ key, library }),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [key]);
  return loaded?.key === key ? loaded.library : undefined;
}

/** Who is reading, once role, business and configuration are known. */
export function useHelpViewer(): HelpViewer | undefined {
  const role = useRole();
  const business = useBusiness();
  const config = useRemoteConfig();
  return useMemo(() => (role === undefined || business === undefined || config === undefined ? undefined : { role, business, features: config?.features ?? {} }), [role, business, config]);
}

export function useVisibleTutorials(library: TutorialLibrary | undefined, viewer: HelpViewer | undefined): { visible: Tutorial[]; index: SearchIndex } | undefined {
  const industry = viewer?.business?.preset ?? null;
  return useMemo(() => {
    if (!library || !viewer) return undefined;
    const visible = library.tutorials().filter((t) => entryVisible(t.entry, viewer));
    return { visible, index: buildSearchIndex(visible.map((t) => searchDoc(t, industry))) };
  }, [library, viewer, industry]);
}

/** The screen a path belongs to; a fixed segment wins over a parameter. */
export function routeOfPath(pathname: string): string | undefined {
  const keys = Object.keys(routeTutorials).sort((a, b) => Number(a.includes("$")) - Number(b.includes("$")));
  return keys.find((k) => matchPath({ path: routerPattern(k), end: true }, pathname));
}

/** The first tutorial of this screen that the viewer may see. */
export function useRouteTutorial(pathname: string): string | undefined {
  const route = routeOfPath(pathname);
  const slugs = route ? routeTutorials[route] : [];
  const categories = [...new Set(slugs.map((s) => entryBySlug.get(s)?.category).filter((c): c is HelpCategory => !!c))];
  const library = useTutorialLibrary(categories);
  const viewer = useHelpViewer();
  if (!library || !viewer || categories.length === 0) return undefined;
  return slugs.find((s) => {
    const t = library.tutorial(s);
    return t && entryVisible(t.entry, viewer);
  });
}
