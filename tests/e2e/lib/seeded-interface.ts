// The built interface copied with a seed page beside it: the pages behind the gate need a shop,
// and the database belongs to the origin, so the seed must be served from the same one. Every
// seed page of web/ui/testing is built once per run of the suite, in one build, and each file
// copies the lot: one build of all of them costs less than two of one each.
import fs from "node:fs";
import path from "node:path";
import { build } from "vite";
import { repoRoot, tempDir, wwwDir } from "./paths";
import { withBackendMarks } from "./backend-interface";
import { madeOncePerRun } from "./run-shared";

const SEEDS = path.join(repoRoot, "web/ui/testing");

/** The seed pages (web/ui/testing/*.html) built under /__seed/, once for this run. */
export function builtSeedPages(): Promise<string> {
  return madeOncePerRun("seeds", async (out) => {
    const input = fs.readdirSync(SEEDS).filter((f) => f.endsWith(".html")).map((f) => path.join(SEEDS, f));
    // Seeds that sign up or sync reach the backend whose address interfaceForBackend writes in.
    await withBackendMarks(() =>
      build({
        root: SEEDS,
        base: "/__seed/",
        configFile: false,
        logLevel: "silent",
        build: { outDir: path.join(out, "__seed"), emptyOutDir: true, target: "es2020", rollupOptions: { input } },
      }),
    );
  });
}

/** A copy of native-www (or another build of the interface) with the seed pages under /__seed/; `seed` names the one the file opens. */
export async function interfaceWithSeed(seed: string, from = wwwDir): Promise<string> {
  if (!fs.existsSync(path.join(SEEDS, `${seed}.html`))) throw new Error(`no seed page web/ui/testing/${seed}.html`);
  const seeds = await builtSeedPages();
  const dir = tempDir("seeded-www");
  fs.cpSync(from, dir, { recursive: true });
  fs.cpSync(seeds, dir, { recursive: true });
  return dir;
}
