// The built interface pointed at a test's own backend. A build costs most of a minute of a busy
// machine, and between the files that need one only the backend's address and key differ: so the
// interface is built once per run with marks in their place, and each file gets a copy with its
// own values written over the marks.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { build } from "vite";
import { repoRoot } from "./paths";

const URL_MARK = "http://backend-address.tellimoro-test.invalid";
const KEY_MARK = "sb_publishable_tellimoro_test_key_mark_0000";
const TEXT_FILE = /\.(?:js|mjs|html|json|webmanifest|css|txt|xml)$/;

/** One folder per run of the suite (set by the suite's global set-up), else per process. */
export function sharedBuildRoot(): string {
  return path.join(os.tmpdir(), `tellimoro-e2e-www-${process.env.TELLIMORO_E2E_RUN ?? `p${process.pid}`}`);
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function sharedBuild(): Promise<string> {
  const root = sharedBuildRoot();
  const www = path.join(root, "www");
  const built = path.join(root, "built");
  const failed = path.join(root, "failed");
  fs.mkdirSync(root, { recursive: true });
  let mine = false;
  try {
    fs.mkdirSync(path.join(root, "lock"));
    mine = true;
  } catch {
    // Another file of this run is building it.
  }
  if (!mine) {
    for (const until = Date.now() + 600_000; !fs.existsSync(built); await sleep(250)) {
      if (fs.existsSync(failed)) throw new Error(`the shared interface build failed: ${fs.readFileSync(failed, "utf8")}`);
      if (Date.now() > until) throw new Error("the shared interface build did not finish in 10 minutes");
    }
    return www;
  }
  const saved = { url: process.env.VITE_SUPABASE_URL, key: process.env.VITE_SUPABASE_PUBLISHABLE_KEY };
  process.env.VITE_SUPABASE_URL = URL_MARK;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = KEY_MARK;
  try {
    await build({ configFile: path.join(repoRoot, "web/vite.config.ts"), build: { outDir: www, emptyOutDir: true }, logLevel: "silent" });
    fs.writeFileSync(built, "");
  } catch (e) {
    fs.writeFileSync(failed, String(e));
    throw e;
  } finally {
    for (const [name, value] of [["VITE_SUPABASE_URL", saved.url], ["VITE_SUPABASE_PUBLISHABLE_KEY", saved.key]] as const) {
      if (value === undefined) delete process.env[name];
      else process.env[name] = value;
    }
  }
  return www;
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

/** The interface built for `backend` in `outDir` (an empty folder, perhaps already served). */
export async function interfaceForBackend(outDir: string, backend: { url: string; anonKey: string }): Promise<void> {
  const www = await sharedBuild();
  fs.mkdirSync(outDir, { recursive: true });
  fs.cpSync(www, outDir, { recursive: true });
  if (writeValues(outDir, backend.url.replace(/\/+$/, ""), backend.anonKey) === 0) throw new Error("the built interface holds no backend address to set");
}
