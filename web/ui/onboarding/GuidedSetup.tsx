// The guided set-up: a full-screen overlay that walks a new owner through adding items, maybe a
// customer, and the first sale. While a step is being done, a bar on top leads back to it.
import { useEffect, useRef, useState } from "react";
import { Check } from "lucide-react";
import { useLocation, useNavigate } from "react-router";
import { useT } from "../../lib/i18n/useT";
import { closeGuided, skipGuidedStep } from "../../lib/onboarding/state";
import { stepHref, type GuidedProgress, type GuidedStepId, type OnboardingBusiness } from "../../lib/onboarding/steps";
import { Button, toast } from "../kit";
import { stepIcon, useOnboardingWords } from "./words";
import "./onboarding.css";

export interface GuidedSetupProps {
  business: OnboardingBusiness;
  guided: GuidedProgress;
}

const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));

/** A sale's own page, where the receipt is sent after saving. */
const onSalePage = (path: string) => path.startsWith("/sales/") && path.replace(/\/+$/, "") !== "/sales/new";

export function GuidedSetup({ business, guided }: GuidedSetupProps) {
  const location = useLocation();
  const navigate = useNavigate();
  const [doing, setDoing] = useState<GuidedStepId | null>(null);
  const [pressed, setPressed] = useState(false);
  const closing = useRef(false);
  const doingStep = doing ? guided.steps.find((s) => s.id === doing) : undefined;
  const nothingToShow = !guided.closed && !guided.current && !doing && !pressed;

  // A shop that already has its first sale, or skipped everything before, never sees the overlay.
  useEffect(() => {
    if (!nothingToShow || closing.current) return;
    closing.current = true;
    closeGuided()
      .catch(() => {})
      .finally(() => (closing.current = false));
  }, [nothingToShow]);

  if (guided.closed || nothingToShow) return null;
  const n = doing ? guided.steps.findIndex((s) => s.id === doing) + 1 : 0;
  if (doingStep && !doingStep.done) return <DoingBar business={business} step={doingStep.id} n={n} total={guided.steps.length} onBack={() => setDoing(null)} />;
  if (doing === "sale" && doingStep?.done && onSalePage(location.pathname)) return <SaleSavedBar onContinue={() => setDoing(null)} />;

  const open = (step: GuidedStepId) => {
    setPressed(true);
    setDoing(step);
    void navigate(stepHref(step, business));
  };
  const later = async (step: GuidedStepId) => {
    setPressed(true);
    setDoing(null);
    try {
      await skipGuidedStep(step);
    } catch (e) {
      toast.error(errorText(e));
    }
  };
  const finish = async () => {
    try {
      await closeGuided();
      void navigate("/app");
    } catch (e) {
      toast.error(errorText(e));
    }
  };

  if (!guided.current) return <FinishScreen allDone={guided.steps.every((s) => s.done)} onFinish={finish} />;
  return <Overlay business={business} guided={guided} current={guided.current} justDone={doingStep?.done ? doingStep.id : null} onNow={open} onLater={later} />;
}

function DoingBar({ business, step, n, total, onBack }: { business: OnboardingBusiness; step: GuidedStepId; n: number; total: number; onBack: () => void }) {
  const t = useT();
  const words = useOnboardingWords();
  useBarSpace();
  return (
    <div className="guided-bar no-print" role="status" data-guided-bar={step}>
      <span className="guided-bar-text">
        <span className="guided-bar-count">{t("guidedBar", { n: String(n), total: String(total) })}</span>
        <strong>{words.step(step, business).title}</strong>
      </span>
      <button type="button" className="guided-bar-button" onClick={onBack}>
        {t("guidedBackToSetUp")}
      </button>
    </div>
  );
}

function SaleSavedBar({ onContinue }: { onContinue: () => void }) {
  const t = useT();
  useBarSpace();
  return (
    <div className="guided-bar guided-bar-good no-print" role="status" data-guided-bar="saved">
      <span className="guided-bar-text">
        <strong>{t("guidedSaleSaved")}</strong>
      </span>
      <button type="button" className="guided-bar-button" onClick={onContinue}>
        {t("guidedContinue")}
      </button>
    </div>
  );
}

/** Pushes the frames down while the bar is on top of them. */
function useBarSpace(): void {
  useEffect(() => {
    const root = document.documentElement;
    root.classList.add("guided-bar-on");
    return () => root.classList.remove("guided-bar-on");
  }, []);
}

interface OverlayProps {
  business: OnboardingBusiness;
  guided: GuidedProgress;
  current: GuidedStepId;
  justDone: GuidedStepId | null;
  onNow: (step: GuidedStepId) => void;
  onLater: (step: GuidedStepId) => void;
}

function Overlay({ business, guided, current, justDone, onNow, onLater }: OverlayProps) {
  const t = useT();
  const words = useOnboardingWords();
  const index = guided.steps.findIndex((s) => s.id === current);
  const text = words.step(current, business);
  const Icon = stepIcon(current, business);
  return (
    <div className="onboarding-screen" role="dialog" aria-modal="true" aria-labelledby="guided-title" data-guided-step={current}>
      <div className="onboarding-inner">
        <p className="hint guided-kicker">{t("guidedTitle")}</p>
        <span className="hint">{t("guidedStepOf", { n: String(index + 1), total: String(guided.steps.length) })}</span>
        <div className="guided-segments" aria-hidden="true">
          {guided.steps.map((s) => (
            <span key={s.id} className={`guided-segment ${s.done ? "done" : s.id === current ? "current" : "open"}`} />
          ))}
        </div>
        {justDone && (
          <p className="notice guided-done" role="status">
            <Check aria-hidden="true" /> {t("guidedJustDone", { step: words.step(justDone, business).title })}
          </p>
        )}
        <div className="card guided-card">
          <span className="onboarding-icon">
            <Icon aria-hidden="true" />
          </span>
          <h1 id="guided-title">{text.title}</h1>
          <p className="onboarding-lead">{text.hint}</p>
        </div>
        <ol className="guided-list">
          {guided.steps.map((s) => (
            <li key={s.id} className={s.done ? "done" : s.id === current ? "current" : undefined}>
              {words.step(s.id, business).title}
            </li>
          ))}
        </ol>
        <div className="onboarding-actions">
          <Button onClick={() => onNow(current)}>{t("guidedDoNow")}</Button>
          <Button kind="secondary" onClick={() => onLater(current)}>
            {t("guidedDoLater")}
          </Button>
          <p className="hint guided-later-hint">{t("guidedLaterHint")}</p>
        </div>
      </div>
    </div>
  );
}

function FinishScreen({ allDone, onFinish }: { allDone: boolean; onFinish: () => void }) {
  const t = useT();
  return (
    <div className="onboarding-screen" role="dialog" aria-modal="true" aria-labelledby="guided-finish" data-guided-finish={allDone ? "ready" : "later"}>
      <div className="onboarding-inner">
        <div className="card guided-card">
          <span className="onboarding-icon">
            <Check aria-hidden="true" />
          </span>
          <h1 id="guided-finish">{allDone ? t("guidedReadyTitle") : t("guidedLaterTitle")}</h1>
          <p className="onboarding-lead">{allDone ? t("guidedReadyBody") : t("guidedLaterBody")}</p>
        </div>
        <div className="onboarding-actions">
          <Button onClick={onFinish}>{t("guidedGoToday")}</Button>
        </div>
      </div>
    </div>
  );
}
