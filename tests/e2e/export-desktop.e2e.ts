// An export saved in the desktop program's window lands in the Downloads folder, and the page
// says "File saved" once it is there. The window is driven from inside, as no test browser
// reaches it: the seeded interface is installed as the active bundle with a driver script.
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import ExcelJS from "exceljs";
import { afterAll, describe, expect, it } from "vitest";
import { screenshotDesktop, startDesktop, type DesktopRun } from "./lib/desktop";
import { installDriverBundle } from "./lib/driver-bundle";
import { artifactPath, tempDir, wwwDir } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { slowness, within } from "../../scripts/lib/patience";

const cleanups: (() => unknown)[] = [];
afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

const DRIVER = String.raw`
(async () => {
  const cfg = await (await fetch("/export-fixture.json")).json();
  const report = (name, extra) => fetch("http://127.0.0.1:" + cfg.port + "/at/" + name, { method: "POST", body: JSON.stringify(extra || {}) });
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  async function waitFor(probe, what, ms = 60000) {
    const end = Date.now() + ms * ${slowness()};
    for (;;) {
      const v = probe();
      if (v) return v;
      if (Date.now() > end) throw new Error("not seen: " + what);
      await sleep(100);
    }
  }
  const byText = (selector, text) => [...document.querySelectorAll(selector)].find((e) => e.textContent.trim() === text);
  const toasts = () => [...document.querySelectorAll("[data-sonner-toast]")].map((t) => t.textContent.trim());
  try {
    if (location.pathname.startsWith("/__seed/")) {
      await waitFor(() => window.exportSeeded, "the seeded shop");
      if (String(window.exportSeeded).startsWith("failed")) throw new Error(window.exportSeeded);
      location.replace("/more/export");
      return;
    }
    if (!localStorage.getItem("export-check-seeded")) {
      localStorage.setItem("export-check-seeded", "1");
      localStorage.setItem("pembrix.language", "en");
      location.replace("/__seed/export-seed.html");
      return;
    }
    if (location.pathname !== "/more/export") return;
    (await waitFor(() => byText('[role="radio"]', "This month"), "the period choice")).click();
    await waitFor(() => /Sales\s*4 rows/.test(document.querySelector(".export-parts")?.textContent ?? ""), "the row counts");
    await report("page");
    byText("button", "Save Excel file").click();
    const toast = await waitFor(() => toasts().find((t) => /File saved|could not be made/.test(t)), "the save's answer");
    const period = document.querySelector('[role="radio"][aria-checked="true"]')?.textContent;
    await report("saved", { toast, period });
  } catch (e) {
    await report("error", { message: String(e), at: location.href, body: document.body.innerText.slice(0, 400) });
  }
})();
`;

describe("export in the desktop program", () => {
  it("saves the workbook into the Downloads folder and only then says so", async () => {
    const www = await interfaceWithSeed("export-seed", wwwDir);
    cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
    const home = tempDir("home");
    const bundle = installDriverBundle(home, "export-check", www, DRIVER, ["__seed/export-seed.html"]);

    let run: DesktopRun | undefined;
    const seen: { name: string; body: Record<string, any> }[] = [];
    let finished: () => void = () => {};
    const done = new Promise<void>((r) => (finished = r));
    const listener = http.createServer((req, res) => {
      let body = "";
      req.on("data", (d) => (body += d));
      req.on("end", () => {
        const name = (req.url ?? "").replace(/^\/at\//, "");
        seen.push({ name, body: body ? JSON.parse(body) : {} });
        res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
        res.end("go");
        // The picture once the window has drawn what was reported.
        setTimeout(() => {
          if (run) screenshotDesktop(run, artifactPath(`export-desktop-${name}.png`));
          if (name === "saved" || name === "error") finished();
        }, 1000);
      });
    });
    await new Promise<void>((r) => listener.listen(0, "127.0.0.1", r));
    cleanups.push(() => new Promise((r) => listener.close(r)));
    fs.writeFileSync(path.join(bundle, "export-fixture.json"), JSON.stringify({ port: (listener.address() as AddressInfo).port }));

    run = startDesktop({ home, smoke: false });
    cleanups.push(() => run!.stop());
    await Promise.race([done, run.exited, new Promise((r) => setTimeout(r, 240_000))]);

    expect(seen.map((s) => s.name), JSON.stringify(seen) + run.stderr()).toEqual(["page", "saved"]);
    expect(seen[1].body).toEqual({ toast: "File saved", period: "This month" });
    const downloads = path.join(home, "Downloads");
    const files = fs.readdirSync(downloads).filter((f) => f.endsWith(".xlsx"));
    expect(files).toEqual([expect.stringMatching(/^duka-la-amani-records-\d{4}-\d\d-01-to-\d{4}-\d\d-\d\d\.xlsx$/)]);
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(fs.readFileSync(path.join(downloads, files[0])) as never);
    expect(book.worksheets.map((w) => [w.name, w.actualRowCount])).toEqual([
      ["Sales", 5],
      ["Payments in and out", 7],
      ["Expenses", 2],
    ]);
  }, within(300_000));
});
