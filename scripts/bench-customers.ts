// The customer pages over a busy year's shop in Debian's Chromium, on the built interface: a
// keystroke in the customer list's search box to its rows drawn, and a customer's page from the
// list's tap to its balance drawn (medians), each beside the indexed IndexedDB lookups that a
// database-backed screen would make for the same query or customer.
import fs from "node:fs";
import os from "node:os";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

const CUSTOMERS = Number(process.env.CUSTOMERS ?? 5_000);
const SALES = Number(process.env.SALES ?? 100_000);
const PAYMENTS = Number(process.env.PAYMENTS ?? 150_000);
const PRODUCTS = Number(process.env.PRODUCTS ?? 20_000);
const ROUNDS = 3;
const RATIO_TARGET = 2;
const SEARCH_MS = 20;
const PAGE_MS = 50;
// A name, phone digits, a name and number, and a word that matches nothing (every row checked).
const QUERIES = ["amina", "0712", "juma 4", "zzqx"];
const PAGES = Array.from({ length: 15 }, (_, i) => `c-${(i * 331 + 1) % CUSTOMERS}`);

const root = await interfaceWithSeed("customers-seed", process.env.WWW);
const server = await serveBuiltInterface(root);
const { context, userDataDir } = await launchChromium({ viewport: { width: 390, height: 844 } });
try {
  await context.addInitScript("window.__name = (f) => f;");
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e));
  console.log(`seeding ${CUSTOMERS} customers, ${PRODUCTS} products, ${SALES} sales and ${PAYMENTS} payments…`);
  const seedUrl = `${server.url}/__seed/customers-seed.html?busy=1&customers=${CUSTOMERS}&products=${PRODUCTS}&sales=${SALES}&payments=${PAYMENTS}`;
  await page.goto(`${seedUrl}&queries=${QUERIES.join(",")}&pages=${PAGES.join(",")}`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.customersSeeded, undefined, { timeout: 900_000 }).then((h) => h.jsonValue());
  if (typeof seeded === "string") throw new Error(seeded);
  // The lookups again, now that the database is warm, as the screens' figures are.
  await page.goto(`${seedUrl}&queries=${QUERIES.join(",")}&pages=${PAGES.join(",")}`);
  const floor = await page.waitForFunction(() => window.customersSeeded, undefined, { timeout: 120_000 }).then((h) => h.jsonValue());
  if (typeof floor === "string") throw new Error(floor);

  await page.goto(`${server.url}/customers`);
  await page.locator(".customers-page .row-link").first().waitFor({ timeout: 180_000 });
  // The balances are worked out once the sales and payments are read.
  await page.waitForFunction(() => document.querySelectorAll(".customers-page .row-link .pill").length > 0, undefined, { timeout: 180_000 });

  const keystrokes = await page.evaluate(
    async ({ queries, rounds }) => {
      const input = document.querySelector<HTMLInputElement>(".customers-page .search-box input")!;
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
      const type = (text: string) => {
        setValue.call(input, text);
        input.dispatchEvent(new Event("input", { bubbles: true }));
      };
      const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const out: number[] = [];
      for (let round = 0; round < rounds; round++)
        for (const q of queries) {
          for (let n = 1; n <= q.length; n++) {
            const t0 = performance.now();
            type(q.slice(0, n));
            void document.querySelector(".customers-page")!.getBoundingClientRect();
            out.push(performance.now() - t0);
            await frame();
          }
          type("");
          await frame();
        }
      return out;
    },
    { queries: QUERIES, rounds: ROUNDS },
  );

  // A customer's page: found by phone so that the row is on the list, then tapped. Timed with
  // the frame's page transition, as people see it, and again with reduced motion (no transition).
  const box = page.locator(".customers-page .search-box input");
  const openPages = async () => {
    const opens: number[] = [];
    for (const [i, id] of [PAGES[0], ...PAGES].entries()) {
      const n = Number(id.slice(2));
      // The seed's phone number of that customer.
      await box.fill(`07${String(10_000_000 + n * 37).slice(0, 8)}`);
      await page.locator(`a.row-link[href="/customers/${id}"]`).waitFor();
      const ms = await page.evaluate(
        (cid) =>
          new Promise<number>((resolve) => {
            const t0 = performance.now();
            const done = () => {
              if (!document.querySelector(`[data-customer="${cid}"] [data-balance]`)) return false;
              void document.body.getBoundingClientRect();
              resolve(performance.now() - t0);
              return true;
            };
            const seen = new MutationObserver(() => done() && seen.disconnect());
            seen.observe(document.body, { childList: true, subtree: true });
            document.querySelector<HTMLAnchorElement>(`a.row-link[href="/customers/${cid}"]`)!.click();
          }),
        id,
      );
      // The first opening also fetches the page's code: left out.
      if (i > 0) opens.push(ms);
      await page.goBack();
      await box.waitFor();
      // The next customer is tapped once the list is back and still, as a person does: a tap
      // during the way back cuts that move short and would be timed with it.
      await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"), undefined, { timeout: 5_000 }).catch(() => undefined);
    }
    return opens;
  };
  const opens = await openPages();
  await page.emulateMedia({ reducedMotion: "reduce" });
  const stillOpens = await openPages();

  const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const search = median(keystrokes);
  const searchFloor = median(floor.floor.search);
  const open = median(opens);
  const still = median(stillOpens);
  const openFloor = median(floor.floor.page);
  console.log(`shop: ${CUSTOMERS} customers, ${PRODUCTS} products, ${SALES} sales, ${PAYMENTS} payments`);
  console.log(`customer search, keystroke to rows drawn: median ${search.toFixed(2)} ms over ${keystrokes.length} keystrokes, slowest ${Math.max(...keystrokes).toFixed(1)} ms (target under ${SEARCH_MS} ms)`);
  console.log(`  indexed lookup of the same queries (customers by name, 40): median ${searchFloor.toFixed(2)} ms; ratio ${(search / searchFloor).toFixed(2)}x (target at most ${RATIO_TARGET}x)`);
  console.log(`customer page, tap to balance drawn: median ${open.toFixed(2)} ms over ${opens.length} customers, slowest ${Math.max(...opens).toFixed(1)} ms (target under ${PAGE_MS} ms)`);
  console.log(`  with reduced motion (no page transition): median ${still.toFixed(2)} ms, slowest ${Math.max(...stillOpens).toFixed(1)} ms`);
  console.log(`  indexed lookups of the same customers (record, sales, payments, returns): median ${openFloor.toFixed(2)} ms; ratio ${(open / openFloor).toFixed(2)}x, without the transition ${(still / openFloor).toFixed(2)}x (for information; the page's target is under ${PAGE_MS} ms)`);
  console.log(`load: ${os.loadavg().map((x) => x.toFixed(2)).join(" ")}`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  await server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  removeTempDirs();
}
