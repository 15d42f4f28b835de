// The public help pages: the index of every tutorial by category, and one tutorial with its
// steps, video and screenshots, each in English or Kiswahili, inside the site frame.
import { useEffect, useState, type ReactNode } from "react";
import { Check } from "lucide-react";
import { labelParts } from "../../lib/help/library";
import type { Bi, HelpLang } from "../../lib/help/types";
import { NotFoundPage } from "../../ui/error-pages";
import { useHeadTags, type HeadTags } from "../meta";
import { Breadcrumbs, ContentContainer, SiteFrame } from "../frame/SiteFrame";
import { helpArticlePath, helpPath, helpSiteCopy } from "./copy";
import { helpArticleData, helpArticleHead, helpArticleJsonLd, helpCrumbs, helpIndexData, helpIndexHead, helpIndexJsonLd, videoCaption, type HelpArticleData, type HelpIndexData } from "./data";
import "./help-site.css";

const other = (lang: HelpLang): HelpLang => (lang === "sw" ? "en" : "sw");

function Text({ text, lang }: { text: Bi | undefined; lang: HelpLang }) {
  if (!text) return null;
  return (
    <>
      {labelParts(text[lang], lang).map((p, i) => (p.kind === "label" ? <strong key={i}>{p.text}</strong> : <span key={i}>{p.text}</span>))}
    </>
  );
}

function StartCard({ lang }: { lang: HelpLang }) {
  const copy = helpSiteCopy[lang];
  return (
    <aside className="site-try">
      <h2>{copy.startTitle}</h2>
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
      </div>
    </aside>
  );
}

function OtherLanguage({ lang, path }: { lang: HelpLang; path: string }) {
  const to = other(lang);
  return (
    <p className="site-small">
      <a href={path} hrefLang={to} lang={to} data-help-other>
        {helpSiteCopy[lang].other}
      </a>
    </p>
  );
}

// Pages whose data was loaded before they were first drawn: by the build, which draws every
// help page into its own file, and by the start of a page drawn that way, whose first drawing
// must be the one in the file.
const ready = new Map<string, unknown>();

/** Loads the data of the help page at `path`, so that the page draws it at once. */
export async function prepareHelpPage(path: string): Promise<void> {
  const m = /^\/help(?:\/(sw))?(?:\/([^/]+))?\/?$/.exec(path);
  if (!m) return;
  const lang: HelpLang = m[1] ? "sw" : "en";
  const slug = m[2];
  if (slug) ready.set(`${lang}:${slug}`, await helpArticleData(lang, slug));
  else ready.set(lang, await helpIndexData(lang));
}

