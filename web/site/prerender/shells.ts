// What a server answers for a path: its own file, the drawn page named after it (/sw is sw.html,
// /guides/pos-for-duka is guides/pos-for-duka.html), or, for a path without a file of its own, a
// neutral shell that the code draws the page into. index.html is the English landing page and is
// answered for "/" alone: served for another path, a reader that runs no script would take the
// landing page's head and text for that page's.
//
// Plain data and functions with no imports, so that the build, the test server, the preview
// server and the service worker's list can all use them.

/** The application's shell: kept out of search engines (the shop, the plain public pages, unknown paths). */
export const APP_SHELL = "app.html";
/** The shell of a site page the build cannot draw (a blog post, which the hosted site holds): it may be indexed. */
export const SITE_SHELL = "site.html";
/** What a static host answers for a path without a file and without a rule of its own. */
export const NOT_FOUND_PAGE = "404.html";
/** The rules of hosts that read them (rewrites that keep the status 200 for the app's own paths). */
export const HOSTING_RULES = "_redirects";

/** The shell of a path that has no file of its own. */
export function shellFor(pathname: string): string {
  return /^\/blog\/[^/]/.test(pathname) ? SITE_SHELL : APP_SHELL;
}

/**
 * The file (relative to the built folder, "/"-separated) that answers `pathname`, given a test of
 * which files exist there. Paths that climb out of the folder get the shell; a folder without the
 * shells (a page of its own, an older build) gets its index.html.
 */
export function servedFile(pathname: string, isFile: (relative: string) => boolean): string {
  const shell = () => {
    const page = shellFor(pathname);
    return isFile(page) ? page : "index.html";
  };
  const segments = pathname.split("/").filter((s) => s !== "" && s !== ".");
  if (segments.includes("..") || segments.some((s) => s.includes("\\"))) return shell();
  const relative = segments.join("/");
  if (relative === "") return "index.html";
  if (isFile(relative)) return relative;
  if (isFile(`${relative}.html`)) return `${relative}.html`;
  return shell();
}

/**
 * The rules of a static host that reads a `_redirects` file: every first path segment of the
 * application's own pages is answered with the app's shell (status 200), blog posts with the site
 * shell; everything else without a file gets 404.html, the app's shell with the status 404.
 * `segments` are the first segments of the app's, the plain public pages' and the console's
 * routes; those with a file of their own (app.html for /app) need no rule.
 */
export function hostingRules(segments: string[], hasFile: (segment: string) => boolean): string {
  const lines = [`/blog/* /${SITE_SHELL.replace(/\.html$/, "")} 200`];
  for (const segment of [...new Set(segments)].sort()) {
    if (hasFile(segment)) continue;
    lines.push(`/${segment} /${APP_SHELL.replace(/\.html$/, "")} 200`, `/${segment}/* /${APP_SHELL.replace(/\.html$/, "")} 200`);
  }
  return `${lines.join("\n")}\n`;
}
