// Links that open the mobile app at a page: the app's own `tellimoro://open/...` links, the
// site's https links the shell is registered for, and taps on the app's local notifications.
import { isMobileShell, SITE_URL } from "./host";
import { callMobilePlugin, onMobileEvent } from "./mobile";
import { readSession, writeSession } from "../data/storage";

export const DEEP_LINK_PATHS = ["/app", "/customers", "/sales", "/stock", "/more", "/money", "/join", "/reset", "/statement"] as const;
export const LAUNCH_LINK_KEY = "tellimoro.launch-link";

const OWN_LINK = /^tellimoro:\/\/open(\/[^?#]*)?(\?[^#]*)?(#.*)?$/i;

function siteHost(): string {
  try {
    return new URL(SITE_URL).hostname.toLowerCase().replace(/^www\./, "");
  } catch {
    return "";
  }
}

/**
 * The path as the browser will read it. Encoded dots and slashes are decoded before the checks,
 * since the browser treats `%2e%2e` as `..` when it loads the page; a path that cannot be
 * decoded is refused.
 */
function decodedPath(path: string): string | null {
  try {
    return decodeURIComponent(path);
  } catch {
    return null;
  }
}

function allowedPath(path: string): boolean {
  const plain = decodedPath(path);
  // A backslash reads as a slash in the browser ("/\host" would leave the app).
  if (plain === null || plain.includes("//") || plain.includes("..") || /[\\\u0000-\u001f]/.test(plain)) return false;
  return DEEP_LINK_PATHS.some((target) => plain === target || plain.startsWith(`${target}/`));
}

/** The app page a link opens, or null for a link the app does not follow. */
export function pathForLink(link: string): string | null {
  const text = String(link ?? "").trim();
  let target: string;
  const own = OWN_LINK.exec(text);
  if (own) {
    target = (own[1] || "/app") + (own[2] ?? "") + (own[3] ?? "");
  } else {
    let url: URL;
    try {
      url = new URL(text);
    } catch {
      return null;
    }
    const host = siteHost();
    const name = url.hostname.toLowerCase();
    if (url.protocol !== "https:" || !host || (name !== host && name !== `www.${host}`)) return null;
    target = url.pathname + url.search + url.hash;
  }
  const cut = target.search(/[?#]/);
  let path = cut < 0 ? target : target.slice(0, cut);
  const rest = cut < 0 ? "" : target.slice(cut);
  if (path === "/") path = "/app";
  return allowedPath(path) ? path + rest : null;
}

function here(withHash: boolean): string {
  const { pathname, search, hash } = window.location;
  return pathname + search + (withHash ? hash : "");
}

function goTo(path: string | null, withHash = true): void {
  if (path && path !== here(withHash)) window.location.assign(path);
}

let linksStarted = false;
let notificationsStarted = false;

/** Follows the links the app is opened with: while it runs, and the one it was launched with (once per tab). */
export async function startDeepLinks(): Promise<void> {
  if (linksStarted || !isMobileShell()) return;
  linksStarted = true;
  try {
    await onMobileEvent<{ url?: unknown }>("App", "appUrlOpen", (event) => {
      if (typeof event?.url === "string") goTo(pathForLink(event.url));
    });
  } catch {
    // no link events from this shell
  }
  try {
    const launch = await callMobilePlugin<{ url?: unknown } | undefined>("App", "getLaunchUrl");
    const url = launch?.url;
    if (typeof url !== "string" || !url || url === readSession(LAUNCH_LINK_KEY)) return;
    writeSession(LAUNCH_LINK_KEY, url);
    goTo(pathForLink(url));
  } catch {
    // no launch link
  }
}

/** A tap on one of the app's notifications opens the page its extra data names. */
export async function openFromNotification(hasNotifications: () => Promise<boolean>): Promise<void> {
  if (notificationsStarted || !isMobileShell()) return;
  notificationsStarted = true;
  try {
    if (!(await hasNotifications())) return;
    await onMobileEvent<{ notification?: { extra?: { open?: unknown } } }>("LocalNotifications", "localNotificationActionPerformed", (event) => {
      const open = event?.notification?.extra?.open;
      if (typeof open === "string") goTo(pathForLink(`tellimoro://open${open}`), false);
    });
  } catch {
    // no notification events from this shell
  }
}

export function resetDeepLinksForTests(): void {
  linksStarted = false;
  notificationsStarted = false;
}
