// The screens that the app gate puts in front of the application and that other parts of the
// interface draw. Each is one named slot here; until its screen exists the slot lets the
// application through (or draws nothing), so the gate's order is already the final one.
import { useEffect, type ReactNode } from "react";
import { startPinLock, useLocked as usePinLocked } from "../data/pin";
import { useBusiness, useRole, useUserName } from "../data/live";
import { needsOwnerContact } from "../lib/setup";
import { OnboardingOverlay } from "./onboarding";
import { OwnerContactOverlay, SetupScreen as FirstRunSetup } from "./setup";

/** Banner while an admin looks at a viewing copy of a shop. */
export { ViewAsBanner } from "./view-as/ViewAsBanner";

/**
 * Whether the PIN lock holds the app; undefined while unknown. Start-up starts the lock on
 * application paths; a site page that moves to the app in place starts it here, once.
 */
export function useLocked(): boolean | undefined {
  useEffect(() => void startPinLock(), []);
  return usePinLocked();
}

/** The PIN lock screen. */
export { PinLockScreen } from "./pin/PinLockScreen";

/** First run on a device without a business: the gate leaves it once the business exists. */
export function SetupScreen(_props: { children: ReactNode }): ReactNode {
  return <FirstRunSetup />;
}

/** Overlays after the gate: owner contact first, then the welcome tour or the guided set-up. */
export function GateOverlay(): ReactNode {
  const role = useRole();
  const userName = useUserName();
  const business = useBusiness();
  if (role === "owner" && (userName === undefined || business === undefined)) return null;
  if (role === "owner" && business && needsOwnerContact(business)) return <OwnerContactOverlay />;
  return <OnboardingOverlay />;
}

/** The new-password dialog while a recovery link is handled. */
export { RecoveryPasswordDialog } from "./pin/RecoveryPasswordDialog";

/** Debt reminder notifications of the mobile shell (nothing elsewhere). */
export { ReminderNotifications } from "./reminders/ReminderNotifications";

/** What the mobile shell shares into the app (text, pictures); nothing outside that shell. */
export { ShareReceiver } from "./share/ShareReceiver";
