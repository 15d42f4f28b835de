// The README's set-up facts follow the code they describe: the local backend's address and
// key that the interface has built in, what `make run` starts it with, the program's data
// folder and the development server's address.
import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { LOCAL_BACKEND_URL, LOCAL_PUBLISHABLE_KEY } from "./data/remote/config";

const repo = path.resolve(import.meta.dirname, "..");
const read = (file: string) => fs.readFileSync(path.join(repo, file), "utf8");

describe("README", () => {
  it("names the backend's address and key, the data folders and the development server as the code has them", () => {
    const readme = read("README.md");
    const makefile = read("Makefile");
    const port = new URL(LOCAL_BACKEND_URL).port;
    expect(read("backend/cli.ts")).toContain(`TELLIMORO_BACKEND_PORT ?? ${port}`);
    // Both ways of starting the backend give it the key the interface has built in.
    expect(makefile).toContain(`LOCAL_PUBLISHABLE_KEY := ${LOCAL_PUBLISHABLE_KEY}`);
    expect(makefile).toContain("START_BACKEND = TELLIMORO_PUBLISHABLE_KEY=$${TELLIMORO_PUBLISHABLE_KEY:-$(LOCAL_PUBLISHABLE_KEY)} npx tsx backend/cli.ts start");
    for (const target of ["run: native", "backend: setup"]) expect(makefile.split(`\n${target}\n`)[1]?.split("\n")[0], target).toContain("$(START_BACKEND)");
    const appId = /kIdentifier = "([^"]+)"/.exec(read("src/main/app_config.h"))?.[1];
    const devPort = /port:\s*(\d+)/.exec(read("web/vite.config.ts"))?.[1];
    for (const fact of [
      LOCAL_BACKEND_URL,
      LOCAL_PUBLISHABLE_KEY,
      "TELLIMORO_BACKEND_PORT",
      "VITE_SUPABASE_URL",
      "make backend-stop",
      ".var/backend",
      `$XDG_DATA_HOME/${appId}`,
      "npm run dev:web",
      `http://127.0.0.1:${devPort}`,
      "about six minutes",
    ]) {
      expect(readme, fact).toContain(fact);
    }
  });
});
