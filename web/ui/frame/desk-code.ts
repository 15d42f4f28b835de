// The desk frame's code, a chunk of its own that phones never fetch. On a wide screen it is
// fetched at the page's start beside the gate's, and the gate holds its splash until it is in,
// so that the frame and its first page are drawn in one pass. Drawn behind a Suspense boundary
// instead, the frame would wait a further 300 ms: React holds what a boundary reveals until
// that long after its fallback was shown.
import { lazy, useEffect, useRef, useSyncExternalStore, type ReactNode } from "react";
import { DESK_QUERY, useWideScreen } from "../kit/media";

export type DeskFrameComponent = (props: { children: ReactNode }) => ReactNode;

let loaded: DeskFrameComponent | null = null;
let failed = false;
let loading: Promise<DeskFrameComponent> | null = null;
const listeners = new Set<() => void>();

function settle(): void {
  for (const l of [...listeners]) l();
}

/** Fetches the desk frame's code once; a failed fetch may be tried again. */
export function loadDeskFrame(): Promise<DeskFrameComponent> {
  loading ??= import("../desk/DeskFrame").then(
    (module) => {
      loaded = module.default;
      settle();
      return loaded;
    },
    (error) => {
      loading = null;
      failed = true;
      settle();
      throw error;
    },
  );
  return loading;
}

/** At the page's start: the desk frame's code when the screen is wide enough for the desk. */
export function preloadDeskFrame(): void {
  try {
    if (!window.matchMedia(DESK_QUERY).matches) return;
  } catch {
    return;
  }
  loadDeskFrame().catch(() => undefined);
}

/** The desk frame when its code is in; null until then. */
export function loadedDeskFrame(): DeskFrameComponent | null {
  return loaded;
}

/** The desk frame behind a Suspense boundary, for a frame drawn before its code is in. */
export const LazyDeskFrame = lazy(() => loadDeskFrame().then((frame) => ({ default: frame })));

/**
 * Whether the frame can be drawn now: on a narrow screen, when nothing waits for it, or once
 * the desk's code is in (or could not be fetched: the boundary then shows what went wrong).
 * Only the application's first drawing waits: a window widened later keeps its page on screen
 * and the frame's own boundary fetches the code.
 */
export function useDeskFrameReady(wanted: boolean): boolean {
  const wide = useWideScreen();
  const drawn = useRef(false);
  const waiting = wanted && wide && !drawn.current;
  useEffect(() => {
    if (waiting) loadDeskFrame().catch(() => undefined);
  }, [waiting]);
  const ready = useSyncExternalStore(
    (l) => {
      listeners.add(l);
      return () => listeners.delete(l);
    },
    () => !waiting || loaded !== null || failed,
    () => true,
  );
  useEffect(() => {
    if (wanted && ready) drawn.current = true;
  });
  return ready;
}
