// The link of the shop's pages: the target page's code is fetched as soon as the pointer or the
// focus shows intent, and the move is animated by its kind.
import { forwardRef } from "react";
import { Link, matchRoutes, useLocation, type LinkProps } from "react-router";
import { viewTransitionType } from "./paths";
import { pageLoader } from "./router";
import { routerPattern, routeTable } from "./route-table";
import { markTransition, viewTransitionsOn } from "./transitions";

const patterns = routeTable.map((entry) => ({ path: routerPattern(entry.path), entry }));
const preloaded = new Set<string>();

/** Fetches the code of the page a path opens, once. */
export function preloadRoute(to: string): void {
  const path = to.split(/[?#]/, 1)[0];
  const found = matchRoutes(patterns, path)?.at(-1)?.route.entry;
  if (!found || preloaded.has(found.path)) return;
  preloaded.add(found.path);
  void pageLoader(found)().catch(() => preloaded.delete(found.path));
}

export const AppLink = forwardRef<HTMLAnchorElement, LinkProps & { to: string }>(function AppLink({ to, onPointerEnter, onFocus, onClick, ...rest }, ref) {
  const { pathname } = useLocation();
  const type = viewTransitionType(pathname, to.split(/[?#]/, 1)[0]);
  return (
    <Link
      ref={ref}
      to={to}
      viewTransition={type !== "none" && viewTransitionsOn()}
      onPointerEnter={(e) => {
        preloadRoute(to);
        onPointerEnter?.(e);
      }}
      onFocus={(e) => {
        preloadRoute(to);
        onFocus?.(e);
      }}
      onClick={(e) => {
        onClick?.(e);
        if (!e.defaultPrevented) markTransition(type);
      }}
      {...rest}
    />
  );
});
