// The built interface copied with a seed page beside it: the pages behind the gate need a shop,
// and the database belongs to the origin, so the seed must be served from the same one.
import fs from "node:fs";
import path from "node:path";
import { build } from "vite";
import { repoRoot, tempDir, wwwDir } from "./paths";

/** A copy of native-www (or another build of the interface) with web/ui/testing/<seed>.html built under /__seed/. */
export async function interfaceWithSeed(seed: string, from = wwwDir): Promise<string> {
  const dir = tempDir("seeded-www");
  fs.cpSync(from, dir, { recursive: true });
  await build({
    root: path.join(repoRoot, "web/ui/testing"),
    base: "/__seed/",
    configFile: false,
    logLevel: "silent",
    build: { outDir: path.join(dir, "__seed"), emptyOutDir: true, target: "es2020", rollupOptions: { input: path.join(repoRoot, `web/ui/testing/${seed}.html`) } },
  });
  return dir;
}
