// The screens that the app gate puts in front of the application and that other parts of the
// interface draw. Each is one named slot here; until its screen exists the slot lets the
// application through (or draws nothing), so the gate's order is already the final one.
import type { ReactNode } from "react";
import { OwnerContactOverlay, SetupScreen as FirstRunSetup } from "./setup";

/** Banner while an admin looks at a viewing copy of a shop. */
export function ViewAsBanner(): ReactNode {
  return null;
}

/** Whether the PIN lock holds the app; undefined while unknown. Never locked until the lock exists. */
export function useLocked(): boolean | undefined {
  return false;
}

/** The PIN lock screen. */
export function PinLockScreen(): ReactNode {
  return null;
}

/** First run on a device without a business: the gate leaves it once the business exists. */
export function SetupScreen(_props: { children: ReactNode }): ReactNode {
  return <FirstRunSetup />;
}

/** Overlays after the gate: owner contact first, then (once they exist) the welcome tour and the guided set-up. */
export function GateOverlay(): ReactNode {
  return <OwnerContactOverlay />;
}

/** The new-password dialog while a recovery link is handled. */
export function RecoveryPasswordDialog(): ReactNode {
  return null;
}

/**
 * Debt reminder notifications of the mobile shell: `reminderPlan` scheduled 2 s after its
 * inputs settle, once the due-reminder counts and the shell's notification calls exist.
 */
export function ReminderNotifications(): ReactNode {
  return null;
}

/** What the mobile shell shares into the app (text, pictures); nothing outside that shell yet. */
export function ShareReceiver(): ReactNode {
  return null;
}
