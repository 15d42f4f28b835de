import { useSyncExternalStore } from "react";
import { viewSession } from "../../data/view-session";
import { readStored, writeStored } from "../i18n/storage";
import { countryOf, isCountryCode, type Country } from "./countries";

const KEY = "pembrix.country";

// The value set on this page wins over storage for the rest of the page, also when storage
// refused it.
let setOnPage: string | null = null;
const listeners = new Set<() => void>();

function currentCode(): string {
  if (setOnPage) return setOnPage;
  const stored = readStored(KEY);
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
  if (!viewSession()) writeStored(KEY, next);
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useCountry(): Country {
  return useSyncExternalStore(subscribe, currentCountry, currentCountry);
}

/** The name to show for mobile money: the country's own service, else the generic words. */
export function mobileMoneyLabel(t: (key: string) => string): string {
  return currentCountry().momo ?? t("methodMobileMoney");
}

/** Forgets the value set on this page; for tests only. */
export function resetCountryForTests(): void {
  setOnPage = null;
}
