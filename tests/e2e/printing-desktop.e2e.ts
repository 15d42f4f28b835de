// Printing from the real desktop window: the hardware screen picks a CUPS queue and prints a test
// receipt, then sales print automatically through that queue (drawer pulse first for cash) and
// through a network printer on a loopback port.
import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { build } from "vite";
import react from "@vitejs/plugin-react";
import { readDownloadedJson, startDesktop, type DesktopRun } from "./lib/desktop";
import { repoRoot, tempDir } from "./lib/paths";
import { captureListener, cupsAvailable, startPrivateCups, type CaptureListener, type PrivateCups } from "./lib/cups";
import { readEscPos } from "../../web/printing/testing/escpos-reader";

const PULSE = [0x1b, 0x70, 0x00, 0x19, 0xfa];
const INIT = [0x1b, 0x40];

async function freePort(): Promise<number> {
  const s = net.createServer();
  await new Promise<void>((r) => s.listen(0, "127.0.0.1", r));
  const port = (s.address() as net.AddressInfo).port;
  await new Promise((r) => s.close(r));
  return port;
}

describe.skipIf(!cupsAvailable())("printing in the desktop program", () => {
  const cleanups: Array<() => Promise<void> | void> = [];
  afterAll(async () => {
    for (const c of cleanups.reverse()) await c();
  });

  it("prints the test receipt and sales byte for byte, pulse first only for cash", async () => {
    const cups: PrivateCups = await startPrivateCups();
    cleanups.push(() => cups.stop());
    const queuePrinter: CaptureListener = await captureListener();
    const networkPrinter: CaptureListener = await captureListener();
    cleanups.push(() => queuePrinter.close(), () => networkPrinter.close());
    cups.addRawQueue("Counter58", queuePrinter.port);

    const page = tempDir("printing-page");
    await build({
      root: path.join(repoRoot, "tests/e2e/fixtures/printing"),
      base: "/",
      configFile: false,
      plugins: [react()],
      logLevel: "silent",
      build: { outDir: page, emptyOutDir: true, target: "es2020" },
    });
    const home = tempDir("home");
    const updates = path.join(home, ".local/share/com.tellimoro.desktop/updates");
    fs.cpSync(page, path.join(updates, "printing-check"), { recursive: true });
    fs.writeFileSync(
      path.join(updates, "printing-check/fixture.json"),
      JSON.stringify({ queue: "Counter58", networkPort: networkPrinter.port, closedPort: await freePort() }),
    );
    fs.writeFileSync(
      path.join(updates, "ota.json"),
      JSON.stringify({ app_code: 486179, current: "printing-check", next: null, last_good: "printing-check", trial: false, failed: [] }),
    );

    const run: DesktopRun = startDesktop({ home, env: cups.env });
    cleanups.push(() => run.stop());

    const [test, cash, mpesa] = await queuePrinter.waitForJobs(3, 90_000);
    const [netJob] = await networkPrinter.waitForJobs(1);
    const reportFile = path.join(home, "Downloads/printing-report.json");
    const reports = new Map(Object.entries(await readDownloadedJson(reportFile, 30_000)));
    expect(reports.get("error")).toBeUndefined();

    expect(reports.get("chosen")).toEqual({ name: "Counter58", via: "system", width: 48, auto: true, drawer: false });
    const testPaper = readEscPos(new Uint8Array(test));
    expect(testPaper.lines.map((l) => l.text)).toContain("Test receipt. The printer is working.");
    expect(testPaper.lines.map((l) => l.text)).toContain("123456789012345678901234567890123456789012345678");
    expect([...cash.subarray(0, 7)]).toEqual([...PULSE, ...INIT]);
    expect(readEscPos(new Uint8Array(cash)).lines.some((l) => l.text.startsWith("Sugar 1kg"))).toBe(true);
    expect([...mpesa.subarray(0, 2)]).toEqual(INIT);
    expect(readEscPos(new Uint8Array(mpesa)).drawerPulses).toBe(0);
    expect([...netJob.subarray(0, 2)]).toEqual(INIT); // drawer switch off for this printer
    expect(readEscPos(new Uint8Array(netJob)).lines.some((l) => l.text.startsWith("Sugar 1kg"))).toBe(true);
    expect(reports.get("closed")).toEqual({ ok: false, saved: true, message: "The sale is saved, but the receipt printer did not answer." });
  });
});
