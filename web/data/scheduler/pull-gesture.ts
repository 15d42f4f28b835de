// Pulling the page down on a touch screen starts a run. The gesture's rules, apart from the
// view that draws the indicator.

/** Distance shown that starts a run on release. */
export const PULL_THRESHOLD = 64;
/** Largest distance shown. */
export const PULL_MAX = 96;
/** Distance shown per pixel of finger movement. */
export const PULL_DAMPING = 0.45;
/** Shortest time the spinner turns. */
export const PULL_SPIN_MS = 700;
/** Length of an animated move of the indicator. */
export const PULL_ANIMATION_MS = 200;

export interface PullView {
  /** Distance the indicator has moved down, in pixels. */
  distance: number;
  /** Whether the move to `distance` is animated (it follows the finger otherwise). */
  animated: boolean;
  spinning: boolean;
}

export interface PullEnv {
  /** Scroll position of the page above 0. */
  scrolled(): boolean;
  online(): boolean;
  /** A drawer or dialog is open. */
  overlayOpen(): boolean;
  /** Starts a run (or joins the one running). */
  requestSync(): Promise<void>;
  /** Resolves after `ms`; the page's timers by default. */
  wait?(ms: number): Promise<void>;
}

export interface PullGesture {
  start(x: number, y: number): void;
  move(x: number, y: number): void;
  /** Touch end or cancel; resolves once the indicator is on its way back. */
  end(): Promise<void>;
  view(): PullView;
}

const REST: PullView = { distance: 0, animated: true, spinning: false };

export function createPullGesture(env: PullEnv, onChange: (view: PullView) => void): PullGesture {
  let view: PullView = REST;
  let origin: { x: number; y: number } | null = null;
  let busy = false;
  const wait = env.wait ?? ((ms: number) => new Promise<void>((r) => setTimeout(r, ms)));

  function show(next: PullView): void {
    if (next.distance === view.distance && next.animated === view.animated && next.spinning === view.spinning) return;
    view = next;
    onChange(view);
  }

  function back(): void {
    show(REST);
  }

  return {
    start(x, y) {
      if (busy || env.scrolled() || !env.online() || env.overlayOpen()) {
        origin = null;
        return;
      }
      origin = { x, y };
      show({ distance: 0, animated: false, spinning: false });
    },
    move(x, y) {
      if (!origin || busy) return;
      const dy = y - origin.y;
      const dx = Math.abs(x - origin.x);
      if (dy <= 0 || dx > dy || env.scrolled()) {
        back();
        return;
      }
      show({ distance: Math.min(PULL_MAX, dy * PULL_DAMPING), animated: false, spinning: false });
    },
    async end() {
      if (!origin || busy) return;
      origin = null;
      if (view.distance < PULL_THRESHOLD) {
        back();
        return;
      }
      busy = true;
      show({ distance: PULL_THRESHOLD, animated: true, spinning: true });
      try {
        await Promise.all([env.requestSync().catch(() => {}), wait(PULL_SPIN_MS)]);
      } finally {
        busy = false;
        show(REST);
      }
    },
    view: () => view,
  };
}

/** How the indicator looks at a distance: moved down by it, turned 3° per pixel, fading in up to the threshold. */
export function indicatorLook(distance: number): { translateY: number; rotate: number; opacity: number } {
  return { translateY: distance, rotate: distance * 3, opacity: Math.min(1, distance / PULL_THRESHOLD) };
}
