// A written page of the site (guide, industry page, comparison) with its own head.
import { useEffect } from "react";
import { ContentArticle } from "../frame/ContentArticle";
import { pageMeta, useHeadTags, type PageMetaInput } from "../meta";
import { contentPageOf, type Guide } from "../content/types";

export function ArticlePage({ page, path, crumbs, type }: { page: Guide; path: string; crumbs: [string, string][]; type?: PageMetaInput["type"] }) {
  const language = page.language ?? "en";
  useHeadTags(pageMeta({ title: page.seoTitle, description: page.description, path, type, modified: page.updated, language, alternate: page.alternate }));
  useEffect(() => {
    document.documentElement.lang = language;
  }, [language]);
  return <ContentArticle page={contentPageOf(page)} crumbs={crumbs} />;
}

/** The part of a title before its first colon. */
export const beforeColon = (title: string) => title.split(":", 1)[0].trim();
