// The page's router, for the start functions that follow its routes (the usage reports) and the
// frames that must know when a page failed. It is kept here, below the router, so they need not
// import the router's pages.
import { useSyncExternalStore } from "react";
import type { UsageRouter } from "../data/usage/start";

/** What the frames read of the router besides what the usage reports read. */
export interface AppRouter extends UsageRouter {
  state: UsageRouter["state"] & { errors: Record<string, unknown> | null };
}

let router: AppRouter | null = null;

export function setAppRouter(r: AppRouter): void {
  router = r;
}

export function appRouter(): UsageRouter | null {
  return router;
}

const subscribe = (listener: () => void) => (router ? router.subscribe(() => listener()) : () => {});

/**
 * Whether the current page failed to load or draw (a search parameter of the wrong type, its
 * code): the error page then stands where the page would, also where a frame draws something
 * of its own for the path (the desk's tables).
 */
export function useRouteFailed(): boolean {
  return useSyncExternalStore(subscribe, () => !!router?.state.errors, () => false);
}
