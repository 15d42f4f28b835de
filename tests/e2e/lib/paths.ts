import { fileURLToPath } from "node:url";
import path from "node:path";
import fs from "node:fs";
import os from "node:os";

export const repoRoot = fileURLToPath(new URL("../../..", import.meta.url));
export const buildDir = path.join(repoRoot, process.env.BUILD ?? "build");
export const appBinary = path.join(buildDir, "src/main/tellimoro");
export const wwwDir = path.join(repoRoot, "native-www");
export const artifactsDir = path.join(repoRoot, "test-artifacts");

/** A fresh temporary folder, removed by the caller's cleanup. */
export function tempDir(prefix: string): string {
  return fs.mkdtempSync(path.join(os.tmpdir(), `tellimoro-${prefix}-`));
}

export function artifactPath(name: string): string {
  fs.mkdirSync(artifactsDir, { recursive: true });
  return path.join(artifactsDir, name);
}
