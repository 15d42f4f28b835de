// The Today screen on a busy year's shop in Debian's Chromium, on the built interface: from a
// click on Today in the desk menu to the sales figure drawn (median of several arrivals, the
// shop's lists already read by the page), and from a sale committed in a second tab of the same
// shop to Today's figure showing it. Printed beside their targets.
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

const SCALE = Number(process.env.SCALE ?? 1);
const ROUNDS = 9;
const OPEN_TARGET_MS = 100;
const UPDATE_TARGET_MS = 50;

const root = await interfaceWithSeed("today-busy-seed", process.env.WWW);
const server = await serveBuiltInterface(root);
const { context, userDataDir } = await launchChromium({ viewport: { width: 1366, height: 768 } });
try {
  await context.addInitScript("window.__name = (f) => f;");
  const seedPage = await context.newPage();
  seedPage.on("pageerror", (e) => console.error("seed page error:", e));
  console.log(`seeding a busy year (scale ${SCALE})…`);
  await seedPage.goto(`${server.url}/__seed/today-busy-seed.html?scale=${SCALE}`);
  await seedPage.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await seedPage.waitForFunction(() => window.todayBusySeeded, undefined, { timeout: 900_000 }).then((h) => h.jsonValue());
  if (seeded !== "ok") throw new Error(String(seeded));

  const page = await context.newPage();
  page.setDefaultTimeout(120_000);
  page.on("pageerror", (e) => console.error("page error:", e));
  const coldStart = Date.now();
  await page.goto(`${server.url}/app`);
  const figure = page.locator('[data-figure="sales-today"] .today-total [data-value]');
  await page.waitForFunction(() => document.querySelector('[data-figure="sales-today"] .today-total [data-value]')?.getAttribute("data-value"), undefined, { timeout: 300_000 });
  console.log(`first start of /app to the figure (tables read once): ${Date.now() - coldStart} ms`);

  // Arrivals from another page through the desk menu's Today link.
  const opens: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    await page.evaluate(() => document.querySelector<HTMLAnchorElement>('.desk-frame a[href="/customers"]')!.click());
    await page.waitForURL(/\/customers/);
    // Today is gone only once the customers page has drawn: a click on Today before then is no
    // navigation at all, and nothing would be drawn to wait for.
    await page.waitForFunction(() => !document.querySelector('[data-figure="sales-today"]'));
    await page.waitForTimeout(300);
    const ms = await page.evaluate(
      () =>
        new Promise<number>((resolve) => {
          const t0 = performance.now();
          const seen = () => document.querySelector('[data-figure="sales-today"] .today-total [data-value]')?.getAttribute("data-value");
          const obs = new MutationObserver(() => {
            if (seen()) {
              obs.disconnect();
              resolve(performance.now() - t0);
            }
          });
          obs.observe(document.body, { subtree: true, childList: true, attributes: true });
          document.querySelector<HTMLAnchorElement>('.desk-frame a[href="/app"]')!.click();
        }),
    );
    opens.push(ms);
    console.log(`  arrival ${i + 1}: ${ms.toFixed(1)} ms`);
  }

  // A sale in the second tab, until Today's figure has moved by its amount.
  const updates: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    const before = Number(await figure.getAttribute("data-value"));
    const price = 7 + i;
    const waiting = page.evaluate(
      (target) =>
        new Promise<number>((resolve) => {
          const obs = new MutationObserver(() => {
            const v = Number(document.querySelector('[data-figure="sales-today"] .today-total [data-value]')?.getAttribute("data-value"));
            if (Math.abs(v - target) < 0.001) {
              obs.disconnect();
              resolve(performance.timeOrigin + performance.now());
            }
          });
          obs.observe(document.body, { subtree: true, childList: true, attributes: true });
        }),
      Math.round((before + price) * 100) / 100,
    );
    const committed = await seedPage.evaluate((p) => window.todaySale!(p), price);
    updates.push((await waiting) - committed);
    console.log(`  sale ${i + 1}: ${updates[i].toFixed(1)} ms`);
    await page.waitForTimeout(300);
  }

  const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  console.log(`navigation to Today's figures drawn: median ${median(opens).toFixed(1)} ms, slowest ${Math.max(...opens).toFixed(1)} ms (target under ${OPEN_TARGET_MS} ms)`);
  console.log(`new sale (committed in another tab) to Today's figures updated: median ${median(updates).toFixed(1)} ms, slowest ${Math.max(...updates).toFixed(1)} ms (target under ${UPDATE_TARGET_MS} ms)`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  await server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  removeTempDirs();
}
