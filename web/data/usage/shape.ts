// What a usage report says about a page: which surface it belongs to, its path with ids
// masked, and how the visitor first arrived.

export type Surface = "app" | "site" | "partner";

export const BUILD_STAMP = "2026-12-04 14:59";

function under(path: string, prefix: string): boolean {
  return path === prefix || path.startsWith(`${prefix}/`);
}

const UNRECORDED = ["/admin", "/r", "/statement", "/reset", "/rep"];
const SITE = ["/blog", "/guides", "/miongozo", "/for", "/compare", "/tools", "/join"];

/** The surface a path's visits count towards; null where nothing is recorded. */
export function surfaceOf(path: string): Surface | null {
  const bare = path.split(/[?#]/, 1)[0] || "/";
  if (UNRECORDED.some((p) => under(bare, p))) return null;
  if (under(bare, "/partners")) return "partner";
  if (bare === "/" || bare === "/sw" || bare === "/sw/" || SITE.some((p) => under(bare, p))) return "site";
  return "app";
}

const UUID_LIKE = /^[0-9a-f]{8}-[0-9a-f-]{27}$/i;

/** The path with record ids and long numbers replaced by ":id", at most 100 characters. */
export function maskPath(path: string): string {
  return path
    .split("/")
    .map((segment) => (UUID_LIKE.test(segment) || /^\d{4,}$/.test(segment) ? ":id" : segment))
    .join("/")
    .slice(0, 100);
}

export interface FirstLanding {
  referrer: string;
  utm_source: string;
  utm_medium: string;
  utm_campaign: string;
  landing: string;
}

const EMPTY_LANDING: FirstLanding = { referrer: "", utm_source: "", utm_medium: "", utm_campaign: "", landing: "" };

export function firstLanding(href: string, referrer: string): FirstLanding {
  let url: URL;
  try {
    url = new URL(href);
  } catch {
    return { ...EMPTY_LANDING };
  }
  const param = (...names: string[]) => {
    for (const name of names) {
      const v = url.searchParams.get(name)?.trim();
      if (v) return v.slice(0, 80);
    }
    return "";
  };
  let from = "";
  try {
    const host = referrer ? new URL(referrer).host.toLowerCase() : "";
    if (host && host !== url.host.toLowerCase()) from = host.slice(0, 120);
  } catch {
    // an unreadable referrer says nothing
  }
  return {
    referrer: from,
    utm_source: param("utm_source", "ref", "source"),
    utm_medium: param("utm_medium"),
    utm_campaign: param("utm_campaign"),
    landing: maskPath(url.pathname),
  };
}

/** The address switch notrack/track: "off", "on" or nothing; notrack wins. */
export function trackParam(search: string): "off" | "on" | null {
  const params = new URLSearchParams(search);
  const yes = (name: string) => ["1", "true", "yes"].includes((params.get(name) ?? "").trim().toLowerCase());
  if (yes("notrack")) return "off";
  if (yes("track")) return "on";
  return null;
}
