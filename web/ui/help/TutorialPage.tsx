// One tutorial in the reader's tutorial language: steps with their on-screen names in bold, the
// screen it is about, related guides and "Did this help?".
import { useEffect, useState } from "react";
import { Link } from "react-router";
import { trackAction } from "../../data/usage/start";
import { useHelpViewer, useTutorialLibrary, useVisibleTutorials } from "../../lib/help/hooks";
import { entryVisible, renderLabel } from "../../lib/help/library";
import { entryBySlug } from "../../lib/help/tutorials";
import { helpLanguage, type Bi } from "../../lib/help/types";
import { useLanguage } from "../../lib/i18n";
import { useT } from "../../lib/i18n/useT";
import { Button, ButtonLink, ListSkeleton, RowList } from "../kit";
import { PageHeader } from "../page-header";
import { StepShot, VideoCard } from "./media";
import { HelpText, SupportLink, TutorialRow } from "./parts";
import "./help.css";

function openPath(routes: string[], search?: Record<string, string>): string | undefined {
  const route = routes.find((r) => !r.includes("$"));
  if (!route) return undefined;
  const path = route === "/" ? "/" : route.replace(/\/$/, "");
  const qs = search ? new URLSearchParams(search).toString() : "";
  return qs ? `${path}?${qs}` : path;
}

export function TutorialPage({ slug }: { slug: string }) {
  const t = useT();
  const lang = helpLanguage(useLanguage());
  const entry = entryBySlug.get(slug);
  const library = useTutorialLibrary(entry ? [entry.category] : []);
  const all = useTutorialLibrary();
  const viewer = useHelpViewer();
  const shown = useVisibleTutorials(all, viewer);
  const [answer, setAnswer] = useState<"yes" | "no">();
  const industry = viewer?.business?.preset ?? null;
  const tutorial = library?.tutorial(slug);

  useEffect(() => {
    if (tutorial) document.title = `${renderLabel(tutorial.entry.title.en, "en", industry)} · Help`;
  }, [tutorial, industry]);

  const header = (title: string) => <PageHeader title={title} back="/more/help" />;
  if (!entry || (library && !tutorial)) {
    return (
      <section className="page help-page" data-page="help-article">
        {header(t("headMoreHelp"))}
        <p className="hint" data-help="gone">
          {t("helpGone")}
        </p>
      </section>
    );
  }
  if (!tutorial || !viewer) {
    return (
      <section className="page help-page" data-page="help-article">
        {header(renderLabel(entry.title.en, "en"))}
        <ListSkeleton rows={4} />
      </section>
    );
  }
  if (!entryVisible(entry, viewer)) {
    return (
      <section className="page help-page" data-page="help-article">
        {header(renderLabel(entry.title[lang], lang, industry))}
        <p className="hint" data-help="not-for-you">
          {t("helpNotForYou")}
        </p>
      </section>
    );
  }

  const { article } = tutorial;
  const txt = (b: Bi) => <HelpText text={b} lang={lang} industry={industry} />;
  const visible = (s: string) => shown?.visible.find((x) => x.entry.slug === s);
  const open = openPath(entry.routes, entry.openSearch);
  const related = entry.related.map(visible).filter((x) => !!x);
  const video = library?.video(slug, lang);

  return (
    <section className="page help-page" data-page="help-article" data-slug={slug}>
      {header(renderLabel(entry.title[lang], lang, industry))}
      {video && <VideoCard slug={slug} video={video} poster={library?.poster(slug, lang)} />}
      <p className="help-summary">{txt(article.summary)}</p>
      {article.before?.length ? (
        <>
          <h2 className="details-heading">{t("helpBefore")}</h2>
          <ul className="help-list">{article.before.map((b, i) => <li key={i}>{txt(b)}</li>)}</ul>
        </>
      ) : null}
      <h2 className="details-heading">{t("helpSteps")}</h2>
      <ol className="help-steps">
        {article.steps.map((s, i) => {
          const see = s.see && s.see !== slug ? visible(s.see) : undefined;
          const shot = s.shot ? library?.shot(slug, s.shot, lang) : undefined;
          return (
            <li key={i} id={`step-${i + 1}`}>
              <strong className="help-step-title">{txt(s.title)}</strong>
              {s.body && <p>{txt(s.body)}</p>}
              {shot && <StepShot shot={shot} alt={renderLabel(s.title[lang], lang, industry)} />}
              {s.tip && (
                <p className="help-tip">
                  <strong>{t("helpTip")}: </strong>
                  {txt(s.tip)}
                </p>
              )}
              {s.warning && (
                <p className="help-warning">
                  <strong>{t("helpWarning")}: </strong>
                  {txt(s.warning)}
                </p>
              )}
              {see && (
                <Link className="help-see" to={`/more/help/${see.entry.slug}`}>
                  {t("helpHowTo")}: {renderLabel(see.entry.title[lang], lang, industry)}
                </Link>
              )}
            </li>
          );
        })}
      </ol>
      {open && (
        <ButtonLink kind="secondary" to={open} data-help="open-screen">
          {t("helpOpenScreen")}
        </ButtonLink>
      )}
      {article.next?.length ? (
        <>
          <h2 className="details-heading">{t("helpNext")}</h2>
          <ul className="help-list">{article.next.map((b, i) => <li key={i}>{txt(b)}</li>)}</ul>
        </>
      ) : null}
      {article.problems?.length ? (
        <>
          <h2 className="details-heading">{t("helpProblems")}</h2>
          <dl className="help-problems">
            {article.problems.map((p, i) => (
              <div key={i}>
                <dt>{txt(p.problem)}</dt>
                <dd>{txt(p.fix)}</dd>
              </div>
            ))}
          </dl>
        </>
      ) : null}
      {related.length > 0 && <h2 className="details-heading">{t("helpRelated")}</h2>}
      {related.length > 0 && (
        <RowList label={t("helpRelated")}>
          {related.map((x) => (
            <TutorialRow key={x!.entry.slug} tutorial={x!} lang={lang} industry={industry} library={all} />
          ))}
        </RowList>
      )}
      <div className="help-feedback" data-help="feedback">
        <h2 className="details-heading">{t("helpDidItHelp")}</h2>
        {answer ? (
          <>
            <p>{answer === "yes" ? t("helpThanks") : t("helpSorry")}</p>
            {answer === "no" && <SupportLink />}
          </>
        ) : (
          <div className="help-feedback-buttons">
            {(["yes", "no"] as const).map((a) => (
              <Button
                key={a}
                kind="secondary"
                onClick={() => {
                  trackAction(`${a === "yes" ? "help_helpful" : "help_not_helpful"}:${slug}`);
                  setAnswer(a);
                }}
              >
                {a === "yes" ? t("helpYes") : t("helpNo")}
              </Button>
            ))}
          </div>
        )}
      </div>
    </section>
  );
}
