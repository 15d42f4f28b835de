// The link of the shop's pages: the target page's code is fetched as soon as the pointer or the
// focus shows intent, and the move is animated by its kind.
import { forwardRef } from "react";
import { Link, useLocation, type LinkProps } from "react-router";
import { viewTransitionType } from "./paths";
import { preloadRoute } from "./page-modules";
import { markTransition, viewTransitionsOn } from "./transitions";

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

export { preloadRoute };
