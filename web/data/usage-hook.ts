/**
 * Counts one action of the usage reports (for example "save:sales"). The usage reports put
 * their counter here; until they start (and whenever they are off) nothing happens.
 */
export function countUsageAction(action: string): void {
  void action;
}
