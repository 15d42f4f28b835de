// The link of the shop's pages: the target page's code is fetched as soon as the pointer or the
// focus shows intent, and the move is animated by its kind.
import { forwardRef, type MouseEvent } from "react";
import { createPath, Link, useLocation, useNavigate, useResolvedPath, type LinkProps } from "react-router";
import { viewTransitionType } from "./paths";
import { preloadRoute } from "./page-modules";
import { markTransition, viewTransitionsOn } from "./transitions";

/** A plain left click meant for this window, which the link itself handles. */
function ownClick(e: MouseEvent<HTMLAnchorElement>, target: string | undefined): boolean {
  return e.button === 0 && !e.metaKey && !e.altKey && !e.ctrlKey && !e.shiftKey && (!target || target === "_self");
}

export const AppLink = forwardRef<HTMLAnchorElement, LinkProps & { to: string }>(function AppLink({ to, onPointerEnter, onFocus, onClick, ...rest }, ref) {
  const location = useLocation();
  const navigate = useNavigate();
  const resolved = useResolvedPath(to, { relative: rest.relative });
  const type = viewTransitionType(location.pathname, to.split(/[?#]/, 1)[0]);
  const animated = type !== "none" && viewTransitionsOn();
  return (
    <Link
      ref={ref}
      to={to}
      viewTransition={animated}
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
        if (e.defaultPrevented) return;
        markTransition(type);
        if (!animated || rest.reloadDocument || !ownClick(e, rest.target)) return;
        // An animated move draws the new page inside the transition's own callback, in one
        // pass: left to the link, the router draws the old page twice more and the new one in
        // slices before the transition starts, which on a long list took most of the move.
        e.preventDefault();
        void navigate(to, {
          replace: rest.replace ?? createPath(location) === createPath(resolved),
          state: rest.state,
          preventScrollReset: rest.preventScrollReset,
          relative: rest.relative,
          viewTransition: true,
          flushSync: true,
        });
      }}
      {...rest}
    />
  );
});

export { preloadRoute };
