// The confirmation after something was saved: a card with a self-drawing tick, announced as a
// status, taking no clicks. Drawn outside React so that any operation can call it.
import { prefersReducedMotion } from "./media";

export const SAVED_MS = 1_300;
export const SAVED_BIG_MS = 1_900;

let current: { el: HTMLElement; timer: ReturnType<typeof setTimeout> } | null = null;

// The card's markup is parsed once and copied for each moment: parsing it again came to several
// times the cost of the copy, on the till's path from a save's commit to its moment.
let card: HTMLTemplateElement | null = null;

function cardCopy(): DocumentFragment {
  if (!card) {
    card = document.createElement("template");
    card.innerHTML =
      '<div class="saved-card"><svg viewBox="0 0 52 52" width="64" height="64" aria-hidden="true">' +
      '<circle class="saved-circle" cx="26" cy="26" r="23" pathLength="1"/><path class="saved-tick" d="M15 27l7 7 15-16" pathLength="1"/></svg>' +
      '<strong class="saved-title"></strong><span class="saved-detail"></span></div>';
  }
  return card.content.cloneNode(true) as DocumentFragment;
}

export function showSavedMoment(title: string, detail?: string, big = false): void {
  try {
    navigator.vibrate?.(big ? [35, 70, 35] : 35);
  } catch {
    // vibration refused or missing
  }
  if (current) {
    clearTimeout(current.timer);
    current.el.remove();
    current = null;
  }
  const el = document.createElement("div");
  el.className = `saved-moment${big ? " big" : ""}${prefersReducedMotion() ? " still" : ""}`;
  el.setAttribute("role", "status");
  el.setAttribute("aria-live", "polite");
  el.appendChild(cardCopy());
  // Texts go in as text: a customer's name is not markup.
  el.querySelector(".saved-title")!.textContent = title;
  const detailEl = el.querySelector<HTMLElement>(".saved-detail")!;
  if (detail) detailEl.textContent = detail;
  else detailEl.remove();
  document.body.appendChild(el);
  const timer = setTimeout(() => {
    el.remove();
    if (current?.el === el) current = null;
  }, big ? SAVED_BIG_MS : SAVED_MS);
  current = { el, timer };
}
