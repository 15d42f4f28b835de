// Page transitions: the kind of move is put on the root element for the style sheet, and the
// router is asked for a view transition where the browser has typed ones and motion is welcome.
import { prefersReducedMotion } from "./kit/media";
import { viewTransitionType, type ViewTransitionType } from "./paths";

export function viewTransitionsOn(): boolean {
  if (typeof document === "undefined" || prefersReducedMotion()) return false;
  const vt = (globalThis as { ViewTransition?: { prototype: object } }).ViewTransition;
  return typeof document.startViewTransition === "function" && !!vt && "types" in vt.prototype;
}

export function markTransition(type: ViewTransitionType): void {
  document.documentElement.setAttribute("data-vt", type);
}

function historyIndex(state: unknown): number {
  const idx = (state as { idx?: unknown } | null)?.idx;
  return typeof idx === "number" ? idx : 0;
}

// A view transition is only decoration: the browser skips one when another navigation comes first
// (AbortError) or the page is hidden or left meanwhile (InvalidStateError), and the router drops
// the transition object, so those rejections would reach the page as unhandled errors. Every
// transition gets handlers on its promises; a real failure is still logged.
const expectedSkip = (error: unknown) => error instanceof DOMException && (error.name === "AbortError" || error.name === "InvalidStateError");
let guarded = false;
export function guardViewTransitions(doc: Document = document): void {
  if (guarded || typeof doc.startViewTransition !== "function") return;
  guarded = true;
  const start = doc.startViewTransition.bind(doc) as (arg?: unknown) => ViewTransition;
  doc.startViewTransition = ((arg?: unknown) => {
    const transition = start(arg);
    for (const done of [transition.ready, transition.updateCallbackDone, transition.finished]) {
      done?.catch((error: unknown) => {
        if (!expectedSkip(error)) console.error("view transition", error);
      });
    }
    return transition;
  }) as Document["startViewTransition"];
}

/** For tests: the next guardViewTransitions call wraps again. */
export function resetTransitionGuardForTests(): void {
  guarded = false;
}

let watching = false;
let placeNoted: (() => void) | null = null;
/** Back and forward: the direction comes from the history index. */
export function watchHistoryTransitions(): void {
  if (watching) return;
  watching = true;
  let last = { path: location.pathname, idx: historyIndex(history.state) };
  placeNoted = () => (last = { path: location.pathname, idx: historyIndex(history.state) });
  window.addEventListener("popstate", (e) => {
    const idx = historyIndex(e.state);
    markTransition(viewTransitionType(last.path, location.pathname, idx - last.idx));
    last = { path: location.pathname, idx };
  });
}

/** The root tells where the page is after every move, so that back and forward compare right. */
export function notePlace(): void {
  placeNoted?.();
}
