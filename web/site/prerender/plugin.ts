// The build's site pages: each landing page drawn into its own copy of index.html (index.html
// itself for "/", sw.html, fr.html and pt.html for the others), and every other public page
// whose content the build holds into a file named after its path (guides/<slug>.html,
// help/sw.html…), each with its own head; the neutral shells answered for paths without a file
// (shells.ts) and the static host's rules; the search engines' verification tags in the root
// head, and the URL-submission key file. A page drawn for one path and served for another (by a
// server that still answers index.html for every path) puts the bare shell back before the body
// is read, so no landing text or link shows or stays there.
import { createServer, type Plugin } from "vite";
import type { Rollup } from "vite";
import type { HeadTags } from "../meta";
import type { PrerenderedPage } from "./render";
import { escapeAttr, withHeadEntries, withLanguage } from "./head-html";
import { APP_SHELL, blogPageAddress, HOSTING_RULES, hostingRules, NOT_FOUND_PAGE, SITE_SHELL } from "./shells";
import { LOCAL_BACKEND_URL } from "../../data/remote/config";


/** The root head's verification tags, for the deployment's values that are set. */
export function verificationTags(google: string, bing: string): string {
  const tags: string[] = [];
  if (google) tags.push(`<meta name="google-site-verification" content="${escapeAttr(google)}" />`);
  if (bing) tags.push(`<meta name="msvalidate.01" content="${escapeAttr(bing)}" />`);
  return tags.join("\n    ");
}

/** The URL-submission key: 32 lower-case hexadecimal digits, or none. */
export function submissionKeyFile(key: string): { fileName: string; source: string } | null {
  if (!key) return null;
  if (!/^[0-9a-f]{32}$/.test(key)) throw new Error("VITE_URL_SUBMISSION_KEY must be 32 lower-case hexadecimal digits");
  return { fileName: `${key}.txt`, source: key };
}

/** Restores the bare shell when the file is served for a path other than its own. */
function otherPathScript(path: string): string {
  return (
    "<script>(function(){var p=location.pathname.replace(/\\/+$/,\"\")||\"/\";" +
    `if(p===${JSON.stringify(path)})return;` +
    'var d=document,r=d.documentElement;r.setAttribute("data-shell","");r.setAttribute("data-other-page","");' +
    'd.querySelectorAll("[data-site-head]").forEach(function(e){e.remove()});' +
    'd.querySelectorAll("[data-root-content]").forEach(function(e){var v=e.getAttribute("data-root-content");if(e.tagName==="TITLE")e.textContent=v;else e.setAttribute("content",v)});' +
    "})();</script>\n    <style>html[data-other-page] #root[data-prerendered]{display:none}</style>"
  );
}

/**
 * The shells answered for paths without a file: the built page with no page of its own in it and
 * no canonical, language or landing link, the app's also asking search engines to keep out.
 */
export function shellFiles(shell: string): Record<string, string> {
  const noindex = shell.replace(/(<meta name="description"[^>]*>)/, '$1\n    <meta name="robots" content="noindex, nofollow" />');
  if (noindex === shell) throw new Error("the built page has no description to put the robots entry after");
  return { [APP_SHELL]: noindex, [NOT_FOUND_PAGE]: noindex, [SITE_SHELL]: shell };
}

