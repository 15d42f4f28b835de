// The code of each page, fetched when the page opens or earlier when a link or the frame asks.
// It sits below the router and the kit, so that links can preload without importing the router.
import type { ComponentType } from "react";
import { matchRoutes } from "react-router";
import { routerPattern, routeTable, type RouteEntry } from "./route-table";

type PageModule = { default?: ComponentType; Component?: ComponentType };

// A page module is web/routes/<route name>.tsx; a route whose module is not there yet shows
// its title only.
const pageModules = import.meta.glob<PageModule>(["../routes/*.tsx", "!../routes/*.test.tsx"]);

export function pageLoader(entry: RouteEntry): () => Promise<ComponentType> {
  return async () => {
    const load = pageModules[`../routes/${entry.module}.tsx`];
    if (!load) {
      const placeholder = await import("./PlaceholderPage");
      return entry.layout ? placeholder.PlaceholderLayout : placeholder.PlaceholderPage;
    }
    const mod = await load();
    const Page = mod.default ?? mod.Component;
    if (!Page) throw new Error(`The page module ${entry.module} has no page`);
    return Page;
  };
}

const patterns = routeTable.map((entry) => ({ path: routerPattern(entry.path), entry }));
const preloaded = new Set<string>();
// matchRoutes ranks the whole table again on every call; the frame asks for the same main
// pages after every move, so the answers are kept (a few hundred paths at most).
const matched = new Map<string, RouteEntry | undefined>();

function entryOf(path: string): RouteEntry | undefined {
  if (matched.has(path)) return matched.get(path);
  if (matched.size >= 300) matched.clear();
  const found = matchRoutes(patterns, path)?.at(-1)?.route.entry;
  matched.set(path, found);
  return found;
}

/** Fetches the code of the page a path opens, once. */
export function preloadRoute(to: string): void {
  const path = to.split(/[?#]/, 1)[0];
  const found = entryOf(path);
  if (!found || preloaded.has(found.path)) return;
  preloaded.add(found.path);
  void pageLoader(found)().catch(() => preloaded.delete(found.path));
}
