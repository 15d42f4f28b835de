import { useSyncExternalStore } from "react";

function media(query: string): MediaQueryList | null {
  try {
    return typeof window !== "undefined" && typeof window.matchMedia === "function" ? window.matchMedia(query) : null;
  } catch {
    return null;
  }
}

export function useMediaQuery(query: string): boolean {
  return useSyncExternalStore(
    (l) => {
      const m = media(query);
      m?.addEventListener("change", l);
      return () => m?.removeEventListener("change", l);
    },
    () => media(query)?.matches ?? false,
    () => false,
  );
}

export const DESK_QUERY = "(min-width: 1024px)";
export const useWideScreen = () => useMediaQuery(DESK_QUERY);
export const useReducedMotion = () => useMediaQuery("(prefers-reduced-motion: reduce)");
export const prefersReducedMotion = () => media("(prefers-reduced-motion: reduce)")?.matches ?? false;
