// The first run as a new user meets it, against the local backend: in Chromium an owner sets up
// a shop in Kiswahili and a helper joins it on a second profile with an invite code; in the
// desktop program the owner's first run, with a picture of every screen. A third profile signs in
// as the owner and gets the shop back.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { screenshotDesktop, startDesktop, type DesktopRun } from "./lib/desktop";
import { installDriverBundle } from "./lib/driver-bundle";
import { artifactPath, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const PASSWORD = "duka-la-mama-1";
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let www: string;

beforeAll(async () => {
  // The page's origin must be known before the backend starts, so that its CORS allows it.
  www = tempDir("setup-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  await interfaceForBackend(www, backend);
});

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

/** A meta entry of the page's shop database, read as the data layer stored it. */
function meta(page: Page, key: string): Promise<unknown> {
  return page.evaluate(
    (k) =>
      new Promise((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains("meta")) return resolve(null);
          const get = db.transaction("meta").objectStore("meta").get(k);
          get.onsuccess = () => resolve(get.result?.value ?? null);
          get.onerror = () => resolve(null);
        };
      }),
    key,
  );
}

/** The names of the live products in the page's shop database. */
function productNames(page: Page): Promise<string[]> {
  return page.evaluate(
    () =>
      new Promise<string[]>((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onerror = () => resolve([]);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains("products")) return resolve([]);
          const all = db.transaction("products").objectStore("products").getAll();
          all.onsuccess = () => resolve((all.result as { name: string; deleted_at: unknown }[]).filter((p) => !p.deleted_at).map((p) => p.name).sort());
          all.onerror = () => resolve([]);
        };
      }),
  );
}

async function chooseKiswahili(page: Page): Promise<void> {
  await page.goto(`${site.url}/app`);
  await page.getByRole("button", { name: "Kiswahili" }).click();
}

