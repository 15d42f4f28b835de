// What comes before the application: the language, the PIN lock, the first-run setup; then
// the application in its frame with at most one overlay.
import type { ReactNode } from "react";
import { LanguageScreen } from "../lib/i18n/LanguageScreen";
import type { Language } from "../lib/i18n/languages";
import { AppFrame } from "./frame/AppFrame";
import {
  GateOverlay,
  PinLockScreen,
  RecoveryPasswordDialog,
  ReminderNotifications,
  SetupScreen,
  ViewAsBanner,
} from "./gate-slots";

export interface AppGateProps {
  language: Language | null;
  business: unknown | null;
  locked: boolean;
  children: ReactNode;
}

function gated({ language, business, locked, children }: AppGateProps): ReactNode {
  if (!language) return <LanguageScreen />;
  if (locked) return <PinLockScreen />;
  const app = (
    <>
      <AppFrame>{children}</AppFrame>
      <ReminderNotifications />
      <GateOverlay />
    </>
  );
  if (!business) return <SetupScreen>{app}</SetupScreen>;
  return app;
}

export default function AppGate(props: AppGateProps) {
  return (
    <>
      <ViewAsBanner />
      {gated(props)}
      <RecoveryPasswordDialog />
    </>
  );
}
