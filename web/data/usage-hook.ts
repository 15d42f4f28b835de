import { trackAction } from "./usage/start";

/** Counts one action of the usage reports (for example "save:sales"); nothing until they start, or while they are off. */
export function countUsageAction(action: string): void {
  trackAction(action);
}
