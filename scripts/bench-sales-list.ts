// The sales list of a busy year's shop (100,000 sales, 150,000 payments) in Debian's Chromium, on
// the built interface: the time from a search keystroke or a filter change to the updated list
// on the page (median over every step), beside the indexed lookup of the same step in IndexedDB
// (the newest 40 matching sales through the time index). The shop is seeded and the lookups are
// timed by web/ui/testing/sales-seed.ts, served beside the interface on the same origin.
import { execSync } from "node:child_process";
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";
import type { ListStep } from "../web/ui/testing/sales-seed";

const HISTORY = Number(process.env.HISTORY ?? 1);
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const TARGET_MS = 20;
const RATIO_TARGET = 2;
// A sale number and a name typed a letter at a time, a text that matches nothing, and the
// payment filter changed back and forth.
const QUERIES = ["inv-aa0500", "custom", "zq"];
const FILTERS: [string, boolean][] = [
  ["Not paid", true],
  ["Paid", false],
  ["All", false],
];

const steps: ListStep[] = [];
for (const q of QUERIES) {
  for (let n = 1; n <= q.length; n++) steps.push({ query: q.slice(0, n), openOnly: false });
  steps.push({ query: "", openOnly: false });
}
for (const [, openOnly] of FILTERS) steps.push({ query: "", openOnly });

const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");
const root = await interfaceWithSeed("sales-seed", process.env.WWW);
const server = await serveBuiltInterface(root);
const { context, userDataDir } = await launchChromium({ viewport: { width: 390, height: 844 } });
try {
  const page = context.pages()[0] ?? (await context.newPage());
  // tsx keeps function names through a helper that the page does not have.
  await page.addInitScript("window.__name = (f) => f;");
  page.on("pageerror", (e) => console.error("page error:", e));
  await page.goto(`${server.url}/__seed/sales-seed.html?history=${HISTORY}`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.salesSeeded, undefined, { timeout: 600_000, polling: 500 }).then((h) => h.jsonValue());
  if (typeof seeded === "string") throw new Error(seeded);
  const floorLoad = load();
  const floor = (await page.evaluate(([s, r]) => window.salesFloor!(s as ListStep[], r as number), [steps, ROUNDS] as const)) as { median: number; found: number };

  await page.goto(`${server.url}/sales`);
  await page.getByRole("searchbox", { name: "Search name or number" }).waitFor({ timeout: 300_000 });
  await page.locator(".sales-day [data-sale]").first().waitFor({ timeout: 300_000 });
  await page.waitForTimeout(1500);
  const listLoad = load();
  const result = await page.evaluate(
    async ([queries, filters, rounds]) => {
      const input = document.querySelector<HTMLInputElement>('.sales-page input[type="search"]')!;
      const chips = [...document.querySelectorAll<HTMLButtonElement>(".sales-page .chip-row .chip")];
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
      const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const list = () => document.querySelector<HTMLElement>(".sales-days") ?? document.querySelector<HTMLElement>(".sales-page")!;
      const first = () => document.querySelector(".sales-day [data-sale]")?.getAttribute("data-sale") ?? "";
      const timed = async (act: () => void) => {
        const t0 = performance.now();
        act();
        // React draws a discrete event's update in a microtask queued while it is handled; the
        // list is drawn once its layout is known.
        await Promise.resolve();
        void list().offsetHeight;
        return performance.now() - t0;
      };
      const type = (text: string) => {
        setValue.call(input, text);
        input.dispatchEvent(new Event("input", { bubbles: true }));
      };
      const keys: number[] = [];
      const changes: number[] = [];
      for (let round = 0; round < rounds; round++) {
        for (const q of queries as string[]) {
          for (let n = 1; n <= q.length; n++) {
            keys.push(await timed(() => type(q.slice(0, n))));
            if (q.startsWith("inv") && n === q.length && !first().toLowerCase().startsWith(q)) throw new Error(`the list did not follow "${q}": ${first()}`);
            await frame();
          }
          keys.push(await timed(() => type("")));
          await frame();
        }
        for (const [label] of filters as [string, boolean][]) {
          const chip = chips.find((c) => c.textContent === label)!;
          changes.push(await timed(() => chip.click()));
          if (chip.getAttribute("aria-pressed") !== "true") throw new Error(`the filter ${label} did not take`);
          await frame();
        }
      }
      const median = (xs: number[]) => {
        const s = [...xs].sort((a, b) => a - b);
        return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
      };
      const all = [...keys, ...changes];
      return { steps: all.length, median: median(all), keys: median(keys), changes: median(changes), max: Math.max(...all) };
    },
    [QUERIES, FILTERS, ROUNDS] as const,
  );

  const sizes = typeof seeded === "object" && seeded?.history ? `${seeded.history.sales} sales, ${seeded.history.payments} payments` : "shop seeded before";
  console.log(`sales list (built interface, 390 x 844), ${sizes}; ${result.steps} steps (${QUERIES.map((q) => JSON.stringify(q)).join(", ")} typed, the payment filter changed) × ${ROUNDS}`);
  console.log(`  step to updated list          median ${result.median.toFixed(2)} ms  (keystrokes ${result.keys.toFixed(2)} ms, filter changes ${result.changes.toFixed(2)} ms, max ${result.max.toFixed(1)} ms; target under ${TARGET_MS} ms; ${listLoad})${result.median < TARGET_MS ? "" : "  ABOVE TARGET"}`);
  console.log(`  indexed lookup, newest 40     median ${floor.median.toFixed(2)} ms  (${floorLoad})`);
  const ratio = result.median / floor.median;
  console.log(`  ratio                         ${ratio.toFixed(2)}x (target at most ${RATIO_TARGET}x)${ratio <= RATIO_TARGET ? "" : "  ABOVE TARGET"}`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  await server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  removeTempDirs();
}
