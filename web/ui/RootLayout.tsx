// The root of every page: the head, the theme, and per kind of path what is shown: a public
// page alone, a site page, the admin console, or the shop application behind its gate.
import { lazy, Suspense, useEffect, useState } from "react";
import { Outlet, ScrollRestoration, useLocation, useMatches } from "react-router";
import { useLanguage, useLanguageChoice } from "../lib/i18n/store";
import { isMobileShell } from "../native/host";
import { applyPageHead, fitViewport, routeHead, syncHeadSet, usePageHeadOverride } from "./head";
import { pathKind, pathLanguage } from "./paths";
import type { RouteHandle } from "./router";
import { Splash } from "./splash";
import { startTheme } from "./theme";
import { guardViewTransitions, notePlace, watchHistoryTransitions } from "./transitions";

let gateModule: Promise<typeof import("./ShopApplication")> | null = null;
/** Starts fetching the app gate's code (application and admin paths do this at start). */
export function preloadAppGate(): Promise<typeof import("./ShopApplication")> {
  gateModule ??= import("./ShopApplication");
  return gateModule;
}
const ShopApplication = lazy(preloadAppGate);

function usePageHeadOfRoute(): void {
  const language = useLanguage();
  const matches = useMatches();
  const own = usePageHeadOverride();
  const entry = [...matches].reverse().find((m) => (m.handle as RouteHandle | undefined)?.entry?.head)?.handle as RouteHandle | undefined;
  const head = routeHead(entry?.entry.head, language);
  const title = own?.title ?? head.title;
  const description = own?.description ?? head.description;
  const robots = own?.robots ?? head.robots;
  useEffect(() => applyPageHead({ title, description, robots }), [title, description, robots]);
}

function AdminConsole() {
  const choice = useLanguageChoice();
  if (choice === undefined) return <Splash />;
  return <Outlet />;
}

function SitePage() {
  // The bare shell holds none of a site page's content: cover it until the page is up. A page
  // drawn at build time has no such mark and is hydrated as it stands.
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);
  const shell = typeof document !== "undefined" && document.documentElement.hasAttribute("data-shell");
  return (
    <>
      <Outlet />
      {shell && !mounted ? <Splash /> : null}
    </>
  );
}

export function RootLayout() {
  const { pathname } = useLocation();
  const kind = pathKind(pathname);
  const language = useLanguage();
  const admin = kind === "admin";

  useEffect(() => {
    startTheme();
    fitViewport(isMobileShell());
    guardViewTransitions();
    watchHistoryTransitions();
  }, []);
  useEffect(() => syncHeadSet(admin), [admin]);
  useEffect(() => notePlace(), [pathname]);
  useEffect(() => {
    if (kind === "admin") return;
    document.documentElement.lang = kind === "landing" || kind === "site" ? pathLanguage(pathname) : language;
  }, [kind, pathname, language]);
  usePageHeadOfRoute();

  let content;
  if (kind === "public") content = <Outlet />;
  else if (kind === "landing" || kind === "site") content = <SitePage />;
  else if (kind === "admin") content = <AdminConsole />;
  else
    content = (
      <Suspense fallback={<Splash />}>
        <ShopApplication />
      </Suspense>
    );
  return (
    <>
      {content}
      <ScrollRestoration />
    </>
  );
}
