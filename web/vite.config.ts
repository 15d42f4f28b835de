import fs from "node:fs";
import path from "node:path";
import { createHash } from "node:crypto";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";
import { bundleInfoFrom, type BundleInfo } from "./native/bundle-info";
import { sitePageFiles, sitePages } from "./site/prerender/plugin";
import { HOSTING_RULES, NOT_FOUND_PAGE, proxiedPage, servedFile, SITE_SHELL } from "./site/prerender/shells";

const root = fileURLToPath(new URL(".", import.meta.url));

/** bundle.json at the bundle's root, from the same build values the page is built with. */
function bundleJson(): Plugin {
  let info: BundleInfo;
  return {
    name: "tellimoro-bundle-json",
    configResolved(config) {
      info = bundleInfoFrom(config.env);
    },
    configureServer(server) {
      server.middlewares.use("/bundle.json", (_req, res) => {
        res.setHeader("Content-Type", "application/json");
        res.setHeader("Cache-Control", "no-cache");
        res.end(JSON.stringify(info));
      });
    },
    generateBundle() {
      this.emitFile({ type: "asset", fileName: "bundle.json", source: JSON.stringify(info) });
    },
  };
}

/**
 * precache.json: every file of the built interface (public files included) with a hash of its
 * content, and a version that changes with any of them. The service worker keeps the files so
 * the web app opens offline after its first visit, and fetches for a new build only the files
 * whose hash changed. Written once the files are on disk, so that the hashes are those of the
 * bytes a host serves.
 */
function precacheList(): Plugin {
  let publicDir = "";
  return {
    name: "tellimoro-precache-list",
    apply: "build",
    // After the site pages, which write the landing pages' own files.
    enforce: "post",
    configResolved(config) {
      publicDir = config.publicDir;
    },
    writeBundle(options, bundle) {
      const out = options.dir;
      if (!out) return;
      const fromPublic: string[] = [];
      const walk = (dir: string) => {
        if (!publicDir || !fs.existsSync(dir)) return;
        for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
          const full = path.join(dir, entry.name);
          if (entry.isDirectory()) walk(full);
          else fromPublic.push(path.relative(publicDir, full).split(path.sep).join("/"));
        }
      };
      walk(publicDir);
      const files = [...new Set(["index.html", ...Object.keys(bundle), ...fromPublic])]
        // The public pages' own files serve visitors and crawlers; offline the web app draws them
        // from its code, and keeping hundreds of them would make its first visit a long download.
        // The host's rules and its not-found page are the host's; a blog post is never drawn offline.
        .filter((f) => f !== "sw.js" && f !== "precache.json" && !f.startsWith("downloads/") && !f.endsWith(".map") && !sitePageFiles.has(f))
        .filter((f) => f !== HOSTING_RULES && f !== NOT_FOUND_PAGE && f !== SITE_SHELL)
        .sort();
      const hashes: Record<string, string> = {};
      for (const f of files) hashes[`/${f}`] = createHash("sha256").update(fs.readFileSync(path.join(out, f))).digest("hex").slice(0, 16);
      const listed = Object.keys(hashes);
      const version = createHash("sha256")
        .update(listed.map((f) => `${f} ${hashes[f]}`).join("\n"))
        .digest("hex")
        .slice(0, 16);
      fs.writeFileSync(path.join(out, "precache.json"), JSON.stringify({ version, files: listed, hashes }));
    },
  };
}

/**
 * `vite preview` answers the built folder as the static host and the desktop program do: a path
 * without a file of its own gets the neutral shell, not index.html (the English landing page),
 * and a blog post the page that the hosting rules fetch for it, with the post's own head.
 */
function servedPages(): Plugin {
  return {
    name: "tellimoro-served-pages",
    configurePreviewServer(server) {
      const out = path.resolve(server.config.root, server.config.build.outDir);
      const isFile = (relative: string) => {
        try {
          return fs.statSync(path.join(out, relative)).isFile();
        } catch {
          return false;
        }
      };
      const rules = () => {
        try {
          return fs.readFileSync(path.join(out, HOSTING_RULES), "utf8");
        } catch {
          return "";
        }
      };
      server.middlewares.use((req, res, next) => {
        const method = req.method;
        if (method !== "GET" && method !== "HEAD") return next();
        const url = new URL(req.url ?? "/", "http://preview");
        let pathname = url.pathname;
        try {
          pathname = decodeURIComponent(pathname);
        } catch {
          // left as it came: it names no file
        }
        const file = servedFile(pathname, isFile);
        const shell = () => {
          if (file !== pathname.replace(/^\/+/, "")) req.url = `/${file}${url.search}`;
          next();
        };
        // A blog post's page comes from where the hosting rules send it, as on the host.
        if (file !== SITE_SHELL) return shell();
        void proxiedPage(rules(), pathname, method).then((page) => {
          if (!page) return shell();
          res.writeHead(page.status, { "content-type": page.type, "cache-control": "no-cache" });
          res.end(method === "HEAD" ? undefined : Buffer.from(page.body));
        });
      });
    },
  };
}

/**
 * The dictionaries' texts as one string each, read with JSON.parse. Built as the bundler builds
 * JSON (a constant for each text, then the objects), the English texts made the main script
 * 53 kB larger, and the desktop view took longer to compile it: it began to run 203-303 ms after
 * the page's start instead of 194-205 ms.
 */
function dictionariesAsJson(): Plugin {
  return {
    name: "tellimoro-dictionaries-as-json",
    enforce: "pre",
    load(id) {
      if (!/[\\/]i18n[\\/]dict[\\/][^\\/]+\.json$/.test(id)) return null;
      const text = JSON.stringify(JSON.parse(fs.readFileSync(id, "utf8")));
      return { code: `export default JSON.parse(${JSON.stringify(text)});`, map: null, moduleType: "js" };
    },
  };
}

export default defineConfig({
  root,
  base: "/",
  plugins: [dictionariesAsJson(), react(), bundleJson(), sitePages(), precacheList(), servedPages()],
  // system-ui is left as it is written rather than spelled out as a list of named system fonts
  // for browsers older than the targets' newest (lightningcss's Features.FontFamilySystemUi):
  // the desktop view's WebKitGTK looks each name it lacks up again for every size and weight a
  // page uses, which cost its first drawing of a page about 200 ms.
  css: { lightningcss: { exclude: 1 << 16 } },
  build: {
    outDir: fileURLToPath(new URL("../native-www", import.meta.url)),
    emptyOutDir: true,
    target: "es2020",
    // The entry keeps its name from build to build. Named for its content, it changed with
    // every page (it holds the map of the pages' code), and so did every file that imports from
    // it, nearly all of them: two pages changed gave three files in four new names, to fetch
    // again. Outside /assets/ it is checked again at every use, as the pages are, by hosts and
    // by the service worker.
    rolldownOptions: { output: { entryFileNames: "[name].js" } },
  },
  server: { host: "127.0.0.1", port: 5173, strictPort: false },
});
