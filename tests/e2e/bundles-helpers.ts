import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { tempDir } from "./lib/paths";

/** The bundle store of a test HOME, as the desktop program keeps it. */
export function updatesDir(home: string): string {
  return path.join(home, ".local/share/com.tellimoro.desktop/updates");
}

export interface StoreState {
  current?: string | null;
  next?: string | null;
  last_good?: string | null;
  trial?: boolean;
  failed?: string[];
}

/** Writes ota.json for this build (app code 486179) and one folder per bundle. */
export function seedStore(home: string, state: StoreState, bundles: Record<string, string>): void {
  const updates = updatesDir(home);
  for (const [id, html] of Object.entries(bundles)) {
    fs.mkdirSync(path.join(updates, id), { recursive: true });
    fs.writeFileSync(path.join(updates, id, "index.html"), html);
  }
  fs.mkdirSync(updates, { recursive: true });
  const file = {
    app_code: 486179,
    current: state.current ?? null,
    next: state.next ?? null,
    last_good: state.last_good ?? null,
    trial: state.trial ?? false,
    failed: state.failed ?? [],
  };
  fs.writeFileSync(path.join(updates, "ota.json"), JSON.stringify(file));
}

export function readStore(home: string): Required<StoreState> & { app_code: number } {
  return JSON.parse(fs.readFileSync(path.join(updatesDir(home), "ota.json"), "utf8"));
}

/**
 * A bundle page whose script runs `body` (an async function body) with `invoke` (the bridge's
 * call) and `signal(word)`, which asks the scheme for /signal/<word>: the smoke log's
 * "asked for" lines then show how far the page got. A failure is signalled as error-<token>.
 */
export function bundlePage(name: string, body: string): string {
  return `<!doctype html><meta charset="utf-8"><title>${name}</title>
<script>
(async () => {
  const signal = (word) => fetch("/signal/" + word).then(() => {}, () => {});
  const invoke = (cmd, args) => window.tellimoroDesktop.invoke(cmd, args);
  try {
    ${body}
  } catch (e) {
    await signal("error-" + encodeURIComponent(String(e)));
  }
})();
</script>`;
}

/** The smoke line of a page's signal. */
export function signalLine(word: string): string {
  return `asked for zembro://localhost/signal/${word}`;
}

/** A bundle archive made by `zip` from the given files, with its SHA-256 and base64. */
export function zipBundle(files: Record<string, string>): { data: string; sha256: string; bytes: Buffer } {
  const dir = tempDir("bundle-src");
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  const out = path.join(dir, "..", `${path.basename(dir)}.zip`);
  execFileSync("zip", ["-q", "-r", "-X", out, "."], { cwd: dir });
  const bytes = fs.readFileSync(out);
  fs.rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  fs.rmSync(out, { force: true });
  return { bytes, data: bytes.toString("base64"), sha256: createHash("sha256").update(bytes).digest("hex") };
}
