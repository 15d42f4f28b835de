// A customer's statement printed from the statement page in the real desktop window reaches a
// CUPS queue byte for byte as the receipt renderer gives it.
import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { build } from "vite";
import react from "@vitejs/plugin-react";
import { readDownloadedJson, startDesktop, type DesktopRun } from "./lib/desktop";
import { repoRoot, tempDir } from "./lib/paths";
import { captureListener, cupsAvailable, startPrivateCups } from "./lib/cups";
import { readEscPos } from "../../web/printing/testing/escpos-reader";
import { within } from "../../scripts/lib/patience";

describe.skipIf(!cupsAvailable())("statement printing in the desktop program", () => {
  const cleanups: Array<() => Promise<void> | void> = [];
  afterAll(async () => {
    for (const c of cleanups.reverse()) await c();
  });

  it("sends the statement of two credit sales and a part payment to the receipt printer's queue as rendered", async () => {
    const cups = await startPrivateCups();
    cleanups.push(() => cups.stop());
    const printer = await captureListener();
    cleanups.push(() => printer.close());
    cups.addRawQueue("Statement80", printer.port);

    const page = tempDir("statement-page");
    await build({
      root: path.join(repoRoot, "tests/e2e/fixtures/statement"),
      base: "/",
      configFile: false,
      plugins: [react()],
      logLevel: "silent",
      build: { outDir: page, emptyOutDir: true, target: "es2020" },
    });
    const home = tempDir("home");
    const updates = path.join(home, ".local/share/com.tellimoro.desktop/updates");
    fs.cpSync(page, path.join(updates, "statement-check"), { recursive: true });
    fs.writeFileSync(path.join(updates, "statement-check/fixture.json"), JSON.stringify({ queue: "Statement80" }));
    fs.writeFileSync(
      path.join(updates, "ota.json"),
      JSON.stringify({ app_code: 486179, current: "statement-check", next: null, last_good: "statement-check", trial: false, failed: [] }),
    );
    const run: DesktopRun = startDesktop({ home, env: cups.env });
    cleanups.push(() => run.stop());

    const reportFile = path.join(home, "Downloads/statement-report.json");
    const reports = await readDownloadedJson<{ error?: string; closing?: string; expected: string }>(reportFile);
    expect(reports.error).toBeUndefined();
    expect(reports.closing).toBe("Balance owed: KES 215");
    const [job] = await printer.waitForJobs(1, 30_000);
    expect(Buffer.from(job!).equals(Buffer.from(reports.expected, "base64"))).toBe(true);
    const paper = readEscPos(new Uint8Array(job!)).lines.map((l) => l.text.trim());
    expect(paper[0]).toBe("Duka la Mama");
    expect(paper).toContainEqual(expect.stringMatching(/^Payment +-KES 100$/));
    expect(paper.filter(Boolean).at(-1)).toBe("Balance owed: KES 215");
  }, within(180_000));
});
