// The first steps: the card on the Today screen (the next step and two more) and the whole
// list on the help home. Steps tick themselves off; the owner can only answer the team step.
import { Check, ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import { useT } from "../../lib/i18n/useT";
import { setOnboardingHidden, setTeamChoice } from "../../lib/onboarding/state";
import { stepHref, type FirstStepsProgress, type OnboardingBusiness, type StepId } from "../../lib/onboarding/steps";
import { AppLink as Link } from "../app-link";
import { toast } from "../kit";
import { stepIcon, useOnboardingWords } from "./words";
import "./onboarding.css";

export interface FirstStepsProps {
  business: OnboardingBusiness;
  progress: FirstStepsProgress;
}

const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));

function write(p: Promise<unknown>): void {
  p.catch((e) => toast.error(errorText(e)));
}

function Bar({ done, total }: { done: number; total: number }) {
  const t = useT();
  const pct = total > 0 ? Math.round((done / total) * 100) : 0;
  return (
    <div className="ob-bar" role="progressbar" aria-label={t("obTitle")} aria-valuetext={t("obDoneOf", { done, total })} aria-valuemin={0} aria-valuemax={total} aria-valuenow={done}>
      <span style={{ width: `${pct}%` }} />
    </div>
  );
}

function AloneButton() {
  const t = useT();
  return (
    <button type="button" className="btn btn-secondary btn-small ob-alone" onClick={() => write(setTeamChoice("alone"))}>
      {t("obAlone")}
    </button>
  );
}

/** The Today card; nothing once every step is done. */
export function FirstStepsCard({ business, progress }: FirstStepsProps) {
  const t = useT();
  const words = useOnboardingWords();
  if (progress.complete || !progress.next) return null;
  const number = (id: StepId) => progress.steps.findIndex((s) => s.id === id) + 1;
  const next = progress.next;
  const nextText = words.step(next, business);
  const NextIcon = stepIcon(next, business);
  const more = progress.steps.filter((s) => !s.done && s.id !== next).slice(0, 2);
  return (
    <section className="card ob-card" aria-labelledby="ob-card-title" data-first-steps>
      <div className="ob-card-head">
        <h2 id="ob-card-title">{t("obTitle")}</h2>
        <button type="button" className="ob-hide" onClick={() => write(setOnboardingHidden(true))}>
          {t("obHide")}
        </button>
      </div>
      <span className="hint">{t("obDoneOf", { done: String(progress.done), total: String(progress.total) })}</span>
      <Bar done={progress.done} total={progress.total} />
      <Link to={stepHref(next, business)} className="ob-next" data-step={next}>
        <NextIcon className="row-icon" aria-hidden="true" />
        <span className="row-text">
          <span className="ob-next-label">
            {t("obNextStep")} · {number(next)}
          </span>
          <span className="row-title">{nextText.title}</span>
          <span className="row-subtitle">{nextText.hint}</span>
        </span>
        <ChevronRight className="row-chevron" aria-hidden="true" />
      </Link>
      {next === "team" && <AloneButton />}
      {more.map((s) => (
        <Link key={s.id} to={stepHref(s.id, business)} className="ob-row" data-step={s.id}>
          <span className="ob-number">{number(s.id)}</span>
          <span className="row-title">{words.step(s.id, business).title}</span>
          <ChevronRight className="row-chevron" aria-hidden="true" />
        </Link>
      ))}
      <Link to="/more/help" className="ob-all">
        {t("obSeeAll")}
      </Link>
    </section>
  );
}

/** Every step as a numbered row; links only for the owner (`linked`). */
export function FirstStepsList({ business, progress, linked }: FirstStepsProps & { linked: boolean }) {
  const t = useT();
  const words = useOnboardingWords();
  return (
    <div className="ob-list" data-first-steps-list>
      <span className="hint">{progress.complete ? t("obAllSet") : t("obDoneOf", { done: String(progress.done), total: String(progress.total) })}</span>
      <Bar done={progress.done} total={progress.total} />
      <ol className="ob-rows">
        {progress.steps.map((s, i) => {
          const text = words.step(s.id, business);
          const inner: ReactNode = (
            <>
              <span className={s.done ? "ob-number done" : "ob-number"}>{s.done ? <Check aria-label={t("obStepDone")} /> : i + 1}</span>
              <span className="row-text">
                <span className={s.done ? "row-title ob-struck" : "row-title"}>{text.title}</span>
                {!s.done && <span className="row-subtitle">{text.hint}</span>}
              </span>
            </>
          );
          const Icon = stepIcon(s.id, business);
          return (
            <li key={s.id} data-step={s.id} data-done={s.done || undefined}>
              {linked && !s.done ? (
                <Link to={stepHref(s.id, business)} className="ob-row">
                  {inner}
                  <ChevronRight className="row-chevron" aria-hidden="true" />
                </Link>
              ) : (
                <div className="ob-row">
                  {inner}
                  <Icon className="row-chevron" aria-hidden="true" />
                </div>
              )}
              {linked && !s.done && s.id === "team" && <AloneButton />}
            </li>
          );
        })}
      </ol>
    </div>
  );
}
