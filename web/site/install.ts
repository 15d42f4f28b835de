// The browser's offer to install the web app, kept for the landing page's install button.
// Nothing is stored: a reload starts again from "unavailable".
import { useSyncExternalStore } from "react";

export type InstallPromptState = "ready" | "installed" | "unavailable";

interface InstallPromptEvent extends Event {
  prompt(): Promise<void> | void;
  userChoice: Promise<{ outcome: "accepted" | "dismissed" }>;
}

let kept: InstallPromptEvent | null = null;
let installed = false;
let listening = false;
const listeners = new Set<() => void>();
const tell = () => listeners.forEach((l) => l());

export function listenForInstall(): void {
  if (listening || typeof window === "undefined") return;
  listening = true;
  window.addEventListener("beforeinstallprompt", (event) => {
    event.preventDefault();
    kept = event as InstallPromptEvent;
    tell();
  });
  window.addEventListener("appinstalled", () => {
    kept = null;
    installed = true;
    tell();
  });
}

export function installPromptState(): InstallPromptState {
  if (installed) return "installed";
  return kept ? "ready" : "unavailable";
}

export function onInstallPromptChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useInstallPromptState(): InstallPromptState {
  return useSyncExternalStore(onInstallPromptChange, installPromptState, () => "unavailable");
}

/** Shows the browser's install dialog; true when the visitor accepted. Never throws. */
export async function promptInstall(): Promise<boolean> {
  const event = kept;
  if (!event) return false;
  // The offer goes away whatever the answer: a prompt event can be shown only once.
  kept = null;
  tell();
  try {
    await event.prompt();
    const choice = await event.userChoice;
    return choice?.outcome === "accepted";
  } catch {
    return false;
  }
}

export function resetInstallForTests(): void {
  kept = null;
  installed = false;
}
