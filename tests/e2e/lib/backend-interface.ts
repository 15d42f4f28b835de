// The built interface pointed at a test's own backend. A build costs most of a minute of a busy
// machine, and between the files that need one only the backend's address and key differ: so the
// interface (and the seed pages, see seeded-interface.ts) is built once per run with marks in
// their place, and each file gets a copy with its own values written over the marks.
//
// The same build carries the test pages that live beside the code (the data harness, the kit,
// the language page…) and, under /__modules/, the modules that tests import in a page. They are
// entries of the one build, so a module a test imports is the very instance the application on
// that page runs, as it was with the development server, which costs a busy machine far more:
// it makes every module on demand and the page asks for each one separately.
import fs from "node:fs";
import path from "node:path";
import { build } from "vite";
import { repoRoot } from "./paths";
import { madeOncePerRun } from "./run-shared";
import { builtSeedPages } from "./seeded-interface";

const URL_MARK = "http://backend-address.tellimoro-test.invalid";
const KEY_MARK = "sb_publishable_tellimoro_test_key_mark_0000";
// The host's rules (_redirects) send blog posts to the backend too.
const TEXT_FILE = /\.(?:js|mjs|html|json|webmanifest|css|txt|xml)$|^_redirects$/;

/** Runs a build with the marks in place of the backend's address and key. */
export async function withBackendMarks(buildIt: () => Promise<unknown>): Promise<void> {
  const saved = { url: process.env.VITE_SUPABASE_URL, key: process.env.VITE_SUPABASE_PUBLISHABLE_KEY };
  process.env.VITE_SUPABASE_URL = URL_MARK;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = KEY_MARK;
  try {
    await buildIt();
  } finally {
    for (const [name, value] of [["VITE_SUPABASE_URL", saved.url], ["VITE_SUPABASE_PUBLISHABLE_KEY", saved.key]] as const) {
      if (value === undefined) delete process.env[name];
      else process.env[name] = value;
    }
  }
}

/** Pages beside the code that tests open on the application's origin, at the same paths. */
const TEST_PAGES = [
  "data/testing/harness.html",
  "ui/account/testing/harness.html",
  "ui/stock/testing/harness.html",
  "lib/i18n/testing/language.html",
  "site/testing/frame.html",
  "ui/testing/kit.html",
  "printing/testing/image.html",
];

/** The modules a test may import in a page, as `/__modules/<name>.js`. */
export const TEST_MODULES = {
  "data/db": "data/db.ts",
  "data/account": "data/account/index.ts",
  "lib/selling": "lib/selling/index.ts",
  "lib/money": "lib/money/index.ts",
} as const;

/** The interface built once for the run, with the marks, the test pages and the test modules. */
function sharedBuild(): Promise<string> {
  const web = path.join(repoRoot, "web");
  const input: Record<string, string> = { index: path.join(web, "index.html") };
  for (const page of TEST_PAGES) input[page.replace(/\.html$/, "")] = path.join(web, page);
  for (const [name, file] of Object.entries(TEST_MODULES)) input[`__modules/${name}`] = path.join(web, file);
  return madeOncePerRun("interface", (www) =>
    withBackendMarks(() =>
      build({
        configFile: path.join(repoRoot, "web/vite.config.ts"),
        build: {
          outDir: www,
          emptyOutDir: true,
          rollupOptions: {
            input,
            // A test module keeps its exports, and its name; so does the application's entry, as
            // in the build that is shipped.
            preserveEntrySignatures: "exports-only",
            output: { entryFileNames: (chunk) => (chunk.name.startsWith("__modules/") || chunk.name === "index" ? "[name].js" : "assets/[name]-[hash].js") },
          },
        },
        logLevel: "silent",
      }),
    ),
  );
}

function writeValues(dir: string, url: string, key: string): number {
  let files = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) files += writeValues(file, url, key);
    else if (TEXT_FILE.test(entry.name)) {
      const text = fs.readFileSync(file, "utf8");
      if (!text.includes(URL_MARK) && !text.includes(KEY_MARK)) continue;
      fs.writeFileSync(file, text.split(URL_MARK).join(url).split(KEY_MARK).join(key));
      files++;
    }
  }
  return files;
}

/** A backend that is never there: a loopback port nothing listens on, refused at once. */
export const NO_BACKEND = { url: "http://127.0.0.1:9", anonKey: "sb_publishable_tellimoro_no_backend_0000000" };

/**
 * The interface built for `backend` in `outDir` (an empty folder, perhaps already served), with
 * the seed pages under /__seed/ when asked (a seed that signs up or syncs needs the same backend).
 */
export async function interfaceForBackend(outDir: string, backend: { url: string; anonKey: string }, opts: { seedPages?: boolean } = {}): Promise<void> {
  const www = await sharedBuild();
  fs.mkdirSync(outDir, { recursive: true });
  fs.cpSync(www, outDir, { recursive: true });
  if (opts.seedPages) fs.cpSync(await builtSeedPages(), outDir, { recursive: true });
  if (writeValues(outDir, backend.url.replace(/\/+$/, ""), backend.anonKey) === 0) throw new Error("the built interface holds no backend address to set");
}
