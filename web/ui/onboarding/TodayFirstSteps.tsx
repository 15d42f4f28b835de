// The first-steps card where the Today screen puts it: owners only, unless hidden.
import { useBusiness, useRole } from "../../data/live";
import { useFirstStepsProgress } from "../../lib/onboarding/state";
import { isOnboardingHidden } from "../../lib/onboarding/steps";
import { FirstStepsCard } from "./FirstSteps";

export function TodayFirstSteps() {
  const role = useRole();
  const business = useBusiness();
  if (role !== "owner" || !business || isOnboardingHidden(business)) return null;
  return <OwnerCard business={business} />;
}

function OwnerCard({ business }: { business: NonNullable<ReturnType<typeof useBusiness>> }) {
  const progress = useFirstStepsProgress();
  return progress ? <FirstStepsCard business={business} progress={progress} /> : null;
}
