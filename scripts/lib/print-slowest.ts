// Prints the ten slowest test files of every suite of the run, from the times the suites kept,
// then every test that passed only when tried again, and every test that failed.
import fs from "node:fs";
import path from "node:path";
import { printFailures, printSlowest, timingsDir as dir, type Failure, type FileTime } from "./slowest-files";

const names = fs.existsSync(dir) ? fs.readdirSync(dir).sort() : [];
const times: FileTime[] = [];
const failed: Failure[] = [];
const retried: Failure[] = [];
for (const name of names) {
  if (name.endsWith(".retried.json")) {
    const suite = name.replace(/\.retried\.json$/, "");
    for (const f of JSON.parse(fs.readFileSync(path.join(dir, name), "utf8")) as Failure[]) retried.push({ ...f, file: `${suite}: ${f.file}` });
  } else if (name.endsWith(".failed.json")) {
    const suite = name.replace(/\.failed\.json$/, "");
    for (const f of JSON.parse(fs.readFileSync(path.join(dir, name), "utf8")) as Failure[]) failed.push({ ...f, file: `${suite}: ${f.file}` });
  } else if (name.endsWith(".json")) {
    const suite = name.replace(/\.json$/, "");
    for (const t of JSON.parse(fs.readFileSync(path.join(dir, name), "utf8")) as FileTime[]) times.push({ ...t, file: `${suite}: ${t.file}` });
  }
}
printSlowest("The ten slowest test files of the run:", times);
printFailures("Passed only when tried again:", retried);
printFailures("Failed tests:", failed);
