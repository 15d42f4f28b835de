// Stand-in for the usage reports' `trackAction`: the usage module is not in the interface yet,
// and where usage reporting is not active an action is simply not recorded. The page never
// waits for it. The usage reports' work replaces this file's body with a call into them.
export function trackAction(_action: string): void {}
