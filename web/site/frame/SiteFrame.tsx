// The frame every public content page shares: sticky header, the page, the five-column footer
// and the structured data, the organisation first.
import type { ReactNode } from "react";
import { Check } from "lucide-react";
import { LogoMark, Wordmark } from "../brand";
import { siteConfig } from "../config";
import { comparisons, freeTools, guidePath, guidesIn, industryPages } from "../content-index";
import { jsonLdText, organizationJsonLd } from "../meta";
import { siteCopy, type SiteLanguage } from "./copy";
import { comparisonShortTitle, guideShortTitle, industryShortTitle } from "./logic";
import "./frame.css";

export function JsonLdScripts({ values }: { values: unknown[] }) {
  return (
    <>
      {values.map((value, i) => (
        <script key={i} type="application/ld+json" dangerouslySetInnerHTML={{ __html: jsonLdText(value) }} />
      ))}
    </>
  );
}

function SiteHeader({ language }: { language: SiteLanguage }) {
  const copy = siteCopy[language];
  return (
    <header className="site-header">
      <a href={copy.homePath} className="site-brand">
        <LogoMark size={30} />
        <Wordmark />
      </a>
      <nav className="site-nav" aria-label="Website">
        <a href={copy.guidesPath} className="site-nav-guides">
          {copy.guides}
        </a>
        <a href="/blog">{copy.blog}</a>
        <a href="/app" className="site-pill">
          {copy.start}
        </a>
      </nav>
    </header>
  );
}

function FooterColumn({ title, links }: { title: string; links: { href: string; label: string; lang?: string }[] }) {
  return (
    <div className="site-footer-col">
      <h2>{title}</h2>
      <ul>
        {links.map((l) => (
          <li key={l.href}>
            <a href={l.href} lang={l.lang} hrefLang={l.lang}>
              {l.label}
            </a>
          </li>
        ))}
      </ul>
    </div>
  );
}

export function SiteFooter() {
  const product = [
    { href: "/", label: "Home" },
    { href: "/sw", label: "Kiswahili", lang: "sw" },
    { href: "/blog", label: "Blog" },
    ...freeTools.map((t) => ({ href: `/tools/${t.slug}`, label: t.short })),
    { href: "/help", label: "Help" },
    { href: "/app", label: "Open the app" },
    { href: "/partners", label: "Partners" },
    { href: "/privacy", label: "Privacy policy" },
    { href: "/delete-account", label: "Delete your account" },
    { href: "/feedback", label: "Send feedback" },
  ];
  return (
    <footer className="site-footer">
      <div className="site-footer-cols">
        <FooterColumn title="Guides" links={guidesIn("en").map((g) => ({ href: guidePath(g), label: guideShortTitle(g.title) }))} />
        <FooterColumn title="Miongozo (Kiswahili)" links={guidesIn("sw").map((g) => ({ href: guidePath(g), label: guideShortTitle(g.title), lang: "sw" }))} />
        <FooterColumn title="For your business" links={industryPages.map((p) => ({ href: `/for/${p.slug}`, label: industryShortTitle(p.title) }))} />
        <FooterColumn title="Compare" links={comparisons.map((p) => ({ href: `/compare/${p.slug}`, label: comparisonShortTitle(p.title) }))} />
        <FooterColumn title={siteConfig.name} links={product} />
      </div>
      <p className="site-small">
        © {siteConfig.year} {siteConfig.name}. Made in Kenya for Kenyan businesses.
      </p>
    </footer>
  );
}

export function SiteFrame({ children, structuredData = [], language = "en" }: { children: ReactNode; structuredData?: unknown[]; language?: SiteLanguage }) {
  return (
    <div className="site">
      <SiteHeader language={language} />
      <main className="site-main">{children}</main>
      <SiteFooter />
      <JsonLdScripts values={[organizationJsonLd(), ...structuredData]} />
    </div>
  );
}

/** The content column: centred, at most 3xl wide. */
export function ContentContainer({ children }: { children: ReactNode }) {
  return <div className="site-content">{children}</div>;
}

export function Breadcrumbs({ crumbs }: { crumbs: [string, string][] }) {
  return (
    <nav aria-label="Breadcrumb" className="site-crumbs">
      <ol>
        {crumbs.map(([name, path], i) => (
          <li key={path}>
            {i > 0 ? <span aria-hidden="true">/</span> : null}
            {i < crumbs.length - 1 ? <a href={path}>{name}</a> : <span aria-current="page">{name}</span>}
          </li>
        ))}
      </ol>
    </nav>
  );
}

export function TryFreeAside({ language }: { language: SiteLanguage }) {
  const copy = siteCopy[language];
  return (
    <aside className="site-try">
      <h2>{copy.tryFree}</h2>
      <ul>
        {copy.points.map((p) => (
          <li key={p}>
            <Check size={18} aria-hidden="true" /> {p}
          </li>
        ))}
      </ul>
      <div className="site-actions">
        <a href="/app" className="site-pill">
          {copy.start}
        </a>
        <a href={`${copy.homePath}#get-app`} className="site-button">
          {copy.getApp}
        </a>
      </div>
    </aside>
  );
}

export function FaqBlock({ items, title }: { items: { q: string; a: string }[]; title: string }) {
  if (!items.length) return null;
  return (
    <section className="site-faq">
      <h2>{title}</h2>
      {items.map((item) => (
        <details key={item.q}>
          <summary>{item.q}</summary>
          <p>{item.a}</p>
        </details>
      ))}
    </section>
  );
}

export function CardList({ items }: { items: { href: string; title: string; description: string }[] }) {
  return (
    <ul className="site-cards">
      {items.map((c) => (
        <li key={c.href}>
          <a href={c.href} className="site-card">
            <strong>{c.title}</strong>
            <span>{c.description}</span>
          </a>
        </li>
      ))}
    </ul>
  );
}

/** Cards of the related guides that exist in the page's language. */
export function ReadNext({ slugs, title, language }: { slugs: string[]; title: string; language: SiteLanguage }) {
  const own = guidesIn(language);
  const found = slugs.map((s) => own.find((g) => g.slug === s)).filter((g) => g !== undefined);
  if (!found.length) return null;
  return (
    <section className="site-read-next">
      <h2>{title}</h2>
      <CardList items={found.map((g) => ({ href: `${siteCopy[language].guidesPath}/${g.slug}`, title: g.title, description: g.description }))} />
    </section>
  );
}
