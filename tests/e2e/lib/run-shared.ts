// What the files of one run of the suite make once and share: the first file that needs a thing
// makes it (under a lock folder), the others wait for it. The run's folder is named by the
// suite's global set-up and removed at its end.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

/** One folder per run of the suite (set by the suite's global set-up), else per process. */
export function sharedRunRoot(): string {
  return path.join(os.tmpdir(), `tellimoro-e2e-www-${process.env.TELLIMORO_E2E_RUN ?? `p${process.pid}`}`);
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** The folder `name` of this run, made by `make` in the first file that asks for it. */
export async function madeOncePerRun(name: string, make: (dir: string) => Promise<void>): Promise<string> {
  const root = path.join(sharedRunRoot(), name);
  const dir = path.join(root, "out");
  const done = path.join(root, "done");
  const failed = path.join(root, "failed");
  fs.mkdirSync(root, { recursive: true });
  let mine = false;
  try {
    fs.mkdirSync(path.join(root, "lock"));
    mine = true;
  } catch {
    // Another file of this run is making it.
  }
  if (!mine) {
    for (const until = Date.now() + 900_000; !fs.existsSync(done); await sleep(250)) {
      if (fs.existsSync(failed)) throw new Error(`the run's shared ${name} could not be made: ${fs.readFileSync(failed, "utf8")}`);
      if (Date.now() > until) throw new Error(`the run's shared ${name} was not made in 15 minutes`);
    }
    return dir;
  }
  try {
    await make(dir);
    fs.writeFileSync(done, "");
  } catch (e) {
    fs.writeFileSync(failed, String(e));
    throw e;
  }
  return dir;
}
