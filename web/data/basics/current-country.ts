// The country this page works in: the open shop's, else the device's last choice, else Kenya.
// Money is shown in its currency, phone numbers are read in its form and some features exist
// only in some countries, so the floor keeps it; the region module names it for the screens.
import { useSyncExternalStore } from "react";
import { readLocal, writeLocal } from "../storage";
import { viewSession } from "../view-session";
import { countryOf, isCountryCode, type Country } from "./countries";

const KEY = "pembrix.country";

// The value set on this page wins over storage for the rest of the page, also when storage
// refused it.
let setOnPage: string | null = null;
const listeners = new Set<() => void>();

function currentCode(): string {
  if (setOnPage) return setOnPage;
  const stored = readLocal(KEY);
  return isCountryCode(stored) ? stored : "KE";
}

export function currentCountry(): Country {
  return countryOf(currentCode());
}

export function currentCurrency(): string {
  return currentCountry().currency;
}

/**
 * An unknown code becomes Kenya. A viewing copy's country is the viewed shop's, for this page
 * only: the device's own choice is left as it was.
 */
export function setCountry(code: string | null | undefined): void {
  const next = isCountryCode(code) ? code : "KE";
  if (next === setOnPage) return;
  setOnPage = next;
  if (!viewSession()) writeLocal(KEY, next);
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useCountry(): Country {
  return useSyncExternalStore(subscribe, currentCountry, currentCountry);
}

/** Forgets the value set on this page; for tests only. */
export function resetCountryForTests(): void {
  setOnPage = null;
}
