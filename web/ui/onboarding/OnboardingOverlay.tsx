// Which onboarding view the app gate puts over the page: for an owner still being guided, the
// tour (once per business on this device) and then the guided set-up; for everyone else the
// tour once. Nothing shows until what it depends on has been read, and nothing in an
// administrator's viewing copy, which looks at a shop as its owner left it.
import { useBusiness, useRole } from "../../data/live";
import { viewSession } from "../../data/view-session";
import type { Role } from "../../data/rights";
import { markTourSeen, useGuidedProgress, useTourSeen } from "../../lib/onboarding/state";
import type { OnboardingBusiness } from "../../lib/onboarding/steps";
import { GuideTour } from "./GuideTour";
import { GuidedSetup } from "./GuidedSetup";

export function OnboardingOverlay() {
  const business = useBusiness();
  const role = useRole();
  const seen = useTourSeen(business?.id);
  if (!business || role === undefined || viewSession()) return null;
  if (role === "owner" && business.settings?.onboarding?.guided !== true) return <OwnerGuide business={business} seen={seen} />;
  if (seen === false) return <Tour business={business} role={role} guided={false} />;
  return null;
}

function Tour({ business, role, guided }: { business: OnboardingBusiness & { id: string }; role: Role; guided: boolean }) {
  return <GuideTour business={business} role={role} guided={guided} onClose={() => void markTourSeen(business.id).catch(() => {})} />;
}

function OwnerGuide({ business, seen }: { business: OnboardingBusiness & { id: string }; seen: boolean | undefined }) {
  const guided = useGuidedProgress();
  // The tour waits for the guided state too, so that its last card does not change under the owner.
  if (seen === undefined || !guided) return null;
  if (!seen) return <Tour business={business} role="owner" guided={!guided.closed && guided.current !== null} />;
  return <GuidedSetup business={business} guided={guided} />;
}
