// The landing page cold in Debian's Chromium: first contentful paint of the built interface
// at / on a new device, beside a static HTML page holding the same text served the same way.
// Median of several cold loads each; the target is at most 1.5x the static page.
import fs from "node:fs";
import path from "node:path";
import { launchBrowser } from "../tests/e2e/lib/chromium";
import { tempDir } from "../tests/e2e/lib/paths";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

const RUNS = 7;
const TARGET = 1.5;

const app = await serveBuiltInterface();
const browser = await launchBrowser();
const staticDir = tempDir("bench-landing-static");
let page_: { url: string; close: () => Promise<void> } | null = null;

async function fcp(url: string): Promise<number> {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  await page.goto(url, { waitUntil: "load" });
  const value = await page.evaluate(
    () =>
      new Promise<number>((resolve) => {
        const found = performance.getEntriesByName("first-contentful-paint")[0];
        if (found) return resolve(found.startTime);
        new PerformanceObserver((list) => resolve(list.getEntries()[0].startTime)).observe({ type: "paint", buffered: true });
      }),
  );
  await context.close();
  return value;
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

try {
  // The same text as the landing page draws it, as plain HTML.
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${app.url}/`);
  await page.locator("#get-app").waitFor({ timeout: 30_000 });
  const { title, text } = await page.evaluate(() => ({ title: document.title, text: document.body.innerText }));
  await context.close();
  const escape = (s: string) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;");
  const body = text
    .split(/\n+/)
    .filter(Boolean)
    .map((line) => `<p>${escape(line)}</p>`)
    .join("\n");
  fs.writeFileSync(path.join(staticDir, "index.html"), `<!doctype html><html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"><title>${escape(title)}</title></head><body>${body}</body></html>`);
  page_ = await serveBuiltInterface(staticDir);

  const landing: number[] = [];
  const plain: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    landing.push(await fcp(`${app.url}/`));
    plain.push(await fcp(`${page_.url}/`));
  }
  const l = median(landing);
  const p = median(plain);
  const ratio = l / p;
  console.log(`landing page / cold in Chromium, first contentful paint (median of ${RUNS})`);
  console.log(`  landing page            ${l.toFixed(0)} ms`);
  console.log(`  static page, same text  ${p.toFixed(0)} ms`);
  console.log(`  ratio                   ${ratio.toFixed(2)}x (target at most ${TARGET}x)${ratio <= TARGET ? "" : "  ABOVE TARGET"}`);
} finally {
  await page_?.close();
  await browser.close();
  await app.close();
  fs.rmSync(staticDir, { recursive: true, force: true });
}
