// A label job from the labels page in the real desktop window reaches a CUPS queue byte for byte
// as the renderer gives it.
import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { build } from "vite";
import react from "@vitejs/plugin-react";
import { readDownloadedJson, startDesktop, type DesktopRun } from "./lib/desktop";
import { repoRoot, tempDir } from "./lib/paths";
import { captureListener, cupsAvailable, startPrivateCups } from "./lib/cups";
import { readEscPos } from "../../web/printing/testing/escpos-reader";

describe.skipIf(!cupsAvailable())("label printing in the desktop program", () => {
  const cleanups: Array<() => Promise<void> | void> = [];
  afterAll(async () => {
    for (const c of cleanups.reverse()) await c();
  });

  it("sends the labels of 3 products to the receipt printer's queue as rendered", async () => {
    const cups = await startPrivateCups();
    cleanups.push(() => cups.stop());
    const printer = await captureListener();
    cleanups.push(() => printer.close());
    cups.addRawQueue("Labels80", printer.port);

    const page = tempDir("labels-page");
    await build({
      root: path.join(repoRoot, "tests/e2e/fixtures/labels"),
      base: "/",
      configFile: false,
      plugins: [react()],
      logLevel: "silent",
      build: { outDir: page, emptyOutDir: true, target: "es2020" },
    });
    const home = tempDir("home");
    const updates = path.join(home, ".local/share/com.tellimoro.desktop/updates");
    fs.cpSync(page, path.join(updates, "labels-check"), { recursive: true });
    fs.writeFileSync(path.join(updates, "labels-check/fixture.json"), JSON.stringify({ queue: "Labels80" }));
    fs.writeFileSync(
      path.join(updates, "ota.json"),
      JSON.stringify({ app_code: 486179, current: "labels-check", next: null, last_good: "labels-check", trial: false, failed: [] }),
    );
    const run: DesktopRun = startDesktop({ home, env: cups.env });
    cleanups.push(() => run.stop());

    const reportFile = path.join(home, "Downloads/labels-report.json");
    const reports = await readDownloadedJson<{ error?: string; closing?: string; expected: string }>(reportFile);
    expect(reports.error).toBeUndefined();
    const [job] = await printer.waitForJobs(1, 30_000);
    expect(Buffer.from(job!).equals(Buffer.from(reports.expected, "base64"))).toBe(true);
    const paper = readEscPos(new Uint8Array(job!)).lines.map((l) => l.text.trim());
    for (const name of ["Sugar 1kg", "Soap bar", "Tomatoes"]) expect(paper).toContain(name);
  });
});
