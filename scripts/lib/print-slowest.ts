// Prints the ten slowest test files of every suite of the run, from the times the suites kept,
// then every test that passed only when tried again, and every test that failed.
import fs from "node:fs";
import path from "node:path";
import { printFailures, printSlowest, timingsDir as dir, type Failure, type FileTime } from "./slowest-files";

const names = fs.existsSync(dir) ? fs.readdirSync(dir).sort() : [];

/** Every suite's rows of the files named <suite><ending>, each file named with its suite. */
function kept<T extends { file: string }>(ending: string): T[] {
  return names
    .filter((n) => n.endsWith(ending) && !n.slice(0, -ending.length).includes("."))
    .flatMap((n) => {
      const suite = n.slice(0, -ending.length);
      return (JSON.parse(fs.readFileSync(path.join(dir, n), "utf8")) as T[]).map((row) => ({ ...row, file: `${suite}: ${row.file}` }));
    });
}

printSlowest("The ten slowest test files of the run:", kept<FileTime>(".json"));
printFailures("Passed only when tried again:", kept<Failure>(".retried.json"));
printFailures("Failed tests:", kept<Failure>(".failed.json"));
