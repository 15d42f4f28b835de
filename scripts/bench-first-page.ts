// What the first page loads: the built interface opened at /app on a new device (the language
// screen), in Debian's Chromium. Prints the raw bytes of the scripts it loads beside what the
// same page loaded while it carried every language's texts (the three further languages'
// chunks added back), then what choosing Kiswahili adds.
import fs from "node:fs";
import path from "node:path";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { wwwDir } from "../tests/e2e/lib/paths";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

const SAVING_TARGET = 150_000;

const server = await serveBuiltInterface();
const { context, userDataDir } = await launchChromium({ viewport: { width: 420, height: 900 } });
try {
  const page = context.pages()[0] ?? (await context.newPage());
  const scripts = new Map<string, number>();
  page.on("response", async (res) => {
    const url = new URL(res.url());
    if (!url.pathname.endsWith(".js")) return;
    try {
      scripts.set(url.pathname, (await res.body()).length);
    } catch {
      // A response the page dropped.
    }
  });
  await page.goto(`${server.url}/app`);
  await page.getByText("Choose your language").waitFor({ timeout: 60_000 });
  await page.waitForLoadState("networkidle");
  const first = new Map(scripts);
  const sum = (m: Map<string, number>) => [...m.values()].reduce((a, b) => a + b, 0);
  const assets = fs.readdirSync(path.join(wwwDir, "assets"));
  const dictChunks = assets.filter((f) => /^dict-(sw|fr|pt)-.*\.js$/.test(f)).map((f) => fs.statSync(path.join(wwwDir, "assets", f)).size);
  const others = dictChunks.reduce((a, b) => a + b, 0);
  const kb = (n: number) => `${(n / 1000).toFixed(1)} kB`;
  console.log(`first page on a new device (the language screen), built interface in Chromium`);
  console.log(`  scripts loaded                         ${kb(sum(first))} raw in ${first.size} files`);
  console.log(`  with every language's texts carried    ${kb(sum(first) + others)} raw (the ${dictChunks.length} further languages' chunks, ${kb(others)}, added back)`);
  console.log(`  smaller by                             ${kb(others)} (target at least ${kb(SAVING_TARGET)})${others >= SAVING_TARGET ? "" : "  BELOW TARGET"}`);
  if ([...first.keys()].some((p) => /dict-(sw|fr|pt)-/.test(p))) {
    console.log("  a further language's texts were loaded before any choice");
    process.exitCode = 1;
  }
  const swahili = page.waitForResponse((r) => /\/dict-sw-[^/]*\.js$/.test(r.url()), { timeout: 30_000 }).catch(() => null);
  await page.getByRole("button", { name: "Kiswahili" }).click();
  await swahili;
  await page.waitForTimeout(500);
  const added = [...scripts].filter(([p]) => !first.has(p));
  console.log(`  choosing Kiswahili then loads          ${added.map(([p, n]) => `${path.basename(p)} ${kb(n)}`).join(", ") || "nothing"}`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  await server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
