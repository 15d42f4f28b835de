// One quiz: a question per screen, marked on the backend; the answers stay on screen when the
// hand-in fails, and the result shows each question with the right answer and why.
import { useState } from "react";
import { Check, X } from "lucide-react";
import { Button, toast } from "../kit";
import { isNetworkFailure, isUnanswered, repApi } from "../../portals/rep/api";
import type { MarkAnswer, TrainingQuestion, TrainingState } from "../../portals/rep/types";
import { repErrorText, type RepLanguage, type RepT } from "./copy";
import { pick } from "./TrainingTab";

interface Props {
  t: RepT;
  lang: RepLanguage;
  module: string;
  title: string;
  questions: TrainingQuestion[];
  trainedBefore: boolean;
  onState: (s: TrainingState) => void;
  onAgain: () => void;
  onLessons: () => void;
  onDone: () => void;
  onList: () => void;
}

export function QuizView({ t, lang, module, title, questions, trainedBefore, onState, onAgain, onLessons, onDone, onList }: Props) {
  const [at, setAt] = useState(0);
  const [answers, setAnswers] = useState<Record<string, string>>({});
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<MarkAnswer | null>(null);
  const q = questions[at];
  const last = at === questions.length - 1;
  const all = questions.every((x) => answers[x.id]);

  async function mark() {
    setBusy(true);
    setError("");
    try {
      const answer = await repApi.submitQuiz(module, answers);
      onState(answer.state);
      setResult(answer);
      if (answer.state.trained && !trainedBefore) toast.success(t("finalWellDone"));
    } catch (e) {
      setError(isNetworkFailure(e) || isUnanswered(e) ? t("eMarkingNetwork") : repErrorText(t, e));
    } finally {
      setBusy(false);
    }
  }

  if (result) {
    const percent = result.total ? Math.round((result.score / result.total) * 100) : 0;
    const byId = new Map(questions.map((x) => [x.id, x]));
    const optionText = (qid: string, id: string) => pick(byId.get(qid)?.options.find((o) => o.id === id)?.text, lang);
    return (
      <div className="rep-stack">
        <section className="card rep-card">
          <h1>{t("score", { score: result.score, total: result.total, percent })}</h1>
          <p>{result.passed ? (module === "final" ? t("finalWellDone") : t("wellDone")) : t("notYetPass", { pass: result.pass_mark })}</p>
        </section>
        <ol className="rep-rows">
          {questions.map((x, i) => {
            const r = result.results.find((y) => y.id === x.id);
            if (!r) return null;
            return (
              <li key={x.id} className="rep-row rep-static rep-result">
                <span className={`rep-place ${r.right ? "passed" : "failed"}`}>{r.right ? <Check aria-label={t("right")} /> : <X aria-label={t("wrong")} />}</span>
                <span className="row-text">
                  <span className="row-title">
                    {i + 1}. {pick(x.prompt, lang)}
                  </span>
                  {!r.right ? <span className="row-subtitle">{t("yourAnswer", { text: optionText(x.id, r.chosen) })}</span> : null}
                  <span className="row-subtitle">{t("rightAnswer", { text: optionText(x.id, r.correct) })}</span>
                  <span className="hint">{lang === "sw" && r.explain_sw ? r.explain_sw : r.explain_en}</span>
                </span>
              </li>
            );
          })}
        </ol>
        <div className="rep-actions">
          {!result.passed ? <Button onClick={onAgain}>{t("tryAgain")}</Button> : null}
          {module !== "final" ? (
            <Button kind="secondary" onClick={onLessons}>
              {t("lessons")}
            </Button>
          ) : null}
          <Button kind="secondary" onClick={onList}>
            {t("backToTraining")}
          </Button>
        </div>
      </div>
    );
  }

  return (
    <div className="rep-stack">
      <section>
        <p className="hint">{title}</p>
        <p className="label">{t("questionOf", { n: at + 1, total: questions.length })}</p>
        <div className="rep-bar" role="progressbar" aria-valuenow={Math.round(((at + 1) / questions.length) * 100)} aria-valuemin={0} aria-valuemax={100}>
          <span style={{ width: `${((at + 1) / questions.length) * 100}%` }} />
        </div>
      </section>
      <fieldset className="card rep-card rep-question">
        <legend className="rep-prompt">{pick(q.prompt, lang)}</legend>
        {q.options.map((o) => (
          <label key={o.id} className={`rep-option${answers[q.id] === o.id ? " chosen" : ""}`}>
            <input type="radio" name={q.id} value={o.id} checked={answers[q.id] === o.id} onChange={() => setAnswers((a) => ({ ...a, [q.id]: o.id }))} />
            <span>{pick(o.text, lang)}</span>
          </label>
        ))}
      </fieldset>
      {!answers[q.id] ? <p className="hint">{t("chooseAnswer")}</p> : null}
      {error ? (
        <p className="field-error" role="alert">
          {error}
        </p>
      ) : null}
      <div className="rep-actions">
        {at > 0 ? (
          <Button kind="secondary" onClick={() => setAt(at - 1)}>
            {t("previous")}
          </Button>
        ) : null}
        {last ? (
          <Button disabled={!all || busy} onClick={() => void mark()}>
            {t("mark")}
          </Button>
        ) : (
          <Button disabled={!answers[q.id]} onClick={() => setAt(at + 1)}>
            {t("next")}
          </Button>
        )}
        <Button kind="secondary" onClick={onDone}>
          {t("cancel")}
        </Button>
      </div>
    </div>
  );
}
