// A Vitest reporter that prints the ten slowest test files of a run and keeps every file's time
// in test-artifacts/timings/<suite>.json, from which the full test run prints the ten slowest of
// all its suites (scripts/test-all.sh).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import type { Reporter, TestModule } from "vitest/node";

const timingsDir = fileURLToPath(new URL("../../test-artifacts/timings", import.meta.url));

export interface FileTime {
  file: string;
  ms: number;
  tests: number;
}

/** A file's own time: its set-up, its import and its tests, as the worker spent them. */
function fileTime(m: TestModule): FileTime {
  const d = m.diagnostic();
  const ms = d.prepareDuration + d.environmentSetupDuration + d.setupDuration + d.collectDuration + d.duration;
  return { file: m.relativeModuleId, ms: Math.round(ms), tests: [...m.children.allTests()].length };
}

export { timingsDir };

export function printSlowest(title: string, times: FileTime[], count = 10): void {
  const rows = [...times].sort((a, b) => b.ms - a.ms).slice(0, count);
  if (rows.length === 0) return;
  console.log(`\n${title}`);
  for (const r of rows) console.log(`  ${(r.ms / 1000).toFixed(1).padStart(7)} s  ${r.file} (${r.tests} test${r.tests === 1 ? "" : "s"})`);
}

export default class SlowestFiles implements Reporter {
  constructor(private readonly suite: string) {}

  onTestRunEnd(modules: ReadonlyArray<TestModule>): void {
    const times = modules.map(fileTime);
    printSlowest(`The ten slowest files of ${this.suite}:`, times);
    fs.mkdirSync(timingsDir, { recursive: true });
    fs.writeFileSync(path.join(timingsDir, `${this.suite}.json`), JSON.stringify(times, null, 1));
  }
}
