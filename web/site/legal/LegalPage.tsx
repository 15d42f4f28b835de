// The frame of the legal pages: breadcrumbs, title, the date of the last change, then headed
// sections of paragraphs and lists.
import { useEffect, type ReactNode } from "react";
import { siteConfig } from "../config";
import { Breadcrumbs, ContentContainer, SiteFrame } from "../frame/SiteFrame";
import { breadcrumbJsonLd, longDate, pageMeta, useHeadTags } from "../meta";

export const LEGAL_UPDATED = "2026-11-27";

export interface LegalSection {
  heading: string;
  body: ReactNode;
}

export function mailLink(subject: string): string {
  return `mailto:${siteConfig.email}?subject=${encodeURIComponent(subject)}`;
}

export function MailLink({ subject }: { subject: string }) {
  return <a href={mailLink(subject)}>{siteConfig.email}</a>;
}

export function LegalPage({ title, path, description, sections }: { title: string; path: string; description: string; sections: LegalSection[] }) {
  useHeadTags(pageMeta({ title: `${title} | ${siteConfig.name}`, description, path, public: true }));
  useEffect(() => {
    document.documentElement.lang = "en";
  }, []);
  const crumbs: [string, string][] = [
    ["Home", "/"],
    [title, path],
  ];
  return (
    <SiteFrame structuredData={[breadcrumbJsonLd(crumbs)]}>
      <ContentContainer>
        <article className="site-article">
          <Breadcrumbs crumbs={crumbs} />
          <h1>{title}</h1>
          <p className="site-small">Last updated {longDate(LEGAL_UPDATED)}</p>
          {sections.map((s) => (
            <section key={s.heading}>
              <h2>{s.heading}</h2>
              {s.body}
            </section>
          ))}
        </article>
      </ContentContainer>
    </SiteFrame>
  );
}
