// The root of every page: the head, the theme, and per kind of path what is shown: a public
// page alone, a site page, the admin console, or the shop application behind its gate.
import { lazy, Suspense, useEffect, useState } from "react";
import { Outlet, ScrollRestoration, useLocation, useMatches } from "react-router";
import { useBusiness } from "../data/live";
import { useLanguage, useLanguageChoice, setActiveIndustry } from "../lib/i18n/store";
import { setCountry } from "../lib/region/current";
import { isMobileShell } from "../native/host";
import { useLocked } from "./gate-slots";
import { applyPageHead, fitViewport, routeHead, syncHeadSet, usePageHeadOverride } from "./head";
import { pathKind, pathLanguage } from "./paths";
import type { RouteHandle } from "./router";
import { Splash, useSplashDone } from "./splash";
import { startTheme } from "./theme";
import { notePlace, viewTransitionsOn, watchHistoryTransitions } from "./transitions";

let gateModule: Promise<typeof import("./AppGate")> | null = null;
/** Starts fetching the app gate's code (application and admin paths do this at start). */
export function preloadAppGate(): Promise<typeof import("./AppGate")> {
  gateModule ??= import("./AppGate");
  return gateModule;
}
const AppGate = lazy(preloadAppGate);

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

function ShopApplication() {
  const choice = useLanguageChoice();
  const business = useBusiness();
  const locked = useLocked();
  const splashDone = useSplashDone();
  const { pathname } = useLocation();
  useEffect(() => {
    if (!business) return;
    setActiveIndustry(business.preset ?? null);
    setCountry(business.settings?.country);
  }, [business]);
  if (choice === undefined) return <Splash />;
  if (choice !== null && (business === undefined || locked === undefined || !splashDone)) return <Splash />;
  return (
    <Suspense fallback={<Splash />}>
      <AppGate language={choice} business={business ?? null} locked={locked ?? false}>
        <div className={viewTransitionsOn() ? "page-frame" : "page-frame page-enter"} key={pathname}>
          <Outlet />
        </div>
      </AppGate>
    </Suspense>
  );
}

function AdminConsole() {
  const choice = useLanguageChoice();
  if (choice === undefined) return <Splash />;
  return <Outlet />;
}

function SitePage() {
  // The prerendered shell holds none of a site page's content: cover it until the page is up.
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);
  const shell = document.documentElement.hasAttribute("data-shell");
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
  else content = <ShopApplication />;
  return (
    <>
      {content}
      <ScrollRestoration />
    </>
  );
}
