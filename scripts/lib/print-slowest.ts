// Prints the ten slowest test files of every suite of the run, from the times the suites kept.
import fs from "node:fs";
import path from "node:path";
import { printSlowest, timingsDir as dir, type FileTime } from "./slowest-files";

const times: FileTime[] = [];
for (const name of fs.existsSync(dir) ? fs.readdirSync(dir) : []) {
  if (!name.endsWith(".json")) continue;
  const suite = name.replace(/\.json$/, "");
  for (const t of JSON.parse(fs.readFileSync(path.join(dir, name), "utf8")) as FileTime[]) times.push({ ...t, file: `${suite}: ${t.file}` });
}
printSlowest("The ten slowest test files of the run:", times);