/** One landing page's file from the built shell: its head, its drawn body, its styles. */
export function pageHtml(shell: string, page: { path: string; language: string; html: string; head: HeadTags }, styles: string[], css: (href: string) => string | null): string {
  // Drawn, the page is no bare shell.
  const drawn = withLanguage(shell.replace(/<html([^>]*)>/, (_whole, attrs: string) => `<html${attrs.replace(/\s+data-shell\b/, "")}>`), page.language);
  const { html, added } = withHeadEntries(drawn, page.head);
  let out = html;
  // Styles are written into the page: a stylesheet to fetch holds the first paint back.
  const inline = (href: string) => {
    const text = css(href);
    return text === null ? null : `<style data-href="${href}">${text.replace(/<\/style/gi, "<\\/style")}</style>`;
  };
  out = out.replace(/<link rel="stylesheet" crossorigin href="([^"]+)">/g, (whole, href: string) => inline(href) ?? whole);
  for (const href of styles.filter((h) => !shell.includes(`"${h}"`))) added.push(inline(href) ?? `<link rel="stylesheet" href="${href}" data-site-head />`);
  out = out.replace("</head>", `  ${added.join("\n    ")}\n    ${otherPathScript(page.path)}\n  </head>`);
  out = out.replace(/<div id="root"><\/div>/, `<div id="root" data-prerendered="${page.path}">${page.html}</div>`);
  // The drawn page is shown before the code runs: a module script in the head would run as soon
  // as it arrives, before the first paint. Served for another path the code starts at once.
  const entry = /\s*<script type="module" crossorigin src="([^"]+)"><\/script>/.exec(out);
  if (entry) {
    out = out.replace(entry[0], "");
    // The code's preloading knows a page's sheets by their links alone: each sheet written into
    // the page gets a disabled link of its address (never fetched), or the page's own route
    // code would fetch it again and append it after the others, waiting for it before the page
    // took over.
    const loader =
      "<script>(function(){var done=false;function go(){if(done)return;done=true;" +
      'document.querySelectorAll("style[data-href]").forEach(function(e){var l=document.createElement("link");l.rel="stylesheet";l.disabled=true;l.href=e.getAttribute("data-href");e.parentNode.insertBefore(l,e.nextSibling)});' +
      `var s=document.createElement("script");s.type="module";s.crossOrigin="";s.src=${JSON.stringify(entry[1])};document.head.appendChild(s)}` +
      `var p=location.pathname.replace(/\\/+$/,"")||"/";if(p!==${JSON.stringify(page.path)})return go();` +
      "requestAnimationFrame(function(){setTimeout(go,0)});setTimeout(go,250)})();</script>";
    out = out.replace("</body>", `  ${loader}\n  </body>`);
  }
  return out;
}

/** The styles a route's module needs at once, found from its chunk in the bundle. (Its code is
 * not preloaded: fetching it competes with the first paint, which matters more here.) */
function routeStyles(bundle: Rollup.OutputBundle, module: string): string[] {
  const chunks = Object.values(bundle).filter((o): o is Rollup.OutputChunk => o.type === "chunk");
  const start = chunks.find((c) => c.facadeModuleId?.replace(/\\/g, "/").endsWith(module));
  const styles = new Set<string>();
  const seen = new Set<string>();
  const walk = (chunk: Rollup.OutputChunk | undefined) => {
    if (!chunk || seen.has(chunk.fileName)) return;
    seen.add(chunk.fileName);
    for (const css of (chunk as Rollup.OutputChunk & { viteMetadata?: { importedCss: Set<string> } }).viteMetadata?.importedCss ?? []) styles.add(css);
    for (const name of chunk.imports) walk(chunks.find((c) => c.fileName === name));
  };
  walk(start);
  return [...styles].map((f) => `/${f}`);
}

/** The files of the public pages besides the landing pages, as the last build wrote them. */
export const sitePageFiles = new Set<string>();
const landingPath = (path: string) => path === "/" || /^\/(sw|fr|pt)$/.test(path);

interface Drawn {
  pages: PrerenderedPage[];
  /** The first path segments of the app's, the plain public pages' and the console's routes. */
  appSegments: string[];
}

/** Every page the build draws: the landing pages, then the other public pages. */
async function drawPages(root: string, mode: string): Promise<Drawn> {
  const server = await createServer({
    configFile: false,
    root,
    mode,
    appType: "custom",
    logLevel: "error",
    server: { middlewareMode: true, hmr: false, ws: false },
  });
  try {
    const mod = (await server.ssrLoadModule("/site/prerender/render.tsx")) as typeof import("./render");
    return { pages: [...(await mod.renderLandingPages()), ...(await mod.renderSitePages())], appSegments: mod.appPathSegments() };
  } finally {
    await server.close();
  }
}

