// Training: the course list, one part's lessons, and its quiz or the final exam.
import { useState } from "react";
import { Check, Lock } from "lucide-react";
import { Button, StatusPill, toast } from "../kit";
import { entryBySlug } from "../../lib/help/tutorials";
import { repTrainingModules } from "../../portals/rep/course";
import { formatDate } from "../../portals/rep/dates";
import { repApi } from "../../portals/rep/api";
import { finalSize, quizFromDraw, QUIZ_SIZE } from "../../portals/rep/quiz";
import type { Bilingual, RepHome, TrainingModule, TrainingQuestion, TrainingState } from "../../portals/rep/types";
import { repErrorText, type RepLanguage, type RepT } from "./copy";
import { QuizView } from "./QuizView";

// `tryNo` tells one try from the next, which may happen to hold the same questions.
type View = { kind: "list" } | { kind: "module"; id: string } | { kind: "quiz"; module: string; questions: TrainingQuestion[]; tryNo: number };

export const pick = (text: Bilingual | undefined, lang: RepLanguage) => (text ? (lang === "sw" && text.sw ? text.sw : text.en) : "");

interface Props {
  t: RepT;
  lang: RepLanguage;
  state: TrainingState | null;
  rules: RepHome["rules"];
  onState: (state: TrainingState) => void;
}

export function TrainingTab({ t, lang, state, rules, onState }: Props) {
  const [view, setView] = useState<View>({ kind: "list" });
  const [starting, setStarting] = useState(false);
  const modules = repTrainingModules;
  const passedCount = modules.filter((m) => state?.modules[m.id]?.passed).length;
  // The backend draws each try and marks the hand-in against it.
  const start = async (module: string) => {
    if (starting) return;
    setStarting(true);
    try {
      const questions = quizFromDraw(modules, (await repApi.drawQuiz(module)).questions);
      if (questions) setView((v) => ({ kind: "quiz", module, questions, tryNo: v.kind === "quiz" ? v.tryNo + 1 : 0 }));
      else toast.error(t("eBadAnswers"));
    } catch (e) {
      toast.error(repErrorText(t, e));
    } finally {
      setStarting(false);
    }
  };

  if (view.kind === "quiz")
    return (
      <QuizView
        key={view.tryNo}
        t={t}
        lang={lang}
        module={view.module}
        title={view.module === "final" ? t("finalExam") : pick(modules.find((m) => m.id === view.module)?.title, lang)}
        questions={view.questions}
        trainedBefore={!!state?.trained}
        onState={onState}
        onAgain={() => void start(view.module)}
        onLessons={() => setView({ kind: "module", id: view.module })}
        onDone={() => setView(view.module === "final" ? { kind: "list" } : { kind: "module", id: view.module })}
        onList={() => setView({ kind: "list" })}
      />
    );

  if (view.kind === "module") {
    const m = modules.find((x) => x.id === view.id)!;
    return <ModuleScreen t={t} lang={lang} module={m} score={state?.modules[m.id]} rules={rules} starting={starting} onBack={() => setView({ kind: "list" })} onQuiz={() => void start(m.id)} />;
  }

  const done = passedCount === modules.length;
  const final = state?.final;
  return (
    <div className="rep-stack">
      <section>
        <h1>{t("tabTraining")}</h1>
        <p className="hint">{t("trainingIntro", { n: modules.length, parts: modules.map((m) => pick(m.title, lang)).join(", "), pass: state?.pass_mark ?? 80 })}</p>
      </section>
      {state?.trained && (state.passed_at || state.waived_at) ? (
        <section className="notice" role="status">
          <strong>{t("trainingPassed")}</strong>
          <p>{state.passed_at ? t("passedOn", { date: formatDate(state.passed_at, lang) }) : t("unlocked")}</p>
        </section>
      ) : null}
      <div className="rep-progress">
        <div className="rep-progress-head">
          <span>{t("partsPassed", { done: passedCount, total: modules.length })}</span>
        </div>
        <div className={`rep-bar${done ? " complete" : ""}`} role="progressbar" aria-valuenow={Math.round((passedCount / modules.length) * 100)} aria-valuemin={0} aria-valuemax={100}>
          <span style={{ width: `${(passedCount / modules.length) * 100}%` }} />
        </div>
      </div>
      <ol className="rep-rows">
        {modules.map((m, i) => {
          const s = state?.modules[m.id];
          return (
            <li key={m.id}>
              <button type="button" className="rep-row" onClick={() => setView({ kind: "module", id: m.id })}>
                <span className={`rep-place${s?.passed ? " passed" : ""}`}>{s?.passed ? <Check aria-label={t("passed")} /> : i + 1}</span>
                <span className="row-text">
                  <span className="row-title">{pick(m.title, lang)}</span>
                  <span className="row-subtitle">
                    {t("aboutMin", { n: m.minutes })}
                    {s?.attempts ? t("best", { n: s.best }) : ""}
                  </span>
                </span>
                <StatusPill tone={s?.passed ? "good" : "neutral"}>{s?.passed ? t("passed") : t("notYet")}</StatusPill>
              </button>
            </li>
          );
        })}
      </ol>
      <section className="card rep-card">
        <h2>{t("finalExam")}</h2>
        <p className="hint">{t("finalHint", { n: finalSize(modules) })}</p>
        {final?.attempts ? (
          <p>
            {t("finalBest", { n: final.best })}
            {final.passed ? t("finalPassed") : ""}
          </p>
        ) : null}
        {done ? (
          <Button onClick={() => void start("final")} disabled={starting}>
            {t("startFinal")}
          </Button>
        ) : (
          <Button disabled>
            <Lock aria-hidden="true" /> {t("finalLocked", { done: passedCount, total: modules.length })}
          </Button>
        )}
      </section>
    </div>
  );
}

