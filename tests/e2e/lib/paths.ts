import { fileURLToPath } from "node:url";
import path from "node:path";
import fs from "node:fs";
import os from "node:os";

export const repoRoot = fileURLToPath(new URL("../../..", import.meta.url));
export const buildDir = path.join(repoRoot, process.env.BUILD ?? "build");
export const appBinary = path.join(buildDir, "src/main/tellimoro");
export const wwwDir = path.join(repoRoot, "native-www");
export const artifactsDir = path.join(repoRoot, "test-artifacts");

const made: string[] = [];

/** A fresh temporary folder, removed once its test file has ended (see cleanup.ts). */
export function tempDir(prefix: string): string {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `tellimoro-${prefix}-`));
  made.push(dir);
  return dir;
}

/** Removes every folder that tempDir made in this test file. */
export function removeTempDirs(): void {
  for (const dir of made.splice(0)) {
    try {
      fs.rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (e) {
      console.warn(`could not remove ${dir}: ${(e as Error).message}`);
    }
  }
}

export function artifactPath(name: string): string {
  fs.mkdirSync(artifactsDir, { recursive: true });
  return path.join(artifactsDir, name);
}
