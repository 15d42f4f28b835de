// The built interface in the desktop program's window at /app, with a picture of the window
// kept under test-artifacts. The program runs as a user starts it: smoke-test mode would end
// it as soon as the interface reports ready.
import { afterAll, expect, it } from "vitest";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { screenshotDesktop, startDesktop, type DesktopRun } from "./lib/desktop";
import { artifactPath, tempDir } from "./lib/paths";

let run: DesktopRun | undefined;
const scratch = tempDir("shot");
afterAll(async () => {
  await run?.stop();
  fs.rmSync(scratch, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
});

const colours = (file: string) => Number(spawnSync("identify", ["-format", "%k", file], { encoding: "utf8" }).stdout);

it("opens the interface in the window and keeps a screenshot of it", async () => {
  run = startDesktop({ smoke: false });
  // Drawn once two pictures in a row agree (the splash moves) and show text, not a plain page.
  let previous: Buffer | null = null;
  let settled: string | null = null;
  for (let i = 0; i < 80 && !settled && run.child.exitCode === null; i++) {
    await new Promise((r) => setTimeout(r, 400));
    const file = path.join(scratch, `${i}.png`);
    try {
      screenshotDesktop(run, file);
    } catch {
      continue; // the display is not up yet
    }
    const bytes = fs.readFileSync(file);
    if (previous && bytes.equals(previous) && colours(file) > 50) settled = file;
    previous = bytes;
  }
  expect(settled, `the window never settled on a drawn screen; ${run.stderr()}`).not.toBeNull();
  fs.copyFileSync(settled!, artifactPath("shell-desktop-app.png"));
  expect(run.child.exitCode).toBeNull();
});
