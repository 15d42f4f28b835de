export { OnboardingOverlay } from "./OnboardingOverlay";
export { GuideTour, type GuideTourProps } from "./GuideTour";
export { GuidedSetup, type GuidedSetupProps } from "./GuidedSetup";
export { FirstStepsCard, FirstStepsList, type FirstStepsProps } from "./FirstSteps";
export { GettingStarted } from "./GettingStarted";
export { TodayFirstSteps } from "./TodayFirstSteps";
