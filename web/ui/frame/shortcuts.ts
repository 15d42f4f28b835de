// Keyboard shortcuts for a counter with a keyboard: one listener per shortcut, quiet while the
// person types into a field (plain keys only) or while a dialog is open.
import { useEffect, useRef } from "react";

const NOT_TEXT = new Set(["checkbox", "radio", "button", "submit", "range"]);

/** The text a key event is compared by: "Ctrl+", "Alt+", then the key (one character upper-cased). */
export function keyText(e: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">): string {
  const key = e.key.length === 1 ? e.key.toUpperCase() : e.key;
  return `${e.ctrlKey || e.metaKey ? "Ctrl+" : ""}${e.altKey ? "Alt+" : ""}${key}`;
}

/** A wanted key in the same form: "ctrl+k" and "Ctrl+K" are one key. */
export function normalizeWantedKey(wanted: string): string {
  const parts = wanted.split("+");
  const key = parts.pop() ?? "";
  const mods = parts.map((p) => p.toLowerCase());
  const ctrl = mods.includes("ctrl") || mods.includes("meta") || mods.includes("cmd");
  const alt = mods.includes("alt");
  // "Ctrl++" leaves an empty last part: the key itself was "+".
  const k = key === "" && wanted.endsWith("+") ? "+" : key;
  return `${ctrl ? "Ctrl+" : ""}${alt ? "Alt+" : ""}${k.length === 1 ? k.toUpperCase() : k}`;
}

export function isTextField(target: EventTarget | null): boolean {
  if (!target || typeof (target as HTMLElement).tagName !== "string") return false;
  const el = target as HTMLElement;
  if (el.isContentEditable) return true;
  const tag = el.tagName;
  if (tag === "TEXTAREA" || tag === "SELECT") return true;
  if (tag === "INPUT") return !NOT_TEXT.has(((el as HTMLInputElement).type || "text").toLowerCase());
  return false;
}

function isFunctionKey(key: string): boolean {
  return /^F([1-9]|1[0-2])$/.test(key);
}

export function isDialogOpen(): boolean {
  return typeof document !== "undefined" && !!document.querySelector('[role="dialog"][data-state="open"], [role="alertdialog"][data-state="open"], dialog[open]');
}

/** Whether a shortcut takes this event: the key rules without running anything. */
export function shortcutTakes(e: KeyboardEvent, wanted: string, inSheets = false): boolean {
  if (e.defaultPrevented || e.repeat) return false;
  if (keyText(e) !== normalizeWantedKey(wanted)) return false;
  const plain = !isFunctionKey(e.key) && !e.ctrlKey && !e.metaKey && !e.altKey;
  if (plain && isTextField(e.target)) return false;
  if (!inSheets && isDialogOpen()) return false;
  return true;
}

/** Runs the handler when the key is pressed; the handler may change between renders. */
export function useShortcut(key: string, handler: (e: KeyboardEvent) => void, opts: { inSheets?: boolean } = {}): void {
  const current = useRef(handler);
  current.current = handler;
  const inSheets = opts.inSheets ?? false;
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!shortcutTakes(e, key, inSheets)) return;
      e.preventDefault();
      current.current(e);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [key, inSheets]);
}

function visible(el: HTMLElement): boolean {
  if (el.hidden || (el as HTMLInputElement).disabled) return false;
  const check = (el as HTMLElement & { checkVisibility?: () => boolean }).checkVisibility;
  if (typeof check === "function") return check.call(el);
  return el.getClientRects().length > 0;
}

/** Puts the focus in the page's first visible search field or scan box, its text selected. */
export function focusSearchBox(): boolean {
  if (typeof document === "undefined") return false;
  const fields = document.querySelectorAll<HTMLInputElement>('input[type="search"], input[data-scan-box]');
  for (const el of fields) {
    if (!visible(el)) continue;
    el.focus();
    el.select?.();
    return true;
  }
  return false;
}
