// The help home's corner for new users: the tour again, and the first steps of this business.
import { useState } from "react";
import { PlayCircle } from "lucide-react";
import { useBusiness, useRole } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { setOnboardingHidden, useFirstStepsProgress } from "../../lib/onboarding/state";
import { isOnboardingHidden } from "../../lib/onboarding/steps";
import { Button, toast } from "../kit";
import { FirstStepsList } from "./FirstSteps";
import { GuideTour } from "./GuideTour";
import { useOnboardingWords } from "./words";
import "./onboarding.css";

export function GettingStarted() {
  const t = useT();
  const words = useOnboardingWords();
  const business = useBusiness();
  const role = useRole() ?? "owner";
  const progress = useFirstStepsProgress();
  const [touring, setTouring] = useState(false);
  if (!business) return null;
  const owner = role === "owner";
  return (
    <section className="ob-getting-started" aria-labelledby="ob-getting-started">
      <h2 id="ob-getting-started">{t("obGettingStarted")}</h2>
      <button type="button" className="row-link ob-tour-again" onClick={() => setTouring(true)}>
        <PlayCircle className="row-icon" aria-hidden="true" />
        <span className="row-text">
          <span className="row-title">{t("obTourAgain")}</span>
        </span>
      </button>
      <h3>{t("obTitle")}</h3>
      <p className="hint">{owner ? t("obChosenFor", { kind: words.kind(business) }) : t("obOwnerSets")}</p>
      {progress && <FirstStepsList business={business} progress={progress} linked={owner} />}
      {owner && progress && !progress.complete && isOnboardingHidden(business) && (
        <Button kind="secondary" onClick={() => void setOnboardingHidden(false).catch((e) => toast.error(String(e instanceof Error ? e.message : e)))}>
          {t("obShowOnToday")}
        </Button>
      )}
      {touring && <GuideTour business={business} role={role} guided={false} onClose={() => setTouring(false)} />}
    </section>
  );
}
