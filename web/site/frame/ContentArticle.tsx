// A guide-like content page inside the frame: breadcrumbs, title and date, sections with their
// short answers, lists, steps and tables, the questions, read-next and the try-free box.
import { siteConfig } from "../config";
import { breadcrumbJsonLd, faqJsonLd, longDate } from "../meta";
import { siteCopy, type SiteLanguage } from "./copy";
import { Breadcrumbs, ContentContainer, FaqBlock, ReadNext, SiteFrame, TryFreeAside } from "./SiteFrame";

export interface ContentSection {
  heading: string;
  short?: string;
  paragraphs?: string[];
  bullets?: string[];
  steps?: string[];
  table?: { head: string[]; rows: string[][] };
}

export interface ContentPage {
  title: string;
  description: string;
  keyword: string;
  intro: string;
  sections: ContentSection[];
  faq: { q: string; a: string }[];
  related: string[];
  updated: string;
  language: SiteLanguage;
  /** The path of the same page in the other language. */
  alternate?: string;
}

export function contentArticleJsonLd(page: ContentPage, crumbs: [string, string][]): unknown[] {
  const org = { "@type": "Organization", name: siteConfig.name };
  return [
    breadcrumbJsonLd(crumbs),
    {
      "@context": "https://schema.org",
      "@type": "Article",
      headline: page.title,
      description: page.description,
      dateModified: page.updated,
      inLanguage: page.language,
      author: org,
      publisher: org,
      about: page.keyword,
    },
    faqJsonLd(page.faq, page.language),
  ];
}

export function ContentArticle({ page, crumbs }: { page: ContentPage; crumbs: [string, string][] }) {
  const copy = siteCopy[page.language];
  const other: SiteLanguage = page.language === "sw" ? "en" : "sw";
  return (
    <SiteFrame structuredData={contentArticleJsonLd(page, crumbs)} language={page.language}>
      <ContentContainer>
        <article className="site-article">
          <Breadcrumbs crumbs={crumbs} />
          <h1>{page.title}</h1>
          <p className="site-small">
            {copy.updated} {longDate(page.updated, page.language)}
            {page.alternate ? (
              <>
                {" · "}
                <a href={page.alternate} hrefLang={other} lang={other}>
                  {page.language === "sw" ? "Read in English" : "Soma kwa Kiswahili"}
                </a>
              </>
            ) : null}
          </p>
          <p className="site-intro">{page.intro}</p>
          {page.sections.map((s) => (
            <section key={s.heading}>
              <h2>{s.heading}</h2>
              {s.short ? (
                <p>
                  <strong>{s.short}</strong>
                </p>
              ) : null}
              {s.paragraphs?.map((p) => <p key={p}>{p}</p>)}
              {s.bullets?.length ? (
                <ul>
                  {s.bullets.map((b) => (
                    <li key={b}>{b}</li>
                  ))}
                </ul>
              ) : null}
              {s.steps?.length ? (
                <ol>
                  {s.steps.map((b) => (
                    <li key={b}>{b}</li>
                  ))}
                </ol>
              ) : null}
              {s.table ? (
                <div className="site-table">
                  <table>
                    <thead>
                      <tr>
                        {s.table.head.map((h) => (
                          <th key={h} scope="col">
                            {h}
                          </th>
                        ))}
                      </tr>
                    </thead>
                    <tbody>
                      {s.table.rows.map((r) => (
                        <tr key={r.join("|")}>
                          {r.map((c, i) => (
                            <td key={i}>{c}</td>
                          ))}
                        </tr>
                      ))}
                    </tbody>
                  </table>
                </div>
              ) : null}
            </section>
          ))}
          <FaqBlock items={page.faq} title={copy.faq} />
          <ReadNext slugs={page.related} title={copy.readNext} language={page.language} />
          <TryFreeAside language={page.language} />
        </article>
      </ContentContainer>
    </SiteFrame>
  );
}
