// The keyboard-wedge scanner's on/off switch lives in local storage; unusable storage reads as off-switch unset.
export function localFlag(key: string): boolean {
  try {
    return globalThis.localStorage?.getItem(key) === "1";
  } catch {
    return false;
  }
}

export function setLocalFlag(key: string, on: boolean): void {
  try {
    if (on) globalThis.localStorage?.setItem(key, "1");
    else globalThis.localStorage?.removeItem(key);
  } catch {
    // Storage that cannot be used keeps the default.
  }
}
