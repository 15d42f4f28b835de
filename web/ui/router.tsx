// The router built from the route table: lazy page modules, guards and search checks run
// before a page loads, unknown paths and failures end on their own pages.
import { createBrowserRouter, redirect, replace, useLoaderData, type RouteObject } from "react-router";
import { isInstalledApp } from "../native/host";
import { setAppRouter } from "./app-router";
import { NotFoundPage, RootErrorPage } from "./error-pages";
import { pageLoader } from "./page-modules";
import { RootLayout } from "./RootLayout";
import { parseSearch, routerPattern, routeTable, type RouteEntry } from "./route-table";

export interface RouteHandle {
  entry: RouteEntry;
}

function RouteFallback() {
  return null;
}

function routeObject(entry: RouteEntry, children?: RouteObject[]): RouteObject {
  const load = pageLoader(entry);
  const base: RouteObject = {
    id: entry.path,
    handle: { entry } satisfies RouteHandle,
    HydrateFallback: RouteFallback,
    lazy: async () => ({ Component: await load() }),
  };
  // Only a page with a guard or search checks gets a loader. A move to a page without one
  // completes within the click, and an animated move then draws the new page in one pass
  // inside the view transition's callback; with a loader, however small, the router finishes
  // the move in later tasks and draws the old page again meanwhile (the router's moves are not
  // transitions, main.tsx: else the new page was drawn in slices too).
  if (entry.guard || entry.search)
    base.loader = ({ request }: { request: Request }) => {
      const to = entry.guard?.({ installedApp: isInstalledApp() });
      if (to) throw to.replace ? replace(to.to) : redirect(to.to);
      return { search: parseSearch(entry, new URL(request.url).searchParams) };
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
  const router = createBrowserRouter(buildRoutes());
  setAppRouter(router);
  return router;
}

/** The current page's search parameters, typed and checked by its route. */
export function useRouteSearch<T = Record<string, unknown>>(): T {
  const data = useLoaderData() as { search?: T } | undefined;
  return (data?.search ?? {}) as T;
}