const email = `mama-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;

describe("first run in Chromium", () => {
  let businessId = "";

  it("an owner chooses Kiswahili, sets up a retail shop with an account and lands in the application", async () => {
    const { context, userDataDir } = await launchChromium();
    cleanups.push(() => fs.rmSync(userDataDir, { recursive: true, force: true }));
    try {
      const page = await context.newPage();
      const configAnswers: number[] = [];
      page.on("response", (r) => r.url().includes("/rpc/get_app_config") && configAnswers.push(r.status()));
      await chooseKiswahili(page);
      await page.getByRole("button", { name: "Anzisha duka" }).click();
      await page.getByRole("button", { name: /Mimi ni mwenye duka/ }).click();
      // The kinds are rows of the kit: at least a thumb high, framed, one under the other.
      const kinds = await page.getByRole("radio").evaluateAll((els) =>
        els.map((el) => ({ height: el.getBoundingClientRect().height, border: getComputedStyle(el).borderTopStyle, left: el.getBoundingClientRect().left })),
      );
      expect(kinds.length).toBe(17);
      expect(kinds.filter((k) => k.height < 48 || k.border !== "solid" || k.left !== kinds[0].left)).toEqual([]);
      await page.getByRole("radio", { name: /Duka au kioski/ }).click();
      await page.getByLabel("Jina la biashara").fill("Duka la Mama Wanjiru");
      await page.getByLabel("Jina lako").fill("Mama Wanjiru");
      await page.getByLabel("Namba ya WhatsApp").fill("0712 345 678");
      await page.getByLabel(/^Barua pepe/).fill(email);
      await page.getByLabel("Chagua nenosiri", { exact: true }).fill(PASSWORD);
      await page.getByRole("button", { name: "Anza", exact: true }).click();

      await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
      expect(await page.getByText("Wateja, madeni, mauzo na stoo mfukoni mwako.").count()).toBe(0);
      expect(await meta(page, "role")).toBe("owner");
      businessId = String(await meta(page, "business_id"));
      expect(businessId).toMatch(/^[0-9a-f-]{36}$/);

      // Pushed by the first sync, owned by the account made during the set-up.
      await expect
        .poll(async () => backend.sql("SELECT name, preset, currency FROM businesses WHERE id = $1", [businessId]), { timeout: within(30_000) })
        .toEqual([{ name: "Duka la Mama Wanjiru", preset: "retail", currency: "KES" }]);
      const owners = await backend.sql(
        "SELECT m.role, u.email FROM members m JOIN auth.users u ON u.id = m.user_id WHERE m.business_id = $1",
        [businessId],
      );
      expect(owners).toEqual([{ role: "owner", email }]);
      // The business's own configuration is asked for once the business is there, never before.
      await expect
        .poll(async () => ((await meta(page, "remote_config")) as { config?: { business_id?: string } } | null)?.config?.business_id, { timeout: within(30_000) })
        .toBe(businessId);
      expect(configAnswers.filter((status) => status !== 200)).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it("a helper on a second profile joins with the owner's invite code and sees the owner's products", async () => {
    expect(businessId).not.toBe("");
    const owner = testClient(backend.url, backend.anonKey);
    const signedIn = await owner.auth.signInWithPassword({ email, password: PASSWORD });
    expect(signedIn.error).toBeNull();
    const now = Date.now();
    const products = ["Sukari 1kg", "Unga wa ngano 2kg"].map((name, i) => ({
      id: crypto.randomUUID(),
      business_id: businessId,
      created_at: now,
      updated_at: now,
      deleted_at: null,
      name,
      barcode: "",
      base_unit: "pc",
      sell_price: 150 + i * 60,
      cost_price: 120,
      low_stock_level: 0,
      track_stock: true,
      units: [],
      level_prices: {},
      track_expiry: false,
      track_serial: false,
      warranty_months: 0,
      category: "",
    }));
    expect((await owner.from("products").upsert(products)).error).toBeNull();
    const invite = await owner.rpc("create_invite", { p_business: businessId });
    expect(invite.error).toBeNull();

    const { context, userDataDir } = await launchChromium();
    cleanups.push(() => fs.rmSync(userDataDir, { recursive: true, force: true }));
    try {
      const page = await context.newPage();
      await chooseKiswahili(page);
      await page.getByRole("button", { name: "Anzisha duka" }).click();
      await page.getByRole("button", { name: /Ninafanya kazi dukani/ }).click();
      await page.getByRole("button", { name: /Jiunge kwa msimbo wa mwaliko/ }).click();
      // A wrong code first: the backend refuses it and the page says so in the helper's words.
      await page.getByLabel("Msimbo wa mwaliko").fill("WRONG123");
      await page.getByLabel("Jina lako").fill("Juma");
      await page.getByRole("button", { name: "Jiunge na duka" }).click();
      await expect
        .poll(() => page.getByRole("alert").textContent())
        .toBe("Msimbo huo si sahihi, umeshatumika, au umeisha muda. Muombe mwenye duka mpya.");

      await page.getByLabel("Msimbo wa mwaliko").fill(String(invite.data).toLowerCase());
      await page.getByRole("button", { name: "Jiunge na duka" }).click();
      await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
      expect(await meta(page, "role")).toBe("helper");
      expect(await meta(page, "business_id")).toBe(businessId);
      expect(await meta(page, "user_name")).toBe("Juma");

      await expect.poll(() => productNames(page), { timeout: within(30_000) }).toEqual(products.map((p) => p.name).sort());
      const errors: string[] = [];
      page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
      page.on("pageerror", (e) => errors.push(String(e.stack ?? e)));
      await page.goto(`${site.url}/stock`);
      try {
        for (const p of products) await page.getByText(p.name).first().waitFor({ timeout: within(30_000) });
      } catch (e) {
        await page.screenshot({ path: artifactPath("setup-helper-stock-failed.png") });
        throw new Error(`${e}\n${errors.join("\n")}`);
      }
      const helpers = await backend.sql("SELECT display_name FROM members WHERE business_id = $1 AND role = 'helper'", [businessId]);
      expect(helpers).toEqual([{ display_name: "Juma" }]);
    } finally {
      await context.close();
    }
  });
  it("the owner signs in on a third profile and the shop comes down with its products", async () => {
    expect(businessId).not.toBe("");
    const { context, userDataDir } = await launchChromium();
    cleanups.push(() => fs.rmSync(userDataDir, { recursive: true, force: true }));
    try {
      const page = await context.newPage();
      await chooseKiswahili(page);
      await page.getByRole("button", { name: "Tayari nina akaunti" }).click();
      await page.getByLabel("Barua pepe").fill(email);
      await page.getByLabel("Nenosiri", { exact: true }).fill(PASSWORD);
      await page.locator("form.account-form button[type=submit]").click();
      await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
      expect(await meta(page, "role")).toBe("owner");
      expect(await meta(page, "business_id")).toBe(businessId);
      await expect.poll(() => productNames(page), { timeout: within(30_000) }).toEqual(["Sukari 1kg", "Unga wa ngano 2kg"]);
    } finally {
      await context.close();
    }
  });
});

// Runs inside the desktop window, where no test browser can reach: it waits for each screen,
// tells the test it is there (the test answers once it has a picture of it), then acts as the
// owner would: a click or typing into the screen's own fields.
const DRIVER = String.raw`
(async () => {
  const cfg = await (await fetch("/setup-fixture.json")).json();
  const report = (name, extra) =>
    fetch("http://127.0.0.1:" + cfg.port + "/at/" + name, { method: "POST", body: JSON.stringify(extra || {}) });
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const visible = (el) => el.getClientRects().length > 0;
  async function waitFor(find, what) {
    const end = Date.now() + ${within(30000)};
    for (;;) {
      const el = find();
      if (el && visible(el)) return el;
      if (Date.now() > end) throw new Error("not seen: " + what);
      await sleep(100);
    }
  }
  const button = (text, exact) => () =>
    [...document.querySelectorAll("button")].find((b) => (exact ? b.textContent.trim() === text : b.textContent.includes(text)));
  const input = (label) => () => {
    const l = [...document.querySelectorAll("label")].find((x) => x.textContent.startsWith(label));
    return l ? document.getElementById(l.htmlFor) : null;
  };
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
  async function type(label, value) {
    const el = await waitFor(input(label), label);
    el.focus();
    setValue.call(el, value);
    el.dispatchEvent(new Event("input", { bubbles: true }));
  }
  async function step(name, find, what) {
    const el = await waitFor(find, what);
    await report(name);
    el.click();
  }
  function meta(key) {
    return new Promise((resolve) => {
      const open = indexedDB.open("pembrix");
      open.onsuccess = () => {
        const get = open.result.transaction("meta").objectStore("meta").get(key);
        get.onsuccess = () => resolve(get.result ? get.result.value : null);
        get.onerror = () => resolve(null);
      };
      open.onerror = () => resolve(null);
    });
  }
  try {
    await step("language", button("Kiswahili"), "the language screen");
    await step("choose", button("Anzisha duka"), "the first-run choice");
    await step("who", button("Mimi ni mwenye duka"), "who sets up");
    await step("industry", () => document.querySelector('[data-industry="retail"]'), "the business kinds");
    await type("Jina la biashara", "Duka la Desktop");
    await type("Jina lako", "Mama Akinyi");
    await type("Namba ya WhatsApp", "0722 111 222");
    await type("Barua pepe", cfg.email);
    await type("Chagua nenosiri", cfg.password);
    await step("details", button("Anza", true), "the business details");
    await waitFor(() => document.querySelector(".app-frame"), "the application");
    await report("app", { role: await meta("role"), business_id: await meta("business_id") });
  } catch (e) {
    await report("error", { message: String(e) });
  }
})();
`;

describe("first run in the desktop program", () => {
  it("an owner sets up a shop in the window, with a picture of every screen", async () => {
    const home = tempDir("home");
    cleanups.push(() => fs.rmSync(home, { recursive: true, force: true }));
    // The window's origin (zembro://localhost) is one the backend allows already.
    const bundle = installDriverBundle(home, "setup-check", www, DRIVER);

    let run: DesktopRun | undefined;
    const seen: { name: string; body: Record<string, unknown> }[] = [];
    let finished: (v: unknown) => void = () => {};
    const done = new Promise((r) => (finished = r));
    const listener = http.createServer((req, res) => {
      let body = "";
      req.on("data", (d) => (body += d));
      req.on("end", async () => {
        const name = (req.url ?? "").replace(/^\/at\//, "");
        seen.push({ name, body: body ? JSON.parse(body) : {} });
        // Let the screen finish drawing (entry animations) before its picture.
        await new Promise((r) => setTimeout(r, 700));
        if (run) screenshotDesktop(run, artifactPath(`setup-desktop-${seen.length}-${name}.png`));
        res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
        res.end("go");
        if (name === "app" || name === "error") finished(null);
      });
    });
    await new Promise<void>((r) => listener.listen(0, "127.0.0.1", r));
    cleanups.push(() => new Promise((r) => listener.close(r)));
    const port = (listener.address() as AddressInfo).port;
    const desktopEmail = `akinyi-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    fs.writeFileSync(path.join(bundle, "setup-fixture.json"), JSON.stringify({ port, email: desktopEmail, password: PASSWORD }));

    run = startDesktop({ home, smoke: false, env: { TELLIMORO_DEBUG_CONSOLE: "1" } });
    cleanups.push(() => run!.stop());
    const r = run;
    await Promise.race([done, r.exited, new Promise((res) => setTimeout(res, 120_000))]);

    expect(seen.map((s) => s.name), r.stderr()).toEqual(["language", "choose", "who", "industry", "details", "app"]);
    const app = seen.at(-1)!.body;
    expect(app.role).toBe("owner");
    await expect
      .poll(async () => backend.sql("SELECT name, preset FROM businesses WHERE id = $1", [app.business_id]), { timeout: within(30_000) })
      .toEqual([{ name: "Duka la Desktop", preset: "retail" }]);
    expect(r.child.exitCode).toBeNull();
  });
});
