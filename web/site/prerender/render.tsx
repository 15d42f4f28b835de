// The site pages drawn at build time, so that a visitor sees the page before any script has run
// and a crawler that runs none reads each page's own head and text; the browser then hydrates
// the same tree. The tree is the one main.tsx renders, with a static router in place of the
// browser's.
import { StrictMode } from "react";
import { renderToString } from "react-dom/server";
import { createStaticHandler, createStaticRouter, StaticRouterProvider } from "react-router";
import { tutorialIndex } from "../../lib/help/tutorials";
import { loadDictionary } from "../../lib/i18n/dictionaries";
import { pathLanguage } from "../../ui/paths";
import { routeTable } from "../../ui/route-table";
import { ToastArea } from "../../ui/kit/toast-area";
import { buildRoutes, type RouteHandle } from "../../ui/router";
import { comparisons, freeTools, guidePath, guides, industryPages } from "../content-index";
import { prepareHelpPage } from "../help/HelpPages";
import { helpArticlePath, helpPath } from "../help/copy";
import { landingHead } from "../landing/logic";
import { landingLanguages, landingPathOf } from "../landing/logic";
import { collectHeadTags, type HeadTags } from "../meta";

export interface PrerenderedPage {
  path: string;
  language: string;
  html: string;
  head: HeadTags;
  /** The page's module in web/routes, whose styles the page needs. */
  module: string;
}

type Handler = ReturnType<typeof createStaticHandler>;

async function draw(handler: Handler, path: string): Promise<{ html: string; module: string }> {
  const context = await handler.query(new Request(`http://localhost${path}`));
  if (context instanceof Response) throw new Error(`${path} answered ${context.status} at build time`);
  const router = createStaticRouter(handler.dataRoutes, context);
  const html = renderToString(
    <StrictMode>
      <StaticRouterProvider router={router} context={context} hydrate={false} />
      <ToastArea />
    </StrictMode>,
  );
  const entry = (context.matches.at(-1)?.route.handle as RouteHandle | undefined)?.entry;
  return { html, module: entry?.module ?? "" };
}

export async function renderLandingPages(): Promise<PrerenderedPage[]> {
  const handler = createStaticHandler(buildRoutes());
  const pages: PrerenderedPage[] = [];
  for (const language of landingLanguages) {
    await loadDictionary(language);
    const path = landingPathOf[language];
    pages.push({ path, language, ...(await draw(handler, path)), head: landingHead(language) });
  }
  return pages;
}

/** Every public page besides the landing pages whose content the build holds. */
export function sitePagePaths(): string[] {
  const help = tutorialIndex.filter((e) => !e.needsMpesaApi).map((e) => e.slug);
  return [
    ...["/guides", "/miongozo", "/for", "/compare", "/tools", "/blog", "/privacy", "/delete-account", "/feedback"],
    ...guides.map(guidePath),
    ...industryPages.map((p) => `/for/${p.slug}`),
    ...comparisons.map((p) => `/compare/${p.slug}`),
    ...freeTools.map((p) => `/tools/${p.slug}`),
    ...(["en", "sw"] as const).flatMap((lang) => [helpPath(lang), ...help.map((slug) => helpArticlePath(lang, slug))]),
  ];
}

/**
 * The public pages, each with the head it asks for while it is drawn. A path that draws no head
 * of its own (a tutorial with no article) is left out.
 */
export async function renderSitePages(paths = sitePagePaths()): Promise<PrerenderedPage[]> {
  const handler = createStaticHandler(buildRoutes());
  await Promise.all([loadDictionary("en"), loadDictionary("sw")]);
  const pages: PrerenderedPage[] = [];
  for (const path of paths) {
    await prepareHelpPage(path);
    const asked: { head?: HeadTags } = {};
    collectHeadTags((tags) => (asked.head = tags));
    let drawn: { html: string; module: string };
    try {
      drawn = await draw(handler, path);
    } finally {
      collectHeadTags(null);
    }
    if (asked.head) pages.push({ path, language: pathLanguage(path), ...drawn, head: asked.head });
  }
  return pages;
}

/** The first path segments of the pages that are not site pages: the shop, the plain public pages and the console. */
export function appPathSegments(): string[] {
  return [...new Set(routeTable.filter((e) => e.kind !== "site" && e.kind !== "landing").map((e) => e.path.split("/")[1]).filter(Boolean))];
}
