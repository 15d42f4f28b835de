import { useSyncExternalStore } from "react";

function media(query: string): MediaQueryList | null {
  try {
    return typeof window !== "undefined" && typeof window.matchMedia === "function" ? window.matchMedia(query) : null;
  } catch {
    return null;
  }
}

// One list per query for the page, its answer kept from its change events: asking the browser
// at every render of every screen (a new list each time, evaluated against a layout that may
// be out of date) cost the till milliseconds per keypress.
interface Watched {
  list: MediaQueryList | null;
  matches: boolean;
  listeners: Set<() => void>;
}

const watched = new Map<string, Watched>();

// Printing lays the page out again at the paper's width, and the queries answer for the paper.
// The screen has not changed: while a print is laid out the answers stay as they were, or a
// desk printing at A4 width would swap its frame and draw the page afresh, its choices lost.
let printing = false;
let printWatch: MediaQueryList | null | undefined;

function printLaidOut(): boolean {
  if (printWatch === undefined) {
    printWatch = media("print");
    try {
      window.addEventListener("beforeprint", () => (printing = true));
      window.addEventListener("afterprint", () => {
        printing = false;
        catchUp();
      });
    } catch {
      // no window: nothing prints
    }
    printWatch?.addEventListener("change", (e) => {
      if (!e.matches && !printing) catchUp();
    });
  }
  return printing || (printWatch?.matches ?? false);
}

function settle(w: Watched, matches: boolean): void {
  if (w.matches === matches) return;
  w.matches = matches;
  for (const l of [...w.listeners]) l();
}

/** The answers the screen gives once printing is over. */
function catchUp(): void {
  for (const w of watched.values()) if (w.list) settle(w, w.list.matches);
}

function watch(query: string): Watched {
  let w = watched.get(query);
  if (!w) {
    const list = media(query);
    const made: Watched = { list, matches: list?.matches ?? false, listeners: new Set() };
    printLaidOut();
    list?.addEventListener("change", (e) => {
      if (!printLaidOut()) settle(made, e.matches);
    });
    w = made;
    watched.set(query, w);
  }
  return w;
}

export function useMediaQuery(query: string): boolean {
  return useSyncExternalStore(
    (l) => {
      const w = watch(query);
      w.listeners.add(l);
      return () => w.listeners.delete(l);
    },
    () => watch(query).matches,
    () => false,
  );
}

export const DESK_QUERY = "(min-width: 1024px)";
export const useWideScreen = () => useMediaQuery(DESK_QUERY);
export const useReducedMotion = () => useMediaQuery("(prefers-reduced-motion: reduce)");
export const prefersReducedMotion = () => watch("(prefers-reduced-motion: reduce)").matches;
