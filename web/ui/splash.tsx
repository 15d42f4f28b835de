// The splash holds the first screen back until the application knows what to show, and for a
// moment of branding: long on a device's first start, short afterwards. Where the page itself
// drew it before any code ran (index.html, for /app), its time counts from that drawing, and the
// drawn copy stays on top until the application's own splash gives way to the first screen.
import { useEffect, useLayoutEffect, useSyncExternalStore } from "react";
import { viewSession } from "../data/view-session";
import { readStored, writeStored } from "../lib/i18n/storage";

export const SPLASH_SEEN_KEY = "pembrix.splash-seen";
export const FIRST_SPLASH_MS = 900;
export const LATER_SPLASH_MS = 250;

let duration: number | null = null;
let done = false;
const listeners = new Set<() => void>();

/** This page's splash time, chosen once: long when the device never showed it before. */
export function splashDuration(): number {
  if (duration === null) {
    const seen = readStored(SPLASH_SEEN_KEY) === "1";
    duration = seen ? LATER_SPLASH_MS : FIRST_SPLASH_MS;
    // A viewing copy writes nothing of the device's own.
    if (!seen && !viewSession()) writeStored(SPLASH_SEEN_KEY, "1");
    const drawnAt = Number(bootSplash()?.getAttribute("data-at"));
    const shownFor = Number.isFinite(drawnAt) && drawnAt > 0 ? performance.now() - drawnAt : 0;
    setTimeout(() => {
      done = true;
      listeners.forEach((l) => l());
    }, Math.max(0, duration - shownFor));
  }
  return duration;
}

/** False until the splash time has passed once in this page, then true for good. */
export function useSplashDone(): boolean {
  splashDuration();
  return useSyncExternalStore(
    (l) => {
      listeners.add(l);
      return () => listeners.delete(l);
    },
    () => done,
    () => false,
  );
}

export function LogoMark({ size = 88, animated = false }: { size?: number; animated?: boolean }) {
  return (
    <svg className={animated ? "logo-mark drawing" : "logo-mark"} viewBox="0 0 48 48" width={size} height={size} aria-hidden="true">
      <rect className="logo-box" x="2" y="2" width="44" height="44" rx="12" pathLength={1} />
      <path className="logo-t" d="M14 16h20M24 16v20" pathLength={1} />
    </svg>
  );
}

// ---- the copy drawn by the page before its code ran

const BOOT_SPLASH_ID = "boot-splash";
let splashesShown = 0;

function bootSplash(): Element | null {
  return typeof document === "undefined" ? null : document.getElementById(BOOT_SPLASH_ID);
}

function dropBootSplashUnlessShown(): void {
  if (splashesShown === 0) bootSplash()?.remove();
}

/**
 * For the root, after its first drawing: a page drawn without a splash (the language picker, a
 * public page) takes the page's own copy away at once.
 */
export function useBootSplashHandedOver(): void {
  useEffect(() => dropBootSplashUnlessShown(), []);
}

export function Splash() {
  const ms = splashDuration();
  // One splash gives way to another in the same commit (a boundary's fallback to the gate's
  // own); the drawn copy goes only once none is left after it.
  useLayoutEffect(() => {
    splashesShown++;
    return () => {
      splashesShown--;
      queueMicrotask(dropBootSplashUnlessShown);
    };
  }, []);
  return (
    <div className="splash" role="status" aria-label="Tellimoro" data-splash-ms={ms}>
      <LogoMark animated />
      <span className="wordmark">Tellimoro</span>
      <span className="splash-bar" aria-hidden="true">
        <span />
      </span>
    </div>
  );
}