/** Loads a page's data once per language and slug; `null` is a tutorial that does not exist. */
function useLoaded<T>(load: () => Promise<T>, key: string): T | undefined {
  const [state, setState] = useState<{ key: string; value: T } | undefined>(() => (ready.has(key) ? { key, value: ready.get(key) as T } : undefined));
  useEffect(() => {
    if (state?.key === key) return;
    let live = true;
    load().then(
      (value) => live && setState({ key, value }),
      () => undefined,
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);
  return state?.key === key ? state.value : undefined;
}

function Head({ tags }: { tags: HeadTags }) {
  useHeadTags(tags);
  return null;
}

function Frame({ lang, jsonLd, children }: { lang: HelpLang; jsonLd: unknown[]; children: ReactNode }) {
  return (
    <SiteFrame language={lang} structuredData={jsonLd}>
      <ContentContainer>
        <article className="site-article help-site" lang={lang}>
          {children}
        </article>
      </ContentContainer>
    </SiteFrame>
  );
}

export function HelpIndexPage({ lang }: { lang: HelpLang }) {
  const copy = helpSiteCopy[lang];
  const data: HelpIndexData | undefined = useLoaded(() => helpIndexData(lang), lang);
  return (
    <Frame lang={lang} jsonLd={helpIndexJsonLd(lang)}>
      <Head tags={helpIndexHead(lang)} />
      <Breadcrumbs crumbs={helpCrumbs(lang)} />
      <h1>{copy.title}</h1>
      <OtherLanguage lang={lang} path={helpPath(other(lang))} />
      <p className="site-intro">{copy.intro}</p>
      {data?.categories.map((c) => (
        <section key={c.id} data-help-category={c.id}>
          <h2>{c.title}</h2>
          <ul className="site-cards">
            {c.tutorials.map((x) => (
              <li key={x.slug}>
                <a href={helpArticlePath(lang, x.slug)} className="site-card">
                  <strong>{x.title}</strong>
                  <span>{x.summary}</span>
                  {x.video ? (
                    <span className="help-site-video">
                      {copy.video} · {x.video}
                    </span>
                  ) : null}
                </a>
              </li>
            ))}
          </ul>
        </section>
      ))}
      <StartCard lang={lang} />
    </Frame>
  );
}

function ArticleBody({ data }: { data: HelpArticleData }) {
  const { lang, article, entry } = data;
  const copy = helpSiteCopy[lang];
  return (
    <Frame lang={lang} jsonLd={helpArticleJsonLd(data)}>
      <Head tags={helpArticleHead(data)} />
      <Breadcrumbs crumbs={helpCrumbs(lang, data.title, entry.slug)} />
      <h1>{data.title}</h1>
      <OtherLanguage lang={lang} path={helpArticlePath(other(lang), entry.slug)} />
      <p className="site-intro">{data.summary}</p>
      {data.video ? (
        <figure className="help-site-figure">
          <video src={data.video.url} poster={data.poster?.url} controls playsInline muted preload="none" width={data.video.width} height={data.video.height} />
          <figcaption className="site-small">{videoCaption(lang, data.video)}</figcaption>
        </figure>
      ) : null}
      {article.before?.length ? (
        <section>
          <h2>{copy.before}</h2>
          <ul>
            {article.before.map((b, i) => (
              <li key={i}>
                <Text text={b} lang={lang} />
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      <section>
        <h2>{copy.steps}</h2>
        <ol className="help-site-steps">
          {article.steps.map((s, i) => {
            const shot = data.shots[i];
            const see = data.see[i];
            return (
              <li key={i} id={`step-${i + 1}`}>
                <strong>
                  <Text text={s.title} lang={lang} />
                </strong>
                {s.body ? (
                  <p>
                    <Text text={s.body} lang={lang} />
                  </p>
                ) : null}
                {shot ? <img src={shot.url} alt={labelParts(s.title[lang], lang).map((p) => p.text).join("")} width={shot.width / 2} height={shot.height / 2} loading="lazy" /> : null}
                {s.tip ? (
                  <p>
                    <strong>{copy.tip}:</strong> <Text text={s.tip} lang={lang} />
                  </p>
                ) : null}
                {s.warning ? (
                  <p>
                    <strong>{copy.warning}:</strong> <Text text={s.warning} lang={lang} />
                  </p>
                ) : null}
                {see && s.see ? (
                  <p>
                    <a href={helpArticlePath(lang, s.see)}>
                      {copy.see}: {see}
                    </a>
                  </p>
                ) : null}
              </li>
            );
          })}
        </ol>
      </section>
      {article.next?.length ? (
        <section>
          <h2>{copy.next}</h2>
          <ul>
            {article.next.map((b, i) => (
              <li key={i}>
                <Text text={b} lang={lang} />
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      {article.problems?.length ? (
        <section>
          <h2>{copy.problems}</h2>
          {article.problems.map((p, i) => (
            <div key={i}>
              <p>
                <strong>
                  <Text text={p.problem} lang={lang} />
                </strong>
              </p>
              <p>
                <Text text={p.fix} lang={lang} />
              </p>
            </div>
          ))}
        </section>
      ) : null}
      {data.related.length ? (
        <section>
          <h2>{copy.related}</h2>
          <ul>
            {data.related.map((r) => (
              <li key={r.slug}>
                <a href={helpArticlePath(lang, r.slug)}>{r.title}</a>
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      <StartCard lang={lang} />
      <p className="site-small">
        {copy.updated}: {article.checked}
      </p>
    </Frame>
  );
}

export function HelpArticlePage({ lang, slug }: { lang: HelpLang; slug: string }) {
  const data = useLoaded(() => helpArticleData(lang, slug), `${lang}:${slug}`);
  if (data === null) return <NotFoundPage />;
  if (!data) return <SiteFrame language={lang}>{null}</SiteFrame>;
  return <ArticleBody data={data} />;
}
