// The page's router, for the start functions that follow its routes (the usage reports). It is
// kept here, below the router, so they need not import the router's pages.
import type { UsageRouter } from "../data/usage/start";

let router: UsageRouter | null = null;

export function setAppRouter(r: UsageRouter): void {
  router = r;
}

export function appRouter(): UsageRouter | null {
  return router;
}
