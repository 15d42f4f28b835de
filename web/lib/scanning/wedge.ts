// Keyboard-wedge scanners type a code and Enter faster than any person. The detector tells such
// a burst from typing; the listener hands bursts to the screen that wants them.
import { viewSession } from "../../data/view-session";

export const WEDGE_GAP_MS = 50;
export const WEDGE_MIN_LENGTH = 6;
export const SCANNER_OFF_KEY = "tellimoro.scanner-off";

export interface WedgeDetector {
  /** One key press; a finished code on Enter, else null. */
  press(key: string, time: number): string | null;
  reset(): void;
}

export function wedgeScanDetector(): WedgeDetector {
  let held: { ch: string; at: number }[] = [];
  return {
    press(key, time) {
      const last = held[held.length - 1];
      if (last && time - last.at > WEDGE_GAP_MS) held = [];
      if (key === "Enter") {
        const code = held.map((k) => k.ch).join("");
        held = [];
        return code.length >= WEDGE_MIN_LENGTH ? code : null;
      }
      if (key === "Shift") return null;
      if (key.length === 1 && key !== " ") held.push({ ch: key, at: time });
      else held = [];
      return null;
    },
    reset() {
      held = [];
    },
  };
}

// A viewing copy's switch lasts its page: it writes nothing of the administrator's device.
let viewing: boolean | null = null;

export function wedgeOn(): boolean {
  if (viewing !== null) return viewing;
  try {
    return globalThis.localStorage?.getItem(SCANNER_OFF_KEY) !== "1";
  } catch {
    return true;
  }
}

/** Turns wedge input on (no entry) or off ("1"); storage that cannot be used keeps what it has. */
export function setWedgeOn(on: boolean): void {
  if (viewSession()) {
    viewing = on;
    return;
  }
  try {
    if (on) globalThis.localStorage?.removeItem(SCANNER_OFF_KEY);
    else globalThis.localStorage?.setItem(SCANNER_OFF_KEY, "1");
  } catch {
    // ignored: the switch stays as it was
  }
}

export interface WedgeScan {
  code: string;
  typedInto: HTMLElement | null;
}

/** Returns false to pass the scan on. */
export type WedgeHandler = (scan: WedgeScan) => boolean | void;

const NOT_TEXT = new Set(["checkbox", "radio", "button", "submit", "range", "file"]);

function fieldOf(el: Element | null): HTMLElement | null {
  if (!el || !(el instanceof HTMLElement)) return null;
  if (el instanceof HTMLTextAreaElement || el.isContentEditable) return el;
  if (el instanceof HTMLInputElement && !NOT_TEXT.has(el.type)) return el;
  return null;
}

const handlers: { fn: WedgeHandler; fallback: boolean }[] = [];
let installed = false;

function install(): void {
  if (installed || typeof window === "undefined") return;
  installed = true;
  const detector = wedgeScanDetector();
  window.addEventListener(
    "keydown",
    (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) {
        detector.reset();
        return;
      }
      const code = detector.press(event.key, event.timeStamp);
      if (!code || !wedgeOn()) return;
      const field = fieldOf(document.activeElement);
      // Typing into an ordinary field stays typing; only scan boxes hand their bursts on.
      if (field && !field.hasAttribute("data-scan-box")) return;
      const scan: WedgeScan = { code, typedInto: field };
      const order = [...handlers.filter((h) => h.fallback), ...handlers.filter((h) => !h.fallback)].reverse();
      for (const h of order) {
        if (h.fn(scan) !== false) {
          event.preventDefault();
          event.stopPropagation();
          return;
        }
      }
    },
    true,
  );
}

/** Registers a handler until the returned function is called. */
export function listenForWedgeScans(fn: WedgeHandler, opts: { fallback?: boolean } = {}): () => void {
  install();
  const entry = { fn, fallback: Boolean(opts.fallback) };
  handlers.push(entry);
  return () => {
    const i = handlers.indexOf(entry);
    if (i >= 0) handlers.splice(i, 1);
  };
}

/** Empties a field so that a controlled input notices: the native setter, then an input event. */
export function clearField(el: HTMLElement | null): void {
  if (!el) return;
  if (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement) {
    const proto = el instanceof HTMLInputElement ? HTMLInputElement.prototype : HTMLTextAreaElement.prototype;
    Object.getOwnPropertyDescriptor(proto, "value")?.set?.call(el, "");
    el.dispatchEvent(new Event("input", { bubbles: true }));
  }
}
