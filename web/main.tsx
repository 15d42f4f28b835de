import { StrictMode, useEffect } from "react";
import { createRoot, hydrateRoot } from "react-dom/client";
import { matchRoutes } from "react-router";
import { RouterProvider } from "react-router/dom";
import { loadDictionary } from "./lib/i18n/dictionaries";
import { languageReady } from "./lib/i18n/store";
import { pathClass, prepareRoot, startRoot } from "./native/start";
import { landingLanguage } from "./ui/paths";
import { preloadDeskFrame } from "./ui/frame/desk-code";
import { preloadAppGate } from "./ui/RootLayout";
import { ToastArea } from "./ui/kit/toast-area";
import { createAppRouter } from "./ui/router";
import { routerPattern, routeTable } from "./ui/route-table";
import { keepEarlyTyping } from "./site/prerender/early-typing";
import { useBootSplashHandedOver } from "./ui/splash";
import { isDark, useTheme } from "./ui/theme";
import "./styles/app.css";
import "./styles/toasts.css";

const startPath = window.location.pathname;
prepareRoot(startPath);
// Application and admin pages need the gate's code at once; site pages fetch it when needed.
if (pathClass(startPath) !== "site") void preloadAppGate();
if (pathClass(startPath) === "app") {
  preloadDeskFrame();
  void import("./lib/figures").then((figures) => figures.readAtPageStart()).catch(() => undefined);
}

const router = createAppRouter();

function Root({ onHydrated }: { onHydrated?: () => void }) {
  useEffect(() => startRoot(startPath), []);
  // The last effect of the first drawing: the whole page is in place by then.
  useEffect(() => onHydrated?.(), [onHydrated]);
  useBootSplashHandedOver();
  const dark = isDark(useTheme());
  return (
    <>
      {/* A move draws its new page in one go rather than as an interruptible transition. A move
          that ends after the click (to a page with a loader, or whose code the router has not
          taken yet, as with the till on the first F2 of a start) was drawn as a transition in
          slices between other tasks, and started again whenever the page being left took in
          more of its data: on a big shop's start that held the till 100-250 ms after F2. */}
      <RouterProvider router={router} useTransitions={false} />
      <ToastArea theme={dark ? "dark" : "light"} />
    </>
  );
}

// A site page drawn at build time is hydrated once its route is ready; served for any other
// path, the drawing goes and the page is drawn afresh. The drawing is of the page without search
// parameters, so one whose route reads a parameter present here (the blog in one language) is
// drawn afresh too: hydrating keeps the drawing's attributes, such as which language is current.
const container = document.getElementById("root")!;
const here = startPath.replace(/\/+$/, "") || "/";
const drawnFor = drawingOf(container.getAttribute("data-prerendered"));
function drawingOf(path: string | null): string | null {
  if (path !== here) return path;
  const entry = matchRoutes(routeTable.map((e) => ({ path: routerPattern(e.path), entry: e })), here)?.at(-1)?.route.entry;
  const params = new URLSearchParams(window.location.search);
  return Object.keys(entry?.search?.shape ?? {}).some((key) => params.has(key)) ? `${path}${window.location.search}` : path;
}
if (drawnFor !== null && drawnFor !== here) {
  container.replaceChildren();
  container.removeAttribute("data-prerendered");
}
// Once hydrated, what the visitor typed meanwhile is the page's own, and the drawing's mark goes:
// a tap before then met a button without its code, and tests wait for the mark to go.
function takeOverDrawing(root: HTMLElement): void {
  keepEarlyTyping(root);
  root.removeAttribute("data-prerendered");
}
const routerReady = new Promise<void>((resolve) => {
  if (router.state.initialized) return resolve();
  const stop = router.subscribe((state) => {
    if (!state.initialized) return;
    stop();
    resolve();
  });
});
const pageLanguage = landingLanguage(startPath);

// The chosen language's texts come in a chunk of their own; the first drawing waits for them
// rather than flash English. A landing page draws in its own language whatever was chosen.
void Promise.all([languageReady(), pageLanguage ? loadDictionary(pageLanguage).catch(() => {}) : null]).then(async () => {
  if (drawnFor === here) {
    await routerReady;
    // A help page was drawn with its tutorial: its first drawing here must hold it too.
    if (/^\/help(\/|$)/.test(here)) await import("./site/help/HelpPages").then((m) => m.prepareHelpPage(here)).catch(() => undefined);
    hydrateRoot(
      container,
      <StrictMode>
        <Root onHydrated={() => takeOverDrawing(container)} />
      </StrictMode>,
    );
  } else
    createRoot(container).render(
      <StrictMode>
        <Root />
      </StrictMode>,
    );
});
