// The help home: search over the tutorials the viewer may see, the shop's first-day guide and
// every category as a section that opens.
import { useMemo, useState } from "react";
import { useHelpViewer, useTutorialLibrary, useVisibleTutorials } from "../../lib/help/hooks";
import { searchTutorials } from "../../lib/help/search";
import { quickStartSlug } from "../../lib/help/tutorials";
import { helpCategories, helpLanguage } from "../../lib/help/types";
import { useLanguage } from "../../lib/i18n";
import { useT } from "../../lib/i18n/useT";
import { ListSkeleton, RowList, SearchBox } from "../kit";
import { GettingStarted } from "../onboarding";
import { PageHeader } from "../page-header";
import { AskBlock } from "./AskBlock";
import { SupportLink, TutorialRow } from "./parts";
import "./help.css";

export function HelpHome() {
  const t = useT();
  const lang = helpLanguage(useLanguage());
  const [query, setQuery] = useState("");
  const [opened, setOpened] = useState<Set<string>>(new Set());
  const library = useTutorialLibrary();
  const viewer = useHelpViewer();
  const shown = useVisibleTutorials(library, viewer);
  const industry = viewer?.business?.preset ?? null;
  const results = useMemo(() => (shown && query.trim() ? searchTutorials(shown.index, query) : []), [shown, query]);
  const bySlug = useMemo(() => new Map(shown?.visible.map((x) => [x.entry.slug, x])), [shown]);

  const quickStart = industry ? bySlug.get(quickStartSlug(industry)) : undefined;
  const sections = helpCategories.map((c) => ({ ...c, rows: shown?.visible.filter((x) => x.entry.category === c.id) ?? [] })).filter((c) => c.rows.length > 0);

  return (
    <section className="page help-page" data-page="help">
      <PageHeader title={t("headMoreHelp")} back="/more" />
      <SearchBox placeholder={t("helpSearch")} value={query} onChange={setQuery} aria-label={t("helpSearch")} />
      {query.trim() ? (
        <>
          {library && shown && <AskBlock question={query} lang={lang} library={library} visible={shown.visible} index={shown.index} industry={industry} />}
          <h2 className="details-heading">{t("helpResults")}</h2>
          {!shown ? (
            <ListSkeleton rows={3} />
          ) : results.length === 0 ? (
            <p className="hint" data-help="nothing">
              {t("helpNothing")}
            </p>
          ) : (
            <RowList label={t("helpResults")}>
              {results.map((r) => (
                <TutorialRow key={r.slug} tutorial={bySlug.get(r.slug)!} lang={lang} industry={industry} library={library} />
              ))}
            </RowList>
          )}
        </>
      ) : !shown ? (
        <ListSkeleton rows={5} />
      ) : (
        <>
          {quickStart && (
            <div className="help-quick-start">
              <h2 className="details-heading">{t("helpForYourKind")}</h2>
              <RowList>
                <TutorialRow tutorial={quickStart} lang={lang} industry={industry} library={library} />
              </RowList>
            </div>
          )}
          <h2 className="details-heading">{t("helpAllTopics")}</h2>
          {sections.map((c) => (
            <details
              key={c.id}
              className="help-section"
              open={sections.length === 1 || opened.has(c.id)}
              onToggle={(e) => {
                const open = (e.target as HTMLDetailsElement).open;
                setOpened((prev) => {
                  const next = new Set(prev);
                  if (open) next.add(c.id);
                  else next.delete(c.id);
                  return next;
                });
              }}
            >
              <summary>
                <span>{c.title[lang]}</span>
                <span className="hint">{c.rows.length === 1 ? t("helpGuideOne") : t("helpGuides", { count: c.rows.length })}</span>
              </summary>
              <RowList label={c.title[lang]}>
                {c.rows.map((x) => (
                  <TutorialRow key={x.entry.slug} tutorial={x} lang={lang} industry={industry} library={library} />
                ))}
              </RowList>
            </details>
          ))}
          <GettingStarted />
        </>
      )}
      <SupportLink />
    </section>
  );
}