/** The stylesheets that every page file carries written into itself. */
export function inlinedEverywhere(pages: string[]): string[] {
  const inlined = pages.map((html) => new Set([...html.matchAll(/<style data-href="([^"]+)"/g)].map((m) => m[1])));
  return inlined.length === 0 ? [] : [...inlined[0]].filter((href) => inlined.every((set) => set.has(href)));
}

/**
 * The code's preloading looks for a stylesheet among the page's links only. A sheet the page
 * holds as a style element of its own was fetched and appended again, after the sheets of the
 * pages loaded so far, whenever code that lists it was loaded (the main sheet, listed by every
 * chunk that imports the entry's code: 1-4 s into a start, with the first sync), and the kit's
 * rules then won over the pages' rules of equal weight. Every page file holds these sheets, so
 * no chunk lists them: this runs before the bundler writes the chunks' preload lists from the
 * same sets.
 */
function dropInlinedFromPreloads(bundle: Rollup.OutputBundle, hrefs: string[]): void {
  for (const output of Object.values(bundle)) {
    if (output.type !== "chunk") continue;
    const imported = (output as Rollup.OutputChunk & { viteMetadata?: { importedCss: Set<string> } }).viteMetadata?.importedCss;
    for (const href of hrefs) imported?.delete(href.slice(1));
  }
}

export function sitePages(): Plugin {
  let root = "";
  let mode = "production";
  let env: Record<string, string> = {};
  let drawing: Promise<Drawn> | null = null;
  return {
    name: "tellimoro-site-pages",
    apply: "build",
    enforce: "post",
    configResolved(config) {
      root = config.root;
      mode = config.mode;
      env = config.env as Record<string, string>;
    },
    // The pages are drawn while the bundle is built (their drawing needs none of it, and most of
    // the bundling runs on other threads); the files are written once the bundle is there.
    buildStart() {
      drawing = drawPages(root, mode);
      // A failure is raised where the pages are written.
      drawing.catch(() => undefined);
    },
    async generateBundle(_options, bundle) {
      const index = bundle["index.html"] as Rollup.OutputAsset | undefined;
      if (!index) return;
      let shell = String(index.source);
      const verification = verificationTags(env.VITE_GOOGLE_VERIFICATION ?? "", env.VITE_BING_VERIFICATION ?? "");
      if (verification) shell = shell.replace("</head>", `  ${verification}\n  </head>`);
      // The agents' search endpoint and documentation live on the deployment's own site.
      const site = (env.VITE_SITE_URL ?? "").replace(/\/+$/, "");
      if (site) shell = shell.replace(/content="https:\/\/tellimoro\.com(\/\.well-known\/search\?q=\{query\}|\/llms\.txt)"/g, (_w, rest: string) => `content="${escapeAttr(site + rest)}"`);

      const key = submissionKeyFile(env.VITE_URL_SUBMISSION_KEY ?? "");
      if (key) this.emitFile({ type: "asset", ...key });

      const { pages, appSegments } = await (drawing ?? drawPages(root, mode));
      const files = new Set<string>();
      for (const [fileName, source] of Object.entries(shellFiles(shell))) {
        this.emitFile({ type: "asset", fileName, source });
        files.add(fileName);
      }
      sitePageFiles.clear();
      const written: string[] = [];
      for (const page of pages) {
        const styles = routeStyles(bundle, `/routes/${page.module}.tsx`);
        const css = (href: string) => {
          const asset = bundle[href.slice(1)];
          return asset?.type === "asset" ? String(asset.source) : null;
        };
        const html = pageHtml(shell, page, styles, css);
        written.push(html);
        if (page.path === "/") index.source = html;
        else this.emitFile({ type: "asset", fileName: `${page.path.slice(1)}.html`, source: html });
        files.add(`${page.path.slice(1)}.html`);
        if (!landingPath(page.path)) sitePageFiles.add(`${page.path.slice(1)}.html`);
      }
      // Blog posts come from the backend the interface is built for, which writes each post's head.
      const backend = (env.VITE_SUPABASE_URL ?? "").trim() || LOCAL_BACKEND_URL;
      const rules = hostingRules(appSegments, (segment) => files.has(`${segment}.html`), blogPageAddress(backend));
      this.emitFile({ type: "asset", fileName: HOSTING_RULES, source: rules });
      dropInlinedFromPreloads(bundle, inlinedEverywhere(written));
    },
  };
}
