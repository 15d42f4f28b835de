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

function watch(query: string): Watched {
  let w = watched.get(query);
  if (!w) {
    const list = media(query);
    const made: Watched = { list, matches: list?.matches ?? false, listeners: new Set() };
    list?.addEventListener("change", (e) => {
      made.matches = e.matches;
      for (const l of [...made.listeners]) l();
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