function fill(text: string, rules: RepHome["rules"]): string {
  return text.replace(/\{activeSales\}/g, String(rules.active_sales)).replace(/\{activeDays\}/g, String(rules.active_days));
}

function ModuleScreen({ t, lang, module, score, rules, starting, onBack, onQuiz }: { t: RepT; lang: RepLanguage; module: TrainingModule; score?: { best: number; passed: boolean }; rules: RepHome["rules"]; starting: boolean; onBack: () => void; onQuiz: () => void }) {
  return (
    <div className="rep-stack">
      <button type="button" className="rep-link" onClick={onBack}>
        ← {t("back")}
      </button>
      <section>
        <h1>{pick(module.title, lang)}</h1>
        <p className="hint">{pick(module.summary, lang)}</p>
        {score?.passed ? <p className="pill tone-good">{t("passedBest", { n: score.best })}</p> : null}
      </section>
      {module.lessons.map((lesson, i) => (
        <section key={lesson.id} className="card rep-card">
          <h2>
            {i + 1}. {pick(lesson.title, lang)}
          </h2>
          <ul className="rep-points">
            {lesson.points.map((p, j) => (
              <li key={j}>{fill(pick(p, lang), rules)}</li>
            ))}
          </ul>
          {lesson.tip ? <p className="notice rep-tip">{fill(pick(lesson.tip, lang), rules)}</p> : null}
          {lesson.help?.length ? (
            <div className="rep-help">
              <span className="label">{t("seeHow")}</span>
              {lesson.help.map((slug) => (
                <a key={slug} className="rep-link" href={lang === "sw" ? `/help/sw/${slug}` : `/help/${slug}`} target="_blank" rel="noreferrer">
                  {pick(entryBySlug.get(slug)?.title, lang) || slug.replace(/-/g, " ")}
                </a>
              ))}
            </div>
          ) : null}
        </section>
      ))}
      <Button onClick={onQuiz} disabled={starting}>
        {score?.passed ? t("tryAgain") : t("takeQuiz", { n: Math.min(QUIZ_SIZE, module.questions.length) })}
      </Button>
    </div>
  );
}
