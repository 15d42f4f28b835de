// A Vitest reporter that prints the ten slowest test files of a run and keeps every file's time
// in test-artifacts/timings/<suite>.json, every failed test in <suite>.failed.json and every test
// that passed only when tried again in <suite>.retried.json, from which the full test run prints
// the ten slowest files of all its suites and, last, what was tried again and what failed
// (scripts/test-all.sh): a log cut to its last lines still names them.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import type { Reporter, SerializedError, TestModule } from "vitest/node";

const timingsDir = fileURLToPath(new URL("../../test-artifacts/timings", import.meta.url));

export interface FileTime {
  file: string;
  ms: number;
  tests: number;
}

export interface Failure {
  file: string;
  test: string;
  error: string;
}

/** A file's own time: its set-up, its import and its tests, as the worker spent them. */
function fileTime(m: TestModule): FileTime {
  const d = m.diagnostic();
  const ms = d.prepareDuration + d.environmentSetupDuration + d.setupDuration + d.collectDuration + d.duration;
  return { file: m.relativeModuleId, ms: Math.round(ms), tests: [...m.children.allTests()].length };
}

/** The first line of an error's message, short enough for one line of a log. */
function firstLine(errors: ReadonlyArray<SerializedError> | undefined): string {
  const e = errors?.[0];
  const line = String(e?.message ?? e?.name ?? "").split("\n").find((l) => l.trim() !== "") ?? "";
  return line.length > 200 ? `${line.slice(0, 199)}…` : line;
}

function failures(modules: ReadonlyArray<TestModule>, unhandled: ReadonlyArray<SerializedError>): Failure[] {
  const out: Failure[] = [];
  for (const m of modules) {
    const file = m.relativeModuleId;
    for (const t of m.children.allTests("failed")) out.push({ file, test: t.fullName, error: firstLine(t.result().errors) });
    // A file that failed outside its tests (import, set-up, a hook).
    if (m.errors().length > 0) out.push({ file, test: "(the file itself)", error: firstLine(m.errors()) });
    for (const s of m.children.allSuites()) {
      if (s.errors().length > 0) out.push({ file, test: `${s.fullName} (its hooks)`, error: firstLine(s.errors()) });
    }
  }
  if (unhandled.length > 0) out.push({ file: "(no file)", test: "an unhandled error", error: firstLine(unhandled) });
  return out;
}

/** Tests that failed and then passed when tried again, with the first line of the first failure. */
function retried(modules: ReadonlyArray<TestModule>): Failure[] {
  const out: Failure[] = [];
  for (const m of modules) {
    for (const t of m.children.allTests("passed")) {
      const d = t.diagnostic();
      if (d?.flaky) out.push({ file: m.relativeModuleId, test: `${t.fullName} (tried ${d.retryCount + 1} times)`, error: firstLine(t.result().errors) });
    }
  }
  return out;
}

export { timingsDir };

export function printSlowest(title: string, times: FileTime[], count = 10): void {
  const rows = [...times].sort((a, b) => b.ms - a.ms).slice(0, count);
  if (rows.length === 0) return;
  console.log(`\n${title}`);
  for (const r of rows) console.log(`  ${(r.ms / 1000).toFixed(1).padStart(7)} s  ${r.file} (${r.tests} test${r.tests === 1 ? "" : "s"})`);
}

export function printFailures(title: string, list: Failure[]): void {
  if (list.length === 0) return;
  console.log(`\n${title}`);
  for (const f of list) console.log(`  ${f.file} > ${f.test}${f.error ? `\n      ${f.error}` : ""}`);
}

export default class SlowestFiles implements Reporter {
  constructor(private readonly suite: string) {}

  onTestRunEnd(modules: ReadonlyArray<TestModule>, unhandled: ReadonlyArray<SerializedError> = []): void {
    const times = modules.map(fileTime);
    printSlowest(`The ten slowest files of ${this.suite}:`, times);
    fs.mkdirSync(timingsDir, { recursive: true });
    fs.writeFileSync(path.join(timingsDir, `${this.suite}.json`), JSON.stringify(times, null, 1));
    fs.writeFileSync(path.join(timingsDir, `${this.suite}.failed.json`), JSON.stringify(failures(modules, unhandled), null, 1));
    const again = retried(modules);
    printFailures(`Tests of ${this.suite} that passed only when tried again:`, again);
    fs.writeFileSync(path.join(timingsDir, `${this.suite}.retried.json`), JSON.stringify(again, null, 1));
  }
}
