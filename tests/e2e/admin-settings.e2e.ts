// The console's settings pages in Chromium against the local backend: a Super Admin reaches each
// page through the console's own navigation, at phone and desk sizes, and uses it; a fault whose
// text holds markup is shown as text.
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { artifactPath, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { signInToConsole } from "./lib/console";
import { businessRow, signUp } from "./sync-helpers";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
const FAULT = 'TypeError: x is undefined <img src=x onerror="window.__hit=1">';

beforeAll(async () => {
  const www = tempDir("settings-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  // The reading service: each page read costs 50,000 tokens in and 12,500 out; it fails once.
  let reads = 0;
  const provider = http.createServer((req, res) => {
    req.resume().on("end", () => {
      reads += 1;
      if (reads === 5) return res.writeHead(500, { "content-type": "application/json" }).end("{}");
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify({ readable: true, rows: [], usage: { input_tokens: 50_000, output_tokens: 12_500 } }));
    });
  });
  await new Promise<void>((r) => provider.listen(0, "127.0.0.1", r));
  cleanups.push(() => new Promise((r) => provider.close(r)));
  backend = await startBackend({ corsOrigins: [site.url], functionEnv: { AI_PROVIDER: `http://127.0.0.1:${(provider.address() as AddressInfo).port}/` } });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);

  await backend.sql("INSERT INTO public.businesses (id, name, created_at, updated_at) VALUES ('b1', 'Duka la Mama Njeri', 1, 1)");
  await backend.sql(
    "INSERT INTO app_private.app_bundles (code, version, path, sha256, size, withdrawn, notes) VALUES (900002, '2.4.1', '2.4.1.zip', $1, 3670016, true, 'Faster till'), (900001, '2.4.0', '2.4.0.zip', $1, 3500000, false, '')",
    ["b".repeat(64)],
  );
  await backend.sql(
    "INSERT INTO app_private.usage_reports (device, session, surface, business_id, report, user_agent) VALUES ('phone-1', 'visit-1', 'app', 'b1', $1, 'Mozilla/5.0 (Linux; Android 14; TECNO KI7) Chrome/120.0 Mobile Safari/537.36')",
    [JSON.stringify({ model: "KI7", build: "2026-12-10", events: [], errors: [{ m: FAULT, st: "at <b>f</b> (a.js:1)", r: "/sales/new", k: "error", s: "app", t: Date.now(), o: false }] })],
  );
  // A shop owner reads five pages from photos through the photo reader; the fifth read fails.
  const owner = (await signUp(backend, "settings-photo")).client;
  expect((await owner.from("businesses").upsert([businessRow("b2", { name: "Duka la Picha" })])).error).toBeNull();
  const jpeg = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46, 0x49, 0x46, 0, 1]).toString("base64");
  for (let n = 0; n < 5; n++) await owner.functions.invoke("daftari", { body: { business_id: "b2", kind: "products", image: jpeg, media_type: "image/jpeg" } });
}, within(180_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function profile(width: number, height: number): Promise<Page> {
  const { context, userDataDir } = await launchChromium({ viewport: { width, height } });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  return context.newPage();
}

describe("admin settings pages", () => {
  it("switch features, publish an update, offer a release again, and show the log, AI cost and faults", { timeout: within(360_000) }, async () => {
    const email = `settings-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const { data } = await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'super_admin')", [data.user!.id, email]);
    const errors: string[] = [];

    for (const [width, height] of [[390, 844], [1366, 768]]) {
      const first = width < 1024;
      const page = await profile(width, height);
      page.on("pageerror", (e) => errors.push(e.message));
      await signInToConsole(page, site.url, email);
      const open = async (link: string, heading: string) => {
        if (first) await page.getByRole("button", { name: "Open menu" }).click();
        await page.getByRole("navigation", { name: "Admin" }).getByRole("link", { name: link, exact: true }).click();
        await page.getByRole("heading", { name: heading, exact: true }).waitFor();
      };
      const shot = (name: string) => page.screenshot({ path: artifactPath(`admin-${name}-${width}.png`), fullPage: true });

      await open("Features", "Features");
      if (first) {
        await page.getByRole("button", { name: "New switch" }).click();
        await page.getByLabel("Code", { exact: true }).fill("Layaway");
        expect(await page.getByLabel("Code", { exact: true }).inputValue()).toBe("layaway");
        const save = page.getByRole("button", { name: "Save", exact: true });
        expect(await save.isDisabled()).toBe(true);
        await page.getByLabel("Name").fill("Layaway");
        await page.getByLabel("What it does").fill("Customers pay bit by bit");
        await save.click();
        await page.getByRole("switch", { name: "Layaway" }).click();
        await expect.poll(() => page.getByRole("switch", { name: "Layaway" }).getAttribute("aria-checked")).toBe("false");
      }
      await page.getByText("Code: layaway").waitFor();
      await shot("features");

      await open("Updates", "Updates");
      if (first) {
        await page.getByRole("button", { name: "New update" }).click();
        await page.getByLabel("Title in English").fill("New prices from Monday");
        await page.getByLabel("Link (optional)").fill("javascript:alert(1)");
        await page.getByText("The link must start with https://").waitFor();
        expect(await page.getByRole("button", { name: "Publish", exact: true }).isDisabled()).toBe(true);
        await page.getByLabel("Link (optional)").fill("https://tellimoro.com/prices");
        await page.getByRole("button", { name: "Publish", exact: true }).click();
        await page.getByText("Update published").waitFor();
      }
      await page.getByText("New prices from Monday").waitFor();
      expect(await page.getByText("Showing now").count()).toBe(1);
      expect(await page.getByText("No Swahili text: Swahili readers will see the English.").count()).toBe(1);
      await shot("updates");

      await open("App versions", "App versions");
      const row = (name: string) => page.locator(".admin-row", { hasText: name });
      if (first) {
        await row("2.4.1").getByText("Withdrawn").waitFor();
        await row("2.4.1").getByRole("button", { name: "Offer again" }).click();
        await page.getByRole("dialog").getByRole("button", { name: "Offer again" }).click();
        await page.getByText("Update on offer again").waitFor();
      }
      await expect.poll(() => row("2.4.1").locator(".pill").textContent()).toBe("Phones get this one");
      expect(await row("2.4.0").locator(".pill").textContent()).toBe("Replaced by a newer one");
      expect(await row("2.4.1").textContent()).toContain("3.5 MB · build 900002");
      await shot("app-versions");

      await open("Settings", "Settings");
      if (first) {
        await page.getByLabel("Support WhatsApp number").fill(" +254 700 123 456 ");
        await page.getByRole("button", { name: "Save settings" }).click();
        await page.getByText("Settings saved").waitFor();
      }
      await expect.poll(() => page.getByLabel("Support WhatsApp number").inputValue()).toBe("+254 700 123 456");
      await shot("settings");

      await open("Admin team", "Admin team");
      await page.getByText(`${email} (you)`).waitFor();
      await shot("team");

      await open("Activity log", "Activity log");
      await page.getByRole("cell", { name: /Changed a feature switch/ }).first().waitFor();
      expect(await page.getByRole("cell", { name: /Saved an update/ }).count()).toBe(1);
      expect(await page.getByRole("cell", { name: /Changed settings/ }).count()).toBe(1);
      await shot("activity");

      await open("AI tools and cost", "AI tools and cost");
      const card = (label: string) => page.locator(".admin-stat", { has: page.locator(".tile-label", { hasText: new RegExp(`^${label}$`) }) });
      // Four pages read, 200,000 input and 50,000 output tokens at Sonnet prices: $0.90, at 129
      // shillings; a page costs KES 29.03.
      await expect.poll(() => card("Cost, last 30 days").locator(".tile-value").textContent()).toBe("KES 116");
      expect(await card("Photo pages today").locator(".tile-value").textContent()).toBe("4 of 2,000");
      expect(await page.getByRole("row", { name: /^Photo pages/ }).getByRole("cell").allTextContents()).toEqual(["Photo pages", "4", "1", "KES 116", "KES 29.03"]);
      expect((await page.getByRole("row", { name: /^Duka la Picha/ }).getByRole("cell").allTextContents()).map((c) => c.trim())).toEqual(["Duka la Picha", "4", "0", "0", "0", "KES 116"]);
      await shot("ai");

      await open("Crash reports", "Crash reports");
      await page.getByText(FAULT).waitFor();
      await page.getByRole("button", { name: "See reports" }).click();
      await page.getByText("at <b>f</b> (a.js:1)").waitFor();
      await page.getByText("KI7 · Android · Chrome · version 2026-12-10 · was offline").waitFor();
      expect(await page.locator("main img, [role=dialog] img").count()).toBe(0);
      expect(await page.evaluate(() => (window as { __hit?: number }).__hit)).toBeUndefined();
      await shot("crashes");
      await page.getByRole("button", { name: "Close" }).click();
    }
    expect(errors).toEqual([]);
  });
});
