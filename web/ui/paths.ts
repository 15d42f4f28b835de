// What kind of page a path shows. The start-up code decides what to start from the same
// classes; the root layout needs landing pages apart from the other site pages (their language
// comes from the path).
import { pathClass } from "../native/start";

export type PathKind = "public" | "landing" | "site" | "admin" | "app";

/** Where an installed app starts instead of the landing pages. */
export const appStartPath = "/app";

/** Landing page paths and their languages. */
export const landingPaths = { "/": "en", "/sw": "sw", "/fr": "fr", "/pt": "pt" } as const;
export type LandingPath = keyof typeof landingPaths;

function bare(path: string): string {
  return path.split(/[?#]/, 1)[0] || "/";
}

function trimSlashes(path: string): string {
  const cut = path.replace(/\/+$/, "");
  return cut === "" ? "/" : cut;
}

export function landingLanguage(path: string): (typeof landingPaths)[LandingPath] | null {
  const p = trimSlashes(bare(path));
  return Object.prototype.hasOwnProperty.call(landingPaths, p) ? landingPaths[p as LandingPath] : null;
}

export function isPublicPath(path: string): boolean {
  return pathClass(path) === "site" && landingLanguage(path) === null;
}

export function pathKind(path: string): PathKind {
  const cls = pathClass(path);
  if (cls === "site") return landingLanguage(path) ? "landing" : "site";
  return cls;
}

function under(path: string, prefix: string): boolean {
  return path === prefix || path.startsWith(`${prefix}/`);
}

/** The document language of a page the root does not take from the user's choice. */
export function pathLanguage(path: string): "en" | "sw" | "fr" | "pt" {
  const landing = landingLanguage(path);
  if (landing) return landing;
  const p = bare(path);
  if (under(p, "/help/sw") || under(p, "/miongozo")) return "sw";
  return "en";
}

// Paths whose moves between pages are animated.
const APP_SECTIONS = ["/app", "/customers", "/sales", "/stock", "/more", "/money", "/bookings", "/deliveries", "/statement"];
export const tabRoots = ["/app", "/customers", "/sales", "/stock", "/more"];

export function isAppSectionPath(path: string): boolean {
  const p = bare(path);
  return APP_SECTIONS.some((s) => under(p, s));
}

export function isTabRoot(path: string): boolean {
  return tabRoots.includes(trimSlashes(bare(path)));
}

export type ViewTransitionType = "none" | "tab" | "back" | "forward";

/**
 * The animation between two pages. `indexDelta` is the change of the history index
 * (negative when going back).
 */
export function viewTransitionType(from: string, to: string, indexDelta = 0): ViewTransitionType {
  const a = trimSlashes(bare(from));
  const b = trimSlashes(bare(to));
  if (a === b || !isAppSectionPath(a) || !isAppSectionPath(b)) return "none";
  const fromTab = isTabRoot(a);
  const toTab = isTabRoot(b);
  if (fromTab && toTab) return "tab";
  if (toTab) return "back";
  if (fromTab) return "forward";
  const segments = (p: string) => p.split("/").filter(Boolean).length;
  return indexDelta < 0 || segments(b) < segments(a) ? "back" : "forward";
}
