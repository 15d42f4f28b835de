// The landing pages drawn at build time, so that a visitor sees the page before any script has
// run; the browser then hydrates the same tree. The tree is the one main.tsx renders, with a
// static router in place of the browser's.
import { StrictMode } from "react";
import { renderToString } from "react-dom/server";
import { createStaticHandler, createStaticRouter, StaticRouterProvider } from "react-router";
import { Toaster } from "sonner";
import { loadDictionary } from "../../lib/i18n/dictionaries";
import { buildRoutes } from "../../ui/router";
import { landingHead } from "../landing/logic";
import { landingLanguages, landingPathOf } from "../landing/logic";
import type { HeadTags } from "../meta";
import type { LandingLanguage } from "../landing/copy";

export interface PrerenderedPage {
  path: string;
  language: LandingLanguage;
  html: string;
  head: HeadTags;
}

export async function renderLandingPages(): Promise<PrerenderedPage[]> {
  const handler = createStaticHandler(buildRoutes());
  const pages: PrerenderedPage[] = [];
  for (const language of landingLanguages) {
    await loadDictionary(language);
    const path = landingPathOf[language];
    const context = await handler.query(new Request(`http://localhost${path}`));
    if (context instanceof Response) throw new Error(`${path} answered ${context.status} at build time`);
    const router = createStaticRouter(handler.dataRoutes, context);
    const html = renderToString(
      <StrictMode>
        <StaticRouterProvider router={router} context={context} hydrate={false} />
        <Toaster position="top-center" />
      </StrictMode>,
    );
    pages.push({ path, language, html, head: landingHead(language) });
  }
  return pages;
}
