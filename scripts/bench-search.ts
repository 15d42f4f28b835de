// The desk's search (Ctrl+K) over a busy year's shop in Debian's Chromium, on the built
// interface: the time from a keystroke in the search box to its results drawn (median over every
// keystroke of a set of typed queries), beside the indexed IndexedDB lookups of the same queries.
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

const CUSTOMERS = Number(process.env.CUSTOMERS ?? 5_000);
const PRODUCTS = Number(process.env.PRODUCTS ?? 20_000);
const SALES = Number(process.env.SALES ?? 100_000);
const ROUNDS = 3;
const RATIO_TARGET = 2;
const TARGET_MS = 20;
// What a person types, one keystroke at a time: a name, phone digits, a sale number, a product
// name, a barcode and a word that matches nothing (the longest pass: every row checked).
const QUERIES = ["amina", "0712", "inv-aa01", "item 123", "900001234", "zzqx"];

const root = await interfaceWithSeed("busy-seed");
const server = await serveBuiltInterface(root);
const { context, userDataDir } = await launchChromium({ viewport: { width: 1280, height: 800 } });
try {
  // tsx keeps function names through a helper that the page does not have.
  await context.addInitScript("window.__name = (f) => f;");
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e));
  console.log(`seeding ${CUSTOMERS} customers, ${PRODUCTS} products and ${SALES} sales…`);
  await page.goto(`${server.url}/__seed/busy-seed.html?customers=${CUSTOMERS}&products=${PRODUCTS}&sales=${SALES}&queries=${QUERIES.join(",")}`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.busySeeded, undefined, { timeout: 600_000 }).then((h) => h.jsonValue());
  if (typeof seeded === "string") throw new Error(seeded);

  await page.goto(`${server.url}/app`);
  await page.locator(".desk-frame main h1").waitFor({ timeout: 120_000 });
  await page.keyboard.press("Control+k");
  const box = page.getByRole("searchbox", { name: "Search pages, customers, products and sales" });
  await box.waitFor();
  // The lists are read when the search first opens; wait until the oldest sale can be found.
  await box.fill(`INV-AA${String(SALES - 1).padStart(6, "0")}`);
  await page.locator(`[data-result="sale:s-${SALES - 1}"]`).waitFor({ timeout: 120_000 });
  await box.fill("");

  const timings = await page.evaluate(
    async ({ queries, rounds }) => {
      const input = document.querySelector<HTMLInputElement>(".command-input")!;
      const results = document.querySelector<HTMLElement>(".command-results")!;
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
      const type = (text: string) => {
        setValue.call(input, text);
        input.dispatchEvent(new Event("input", { bubbles: true }));
      };
      const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const out: number[] = [];
      for (let round = 0; round < rounds; round++) {
        for (const q of queries) {
          for (let n = 1; n <= q.length; n++) {
            const t0 = performance.now();
            type(q.slice(0, n));
            // The keystroke's results are drawn once their layout is known.
            void results.offsetHeight;
            out.push(performance.now() - t0);
            await frame();
          }
          type("");
          await frame();
        }
      }
      return out;
    },
    { queries: QUERIES, rounds: ROUNDS },
  );

  const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const search = median(timings);
  const lookups = median(seeded.floor);
  console.log(`shop: ${CUSTOMERS} customers, ${PRODUCTS} products, ${SALES} sales; ${timings.length} keystrokes`);
  console.log(`keystroke to results drawn: median ${search.toFixed(2)} ms, slowest ${Math.max(...timings).toFixed(1)} ms (target under ${TARGET_MS} ms)`);
  console.log(`indexed lookups of the same queries alone: median ${lookups.toFixed(2)} ms`);
  console.log(`ratio: ${(search / lookups).toFixed(2)}x (target at most ${RATIO_TARGET}x)`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  await server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  removeTempDirs();
}
