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
 * Where the backend at `backend` answers a blog post's page with the post's own head: the site
 * shell with the post's title, description, picture and canonical written in, for link previews
 * and search engines, which run no script (backend/functions/blog-page.ts). The posts live in the
 * backend's database, so no file of the build can hold them.
 */
export function blogPageAddress(backend: string): string {
  return `${backend.replace(/\/+$/, "")}/functions/v1/blog-page`;
}

/**
 * The rules of a static host that reads a `_redirects` file: a blog post is fetched from
 * `blogPages` (blogPageAddress) when given, else answered with the site shell; every first path
 * segment of the application's own pages is answered with the app's shell (status 200);
 * everything else without a file gets 404.html, the app's shell with the status 404.
 * `segments` are the first segments of the app's, the plain public pages' and the console's
 * routes; those with a file of their own (app.html for /app) need no rule.
 */
export function hostingRules(segments: string[], hasFile: (segment: string) => boolean, blogPages?: string): string {
  const lines = blogPages ? [`/blog/:slug ${blogPages}/:slug 200`] : [];
  lines.push(`/blog/* /${SITE_SHELL.replace(/\.html$/, "")} 200`);
  for (const segment of [...new Set(segments)].sort()) {
    if (hasFile(segment)) continue;
    lines.push(`/${segment} /${APP_SHELL.replace(/\.html$/, "")} 200`, `/${segment}/* /${APP_SHELL.replace(/\.html$/, "")} 200`);
  }
  return `${lines.join("\n")}\n`;
}

/**
 * The address that a host reading `rules` fetches in place of `pathname`, a path without a file
 * of its own: the target of the first rule of status 200 that matches it and names another
 * site, with its placeholders filled in; null when none does.
 */
export function proxiedAddress(rules: string, pathname: string): string | null {
  for (const line of rules.split("\n")) {
    const [from, to, status] = line.trim().split(/\s+/);
    if (!from || !to || status !== "200" || !/^https?:\/\//.test(to)) continue;
    const names: string[] = [];
    const pattern = from
      .split("/")
      .map((segment) => {
        if (segment === "*") {
          names.push("splat");
          return "(.+)";
        }
        if (segment.startsWith(":")) {
          names.push(segment.slice(1));
          return "([^/]+)";
        }
        return segment.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
      })
      .join("/");
    const found = new RegExp(`^${pattern}$`).exec(pathname);
    if (!found) continue;
    let target = to;
    names.forEach((name, i) => {
      target = target.split(`:${name}`).join(name === "splat" ? encodeURI(found[i + 1]) : encodeURIComponent(found[i + 1]));
    });
    return target;
  }
  return null;
}

/**
 * The page that the address `rules` send `pathname` to answers (a blog post's page from the
 * backend), or null when no rule does, or the address gives no page: a server then answers the
 * shell, as a host without such rules does.
 */
export async function proxiedPage(rules: string, pathname: string, method: "GET" | "HEAD"): Promise<{ status: number; type: string; body: ArrayBuffer } | null> {
  const address = proxiedAddress(rules, pathname);
  if (!address) return null;
  try {
    const answer = await fetch(address, { method });
    const type = answer.headers.get("content-type") ?? "";
    if (answer.status >= 500 || !type.startsWith("text/html")) return null;
    return { status: answer.status, type, body: await answer.arrayBuffer() };
  } catch {
    return null;
  }
}
