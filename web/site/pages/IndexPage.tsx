// An index of the site's pages: breadcrumbs, heading, lead, groups of cards and the try-free box.
import type { ReactNode } from "react";
import { breadcrumbJsonLd, useHeadTags, type HeadTags } from "../meta";
import type { SiteLanguage } from "../frame/copy";
import { Breadcrumbs, CardList, ContentContainer, SiteFrame, TryFreeAside } from "../frame/SiteFrame";

export interface CardGroup {
  /** No heading for the page's own list, which comes first. */
  heading?: string;
  cards: { href: string; title: string; description: string }[];
}

export function IndexPage({ head, crumbs, heading, lead, groups, language = "en", extra }: { head: HeadTags; crumbs: [string, string][]; heading: string; lead: string; groups: CardGroup[]; language?: SiteLanguage; extra?: ReactNode }) {
  useHeadTags(head);
  return (
    <SiteFrame structuredData={[breadcrumbJsonLd(crumbs)]} language={language}>
      <ContentContainer>
        <article className="site-article">
          <Breadcrumbs crumbs={crumbs} />
          <h1>{heading}</h1>
          <p className="site-intro">{lead}</p>
          {extra}
          {groups.map((g, i) => (
            <section key={g.heading ?? i}>
              {g.heading ? <h2>{g.heading}</h2> : null}
              <CardList items={g.cards} />
            </section>
          ))}
          <TryFreeAside language={language} />
        </article>
      </ContentContainer>
    </SiteFrame>
  );
}
