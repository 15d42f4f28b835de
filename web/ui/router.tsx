// The router built from the route table: lazy page modules, guards and search checks run
// before a page loads, unknown paths and failures end on their own pages.
import type { ComponentType } from "react";
import { createBrowserRouter, redirect, replace, useLoaderData, type RouteObject } from "react-router";
import { isInstalledApp } from "../native/host";
import { NotFoundPage, RootErrorPage } from "./error-pages";
import { PlaceholderLayout, PlaceholderPage } from "./PlaceholderPage";
import { RootLayout } from "./RootLayout";
import { parseSearch, routerPattern, routeTable, type RouteEntry } from "./route-table";

type PageModule = { default?: ComponentType; Component?: ComponentType };

// A page module is web/routes/<route name>.tsx; a route whose module is not there yet shows
// its title only.
const pageModules = import.meta.glob<PageModule>(["../routes/*.tsx", "!../routes/*.test.tsx"]);

export interface RouteHandle {
  entry: RouteEntry;
}

function RouteFallback() {
  return null;
}

export function pageLoader(entry: RouteEntry): () => Promise<ComponentType> {
  return async () => {
    const load = pageModules[`../routes/${entry.module}.tsx`];
    if (!load) return entry.layout ? PlaceholderLayout : PlaceholderPage;
    const mod = await load();
    const Page = mod.default ?? mod.Component;
    if (!Page) throw new Error(`The page module ${entry.module} has no page`);
    return Page;
  };
}

function routeObject(entry: RouteEntry, children?: RouteObject[]): RouteObject {
  const load = pageLoader(entry);
  const base = {
    id: entry.path,
    handle: { entry } satisfies RouteHandle,
    HydrateFallback: RouteFallback,
    loader: ({ request }: { request: Request }) => {
      const to = entry.guard?.({ installedApp: isInstalledApp() });
      if (to) throw to.replace ? replace(to.to) : redirect(to.to);
      return { search: parseSearch(entry, new URL(request.url).searchParams) };
    },
    lazy: async () => ({ Component: await load() }),
  };
  const pattern = routerPattern(entry.path);
  if (children) return { ...base, path: pattern, children };
  return { ...base, path: pattern };
}

/** The route objects: the admin console's pages inside its shell, every other page flat. */
export function buildRoutes(table: RouteEntry[] = routeTable): RouteObject[] {
  const layouts = table.filter((e) => e.layout);
  const inLayout = (e: RouteEntry) => layouts.find((l) => l !== e && e.path.startsWith(`${l.path}/`));
  const top = table.filter((e) => !inLayout(e));
  const pages = top.map((entry) => {
    if (!entry.layout) return routeObject(entry);
    const children = table
      .filter((e) => inLayout(e) === entry)
      .map((child) => {
        const obj = routeObject(child);
        // The folder's own page is the layout's index.
        if (child.path === `${entry.path}/`) return { ...obj, path: undefined, index: true } as RouteObject;
        return obj;
      });
    return routeObject(entry, children);
  });
  return [
    {
      id: "root",
      element: <RootLayout />,
      errorElement: <RootErrorPage />,
      children: [{ errorElement: <RootErrorPage />, children: [...pages, { path: "*", element: <NotFoundPage /> }] }],
    },
  ];
}

export function createAppRouter() {
  return createBrowserRouter(buildRoutes());
}

/** The current page's search parameters, typed and checked by its route. */
export function useRouteSearch<T = Record<string, unknown>>(): T {
  const data = useLoaderData() as { search?: T } | undefined;
  return (data?.search ?? {}) as T;
}
