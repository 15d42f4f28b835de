// Which host the interface runs in. Decided afresh whenever asked; nothing is stored.
import { mobileRuntime } from "./mobile";

/** The desktop shell's bridge: its command-call function answers a JSON value or rejects with a text. */
export interface DesktopBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

export type HostKind = "desktop" | "mobile" | "installed" | "web";

/** The site's address, fixed when the interface is built; links that leave the device are built on it in a shell. */
export const SITE_URL: string = import.meta.env?.VITE_SITE_URL || "https://tellimoro.com";

export function desktopBridge(): DesktopBridge | undefined {
  if (typeof window === "undefined") return undefined;
  const bridge = (window as unknown as { tellimoroDesktop?: { invoke?: unknown } }).tellimoroDesktop;
  return bridge && typeof bridge.invoke === "function" ? (bridge as DesktopBridge) : undefined;
}

export function isDesktopShell(): boolean {
  return desktopBridge() !== undefined;
}

export function isMobileShell(): boolean {
  try {
    return mobileRuntime()?.isNativePlatform?.() === true;
  } catch {
    return false;
  }
}

export function isNativeShell(): boolean {
  return isDesktopShell() || isMobileShell();
}

/** Shown as a stand-alone app by the browser (display mode, or the browser's own flag). */
function displayedStandalone(): boolean {
  if (typeof window === "undefined") return false;
  try {
    if (window.matchMedia?.("(display-mode: standalone)").matches) return true;
  } catch {
    // no media queries: fall through to the browser's own flag
  }
  return (window.navigator as Navigator & { standalone?: boolean }).standalone === true;
}

/**
 * Runs as an installed app: inside either shell, or shown stand-alone by the browser. The
 * landing pages give way to the application here, and usage reports count it as installed.
 */
export function isInstalledApp(): boolean {
  if (typeof window === "undefined") return false;
  return isNativeShell() || displayedStandalone();
}

export function hostKind(): HostKind {
  if (isDesktopShell()) return "desktop";
  if (isMobileShell()) return "mobile";
  return displayedStandalone() ? "installed" : "web";
}

export function siteOrigin(): string {
  if (isNativeShell()) return SITE_URL.replace(/\/+$/, "");
  return window.location.origin;
}

/**
 * The page's own origin as scheme://host. A page of the desktop shell's own scheme may report
 * its origin as "null"; its links still resolve against scheme and host.
 */
export function pageOrigin(): string {
  const { origin, protocol, host } = window.location;
  return origin && origin !== "null" ? origin : `${protocol}//${host}`;
}
