// The product search of the stock list with 20,000 products, in Debian's Chromium: the time
// from a typed letter to the updated list on the page (median over every keystroke of several
// typed queries), beside the raw indexed lookup of the same query in IndexedDB; and the first
// keystroke after a fresh load of the list (PRODUCTS=50000 for the large catalogue).
// On the built interface (WWW= names another build than native-www); the shop is seeded and the
// raw lookups are timed by web/ui/testing/stock-seed.ts, served beside it on the same origin.
import { execSync } from "node:child_process";
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

const PRODUCTS = Number(process.env.PRODUCTS ?? 20_000);
const ROUNDS = Number(process.env.ROUNDS ?? 5);
const TARGET_MS = 20;
const RATIO_TARGET = 2;
const QUERIES = ["sugar", "maize flour", "soap 800", "616100001234", "zz"];
const FIRST_ROUNDS = Number(process.env.FIRST_ROUNDS ?? 7);
const FIRST_AFTER_MS = 500;
const FIRST_TARGET_MS = 50;

const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");
const root = await interfaceWithSeed("stock-seed", process.env.WWW);
const server = await serveBuiltInterface(root);
const { context, userDataDir } = await launchChromium({ viewport: { width: 420, height: 900 } });
try {
  const page = context.pages()[0] ?? (await context.newPage());
  // tsx keeps function names through a helper that the page does not have.
  await page.addInitScript("window.__name = (f) => f;");
  page.on("pageerror", (e) => console.error("page error:", e));
  await page.goto(`${server.url}/__seed/stock-seed.html?products=${PRODUCTS}`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.stockSeeded, undefined, { timeout: 300_000, polling: 200 }).then((h) => h.jsonValue());
  if (seeded !== true) throw new Error(String(seeded));
  const floorLoad = load();
  const floor = (await page.evaluate(([q, r]) => window.stockFloor!(q as string[], r as number), [QUERIES, ROUNDS] as const)) as { median: number; found: number };

  await page.goto(`${server.url}/stock`);
  await page.getByRole("searchbox").waitFor();
  await page.locator(".row-link").first().waitFor();

  await page.waitForTimeout(1000);
  const searchLoad = load();
  const result = await page.evaluate(
    async ([queries, rounds]) => {
      const input = document.querySelector<HTMLInputElement>('input[type="search"]')!;
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
      const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const type = (text: string) => {
        setValue.call(input, text);
        input.dispatchEvent(new Event("input", { bubbles: true }));
      };
      const median = (xs: number[]) => {
        const s = [...xs].sort((a, b) => a - b);
        return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
      };
      const page: number[] = [];
      let shown = 0;
      for (let round = 0; round < rounds; round++) {
        for (const query of queries as string[]) {
          for (let n = 1; n <= query.length; n++) {
            const typed = query.slice(0, n);
            // The keystroke: React renders the list in a microtask queued while the input
            // event is handled, which runs before this await resumes.
            const t0 = performance.now();
            type(typed);
            await Promise.resolve();
            page.push(performance.now() - t0);
            const first = document.querySelector(".row-title")?.textContent ?? "";
            if (/^[a-z ]+$/.test(typed) && first && !first.toLowerCase().includes(typed)) throw new Error(`the list did not follow "${typed}": ${first}`);
            shown += document.querySelectorAll(".row-link").length;
            await frame();
          }
          type("");
          await frame();
        }
      }
      return { keystrokes: page.length, pageMs: median(page), pageMax: Math.max(...page), shown };
    },
    [QUERIES, ROUNDS] as const,
  );
  const rawMs = floor.median;

  // The first keystroke after the page has opened: the list has arrived and been drawn, and
  // the person has had the moment it takes to reach the search box. Each round a fresh load.
  const firsts: number[] = [];
  for (let round = 0; round < FIRST_ROUNDS; round++) {
    await page.reload();
    await page.getByRole("searchbox").waitFor();
    await page.locator(".row-link").first().waitFor();
    await page.waitForTimeout(FIRST_AFTER_MS);
    firsts.push(
      await page.evaluate(async (letter) => {
        const input = document.querySelector<HTMLInputElement>('input[type="search"]')!;
        const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
        const t0 = performance.now();
        setValue.call(input, letter);
        input.dispatchEvent(new Event("input", { bubbles: true }));
        await Promise.resolve();
        const ms = performance.now() - t0;
        const first = document.querySelector(".row-title")?.textContent ?? "";
        if (!first.toLowerCase().includes(letter)) throw new Error(`the list did not follow "${letter}": ${first}`);
        return ms;
      }, QUERIES[round % 2][0]),
    );
  }
  const firstLoad = load();

  console.log(`product search (built interface), ${PRODUCTS} products, ${result.keystrokes} keystrokes (${QUERIES.map((q) => JSON.stringify(q)).join(", ")} × ${ROUNDS})`);
  console.log(`  stock list search, keystroke to updated list  median ${result.pageMs.toFixed(2)} ms  (max ${result.pageMax.toFixed(2)} ms, target under ${TARGET_MS} ms; ${searchLoad})${result.pageMs < TARGET_MS ? "" : "  ABOVE TARGET"}`);
  console.log(`  raw indexed lookup (name prefix + barcode)   median ${rawMs.toFixed(2)} ms  (${floorLoad})`);
  const firstMedian = [...firsts].sort((a, b) => a - b)[Math.floor(firsts.length / 2)];
  console.log(
    `  first keystroke after opening the list      median ${firstMedian.toFixed(2)} ms  (${firsts.map((x) => x.toFixed(1)).join(", ")} ms over ${FIRST_ROUNDS} fresh loads, ${FIRST_AFTER_MS} ms after the rows were drawn; target under ${FIRST_TARGET_MS} ms; ${firstLoad})${firstMedian < FIRST_TARGET_MS ? "" : "  ABOVE TARGET"}`,
  );
  const ratio = result.pageMs / rawMs;
  console.log(`  ratio                                        ${ratio.toFixed(2)}x (target at most ${RATIO_TARGET}x)${ratio <= RATIO_TARGET ? "" : "  ABOVE TARGET"}`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  await server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  removeTempDirs();
}
