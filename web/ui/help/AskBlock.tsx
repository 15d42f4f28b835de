// "Ask": an answer written by the assistant from the best-matching tutorials.
import { useState } from "react";
import { useBusiness } from "../../data/live";
import { aiErrorKey, callAssistant, useAiAvailability } from "../../lib/ai";
import { askRequest, type AskAnswer } from "../../lib/help/ask";
import type { Tutorial, TutorialLibrary } from "../../lib/help/library";
import type { SearchIndex } from "../../lib/help/search";
import type { HelpLang } from "../../lib/help/types";
import { useT } from "../../lib/i18n/useT";
import { Button, RowList } from "../kit";
import { TutorialRow } from "./parts";

export function AskBlock({ question, lang, library, visible, index, industry }: { question: string; lang: HelpLang; library: TutorialLibrary; visible: Tutorial[]; index: SearchIndex; industry?: string | null }) {
  const t = useT();
  const availability = useAiAvailability("ai_help");
  const business = useBusiness();
  const [state, setState] = useState<{ for: string; busy?: boolean; answer?: AskAnswer; error?: string }>({ for: "" });
  const q = question.trim();
  if (q.length < 3 || availability !== "ready") return null;
  const mine = state.for === q ? state : { for: q };

  async function ask() {
    if (!business?.id) return;
    setState({ for: q, busy: true });
    try {
      const answer = await callAssistant<AskAnswer>("help", business.id, askRequest(q, lang, visible, index, industry));
      setState({ for: q, answer });
    } catch (err) {
      setState({ for: q, error: aiErrorKey(err, "text") });
    }
  }

  const a = mine.answer;
  return (
    <div className="card help-ask" data-help="ask">
      {!a && (
        <Button kind="secondary" onClick={ask} disabled={mine.busy}>
          {mine.busy ? t("helpAsking") : t("helpAsk", { question: q })}
        </Button>
      )}
      {!a && !mine.busy && <p className="hint">{t("helpAskHint")}</p>}
      {mine.error && (
        <p className="form-error" role="alert">
          {t(mine.error)}
        </p>
      )}
      {a && (
        <>
          <h2 className="details-heading">{t("helpAnswer")}</h2>
          <p>{a.found ? a.answer : a.answer || t("helpNotCovered")}</p>
          <p className="hint">{t("helpAnswerNote")}</p>
          {a.slugs.some((s) => library.tutorial(s)) && (
            <RowList label={t("helpToOpen")}>
              {a.slugs.map((s) => library.tutorial(s)).filter((x): x is Tutorial => !!x).map((x) => <TutorialRow key={x.entry.slug} tutorial={x} lang={lang} industry={industry} />)}
            </RowList>
          )}
          {typeof a.left === "number" && <p className="hint">{a.left === 1 ? t("helpLeftOne") : t("helpLeft", { count: a.left })}</p>}
        </>
      )}
    </div>
  );
}
