// Colour theme: dark, light or following the system. The boot script in index.html applies the
// stored choice before anything is drawn; this module keeps it applied afterwards.
import { useSyncExternalStore } from "react";
import { viewSession } from "../data/view-session";
import { readStored, writeStored } from "../lib/i18n/storage";
import { isMobileShell } from "../native/host";
import { callMobilePlugin } from "../native/mobile";

export type ThemeChoice = "dark" | "light" | "system";
export const THEME_KEY = "pembrix.theme";
export const DARK_COLOUR = "#0d1426";
export const LIGHT_COLOUR = "#f3f6fd";

/**
 * Inline in the head of index.html, byte for byte (a test holds the two together). Anything
 * unreadable counts as dark.
 */
export const themeBootScript =
  '(function(){var r=document.documentElement;try{var v=localStorage.getItem("pembrix.theme");if(v!=="light"&&v!=="system")v="dark";' +
  'var d=v==="dark"||(v==="system"&&(!window.matchMedia||window.matchMedia("(prefers-color-scheme: dark)").matches));' +
  'r.classList.toggle("dark",d);var m=document.querySelector(\'meta[name="theme-color"]\');if(m)m.setAttribute("content",d?"#0d1426":"#f3f6fd");' +
  '}catch(e){r.classList.add("dark");}})();';

let inMemory: ThemeChoice | null = null;
const listeners = new Set<() => void>();

export function parseTheme(value: unknown): ThemeChoice {
  return value === "light" || value === "system" ? value : "dark";
}

export function getTheme(): ThemeChoice {
  return inMemory ?? parseTheme(readStored(THEME_KEY));
}

function systemDark(): boolean {
  try {
    return typeof window.matchMedia !== "function" || window.matchMedia("(prefers-color-scheme: dark)").matches;
  } catch {
    return true;
  }
}

export function isDark(choice: ThemeChoice): boolean {
  return choice === "dark" || (choice === "system" && systemDark());
}

export function applyTheme(choice: ThemeChoice = getTheme()): void {
  const dark = isDark(choice);
  document.documentElement.classList.toggle("dark", dark);
  const colour = dark ? DARK_COLOUR : LIGHT_COLOUR;
  document.querySelector('meta[name="theme-color"]')?.setAttribute("content", colour);
  if (isMobileShell()) {
    // System bars and window colour of the mobile shell; a shell without them is fine.
    void callMobilePlugin("StatusBar", "setStyle", { style: dark ? "DARK" : "LIGHT" }).catch(() => {});
    void callMobilePlugin("ZembroNative", "setWindowColor", { color: colour }).catch(() => {});
  }
}

export function setTheme(choice: ThemeChoice): void {
  const next = parseTheme(choice);
  // When storage refuses the value, the choice still holds for the rest of the page; a viewing
  // copy writes nothing of the administrator's device, so its choice lasts the page only.
  inMemory = !viewSession() && writeStored(THEME_KEY, next) ? null : next;
  applyTheme(next);
  listeners.forEach((l) => l());
}

let following = false;
/** Applies the stored choice and re-applies "system" whenever the system's preference changes. */
export function startTheme(): void {
  applyTheme();
  if (following || typeof window.matchMedia !== "function") return;
  following = true;
  try {
    window.matchMedia("(prefers-color-scheme: dark)").addEventListener("change", () => {
      if (getTheme() === "system") applyTheme("system");
    });
  } catch {
    // old engines without media query events: the choice is applied at start only
  }
}

export function useTheme(): ThemeChoice {
  return useSyncExternalStore(
    (l) => {
      listeners.add(l);
      return () => listeners.delete(l);
    },
    getTheme,
    () => "dark" as ThemeChoice,
  );
}
