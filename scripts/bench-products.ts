// The product search of the stock list with 20,000 products, in Debian's Chromium: the time
// from a typed letter to the updated list on the page (median over every keystroke of several
// typed queries), beside the raw indexed lookup of the same query in IndexedDB.
import fs from "node:fs";
import { launchChromium } from "../tests/e2e/lib/chromium";
import { startHarnessServer } from "../web/data/testing/dev-server";

const PRODUCTS = Number(process.env.PRODUCTS ?? 20_000);
const ROUNDS = Number(process.env.ROUNDS ?? 5);
const TARGET_MS = 20;
const RATIO_TARGET = 2;
const QUERIES = ["sugar", "maize flour", "soap 800", "616100001234", "zz"];

const harness = await startHarnessServer();
const { context, userDataDir } = await launchChromium({ viewport: { width: 420, height: 900 } });
try {
  const page = context.pages()[0] ?? (await context.newPage());
  // tsx keeps function names through a helper that the page does not have.
  await page.addInitScript("window.__name = (f) => f;");
  await page.goto(harness.harnessUrl.replace("/data/testing/harness.html", "/ui/stock/testing/harness.html"));
  await page.waitForFunction(() => window.tellimoroShopReady === true);

  await page.evaluate(async (count) => {
    const { business, db, writer } = window.tellimoroShop;
    await business.createBusiness({
      name: "Bench Wholesale",
      phone: "",
      industry: "wholesale",
      language: "en",
      owner: { name: "Bench", whatsapp: "254711000222", email: "" },
      country: "KE",
    });
    const words = ["Sugar", "Maize flour", "Rice", "Soap", "Cooking oil", "Salt", "Tea leaves", "Milk", "Bread", "Soda", "Biscuits", "Matches"];
    const sizes = ["250g", "500g", "800g", "1kg", "2kg", "5kg", "500ml", "1 litre"];
    const ctx = await writer.writeContext();
    const rows = [];
    for (let i = 0; i < count; i++) {
      rows.push({
        ...writer.baseFields(ctx),
        name: `${words[i % words.length]} ${sizes[(i * 7) % sizes.length]} ${String(i).padStart(5, "0")}`,
        barcode: `6161${String(i).padStart(8, "0")}`,
        base_unit: "pc",
        sell_price: 100 + (i % 50),
        cost_price: 80,
        low_stock_level: 5,
        track_stock: true,
        units: i % 3 === 0 ? [{ name: "carton", factor: 24, price: 2400, barcode: `7161${String(i).padStart(8, "0")}` }] : [],
        level_prices: {},
        track_expiry: false,
        tax_code: "",
        category: words[i % words.length],
      });
    }
    // Seeded straight into the table: the benchmark is about reading, not the outbox.
    await db.currentDb().products.bulkPut(rows);
  }, PRODUCTS);

  await page.evaluate(() => window.tellimoroShop.navigate("/stock"));
  await page.getByRole("searchbox").waitFor();
  await page.locator(".row-link").first().waitFor();

  const result = await page.evaluate(
    async ([queries, rounds]) => {
      const { db } = window.tellimoroShop;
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
      const raw: number[] = [];
      let shown = 0;
      let found = 0;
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
            // The same query as an indexed lookup: names starting with it, or that barcode.
            const t1 = performance.now();
            const d = db.currentDb();
            const [byName, byCode] = await Promise.all([
              d.products.where("name").startsWithIgnoreCase(typed).limit(40).toArray(),
              d.products.where("barcode").equals(typed).toArray(),
            ]);
            raw.push(performance.now() - t1);
            found += byName.length + byCode.length;
          }
          type("");
          await frame();
        }
      }
      return { keystrokes: page.length, pageMs: median(page), rawMs: median(raw), pageMax: Math.max(...page), shown, found };
    },
    [QUERIES, ROUNDS] as const,
  );

  console.log(`product search, ${PRODUCTS} products, ${result.keystrokes} keystrokes (${QUERIES.map((q) => JSON.stringify(q)).join(", ")} × ${ROUNDS})`);
  console.log(`  stock list search, keystroke to updated list  median ${result.pageMs.toFixed(2)} ms  (max ${result.pageMax.toFixed(2)} ms, target under ${TARGET_MS} ms)${result.pageMs < TARGET_MS ? "" : "  ABOVE TARGET"}`);
  console.log(`  raw indexed lookup (name prefix + barcode)   median ${result.rawMs.toFixed(2)} ms`);
  const ratio = result.pageMs / result.rawMs;
  console.log(`  ratio                                        ${ratio.toFixed(2)}x (target at most ${RATIO_TARGET}x)${ratio <= RATIO_TARGET ? "" : "  ABOVE TARGET"}`);
} finally {
  await context.close();
  await harness.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
