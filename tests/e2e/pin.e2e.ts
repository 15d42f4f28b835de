// The PIN lock in Chromium against the built interface: a PIN set at /more/pin is stored as a
// salted slow hash, locks after more than five minutes hidden and at the next load, unlocks with
// the right PIN, and five wrong PINs make the page wait, also after a reload, and never longer
// than that wait when the clock goes back.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import { createHash, pbkdf2Sync } from "node:crypto";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { wholePageShot } from "./lib/screenshot";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { within } from "../../scripts/lib/patience";

let server: { url: string; close: () => Promise<void> };
let root: string;
let context: BrowserContext;
let userDataDir: string;
let page: Page;
const pageErrors: string[] = [];

beforeAll(async () => {
  root = await interfaceWithSeed("seed");
  server = await serveBuiltInterface(root);
  ({ context, userDataDir } = await launchChromium({ viewport: { width: 380, height: 760 } }));
  page = await context.newPage();
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  await page.clock.install();
  await page.goto(`${server.url}/__seed/seed.html`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.shellSeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
}, within(120_000));

afterAll(async () => {
  await context?.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
  await server?.close();
  if (root) fs.rmSync(root, { recursive: true, force: true });
});

const lockScreen = () => page.getByRole("heading", { name: "Enter your PIN" });
const settingsHeading = () => page.getByRole("heading", { name: "App lock" }).first();

async function typePin(pin: string): Promise<void> {
  for (const digit of pin) await page.keyboard.press(digit);
}

/** What the page's database holds under meta `pin`. */
function storedPin(): Promise<unknown> {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("pembrix");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const get = open.result.transaction("meta").objectStore("meta").get("pin");
          get.onsuccess = () => {
            resolve(get.result?.value);
            open.result.close();
          };
          get.onerror = () => reject(get.error);
        };
      }),
  );
}

async function setVisibility(state: "hidden" | "visible"): Promise<void> {
  await page.evaluate((s) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => s });
    document.dispatchEvent(new Event("visibilitychange"));
  }, state);
}

describe("PIN lock", () => {
  it("sets a PIN stored as a salted PBKDF2 hash; setting does not lock at once", async () => {
    await page.goto(`${server.url}/more/pin`);
    await settingsHeading().waitFor({ timeout: within(30_000) });
    await page.getByLabel("Choose a 4-digit PIN").fill("4a7");
    await page.getByLabel("Repeat the PIN").fill("47");
    await page.getByRole("button", { name: "Turn on the lock" }).click();
    await page.getByText("The PIN must be 4 digits").waitFor();
    await page.getByLabel("Choose a 4-digit PIN").fill("4712");
    await page.getByLabel("Repeat the PIN").fill("4712");
    await page.getByRole("button", { name: "Turn on the lock" }).click();
    await page.getByText("PIN saved").waitFor();
    const record = (await storedPin()) as { salt: string; hash: string };
    expect(Object.keys(record).sort()).toEqual(["hash", "salt"]);
    expect(JSON.stringify(record)).not.toContain("4712");
    const fast = ["sha256", "sha1", "md5"].map((h) => createHash(h).update("4712").digest("base64"));
    expect(fast).not.toContain(record.hash);
    expect(record.hash).toBe(pbkdf2Sync("4712", Buffer.from(record.salt, "base64"), 100_000, 32, "sha256").toString("base64"));
    await page.getByRole("button", { name: "Change PIN" }).waitFor();
    expect(await lockScreen().count()).toBe(0);
  }, within(60_000));

  it("locks after more than five minutes hidden, not sooner, and unlocks with the PIN", async () => {
    await setVisibility("hidden");
    await page.clock.fastForward(240_000);
    await setVisibility("visible");
    await page.waitForTimeout(300);
    expect(await lockScreen().count()).toBe(0);
    await setVisibility("hidden");
    await page.clock.fastForward(300_001);
    await setVisibility("visible");
    await lockScreen().waitFor({ timeout: within(10_000) });
    await typePin("4712");
    await settingsHeading().waitFor({ timeout: within(10_000) });
  }, within(60_000));

  it("five wrong PINs make the page wait, also after a reload; then the right PIN unlocks", async () => {
    await page.reload();
    await lockScreen().waitFor({ timeout: within(30_000) });
    for (let i = 0; i < 4; i++) {
      await typePin("0000");
      await page.getByText("Wrong PIN. Try again.").waitFor();
    }
    await typePin("0000");
    await page.getByText(/Too many wrong PINs/).waitFor();
    await page.reload();
    await lockScreen().waitFor({ timeout: within(30_000) });
    await page.getByText(/Too many wrong PINs/).waitFor();
    expect(await page.getByRole("button", { name: "4" }).isDisabled()).toBe(true);
    await typePin("4712");
    expect(await lockScreen().count()).toBe(1);
    await page.clock.fastForward(31_000);
    await page.getByRole("button", { name: "4" }).click();
    await typePin("712");
    await settingsHeading().waitFor({ timeout: within(10_000) });
    expect(pageErrors).toEqual([]);
  }, within(90_000));

  it("waits no longer than its own wait when the clock goes back while the lock screen counts down", async () => {
    await page.reload();
    await lockScreen().waitFor({ timeout: within(30_000) });
    for (let i = 0; i < 4; i++) {
      await typePin("0000");
      await page.getByText("Wrong PIN. Try again.").waitFor();
    }
    await typePin("0000");
    await page.getByText(/Too many wrong PINs/).waitFor();
    // A year back, as after a flat battery: the count shown falls back within the wait at its next tick.
    await page.clock.setSystemTime((await page.evaluate(() => Date.now())) - 365 * 86_400_000);
    await page.clock.runFor(2_000);
    const seconds = async () => Number(/in (\d+) s/.exec((await page.getByText(/Too many wrong PINs/).textContent()) ?? "")?.[1]);
    await expect.poll(seconds, { timeout: within(10_000) }).toBeLessThanOrEqual(30);
    await page.clock.fastForward(31_000);
    await page.getByRole("button", { name: "4" }).click();
    await typePin("712");
    await settingsHeading().waitFor({ timeout: within(10_000) });
    expect(pageErrors).toEqual([]);
  }, within(90_000));

  it("changes or removes the PIN only for someone who gives the current one", async () => {
    const before = await storedPin();
    const change = async (current: string, next: string) => {
      await page.getByLabel("Current PIN").fill(current);
      await page.getByLabel("New PIN").fill(next);
      await page.getByLabel("Repeat the PIN").fill(next);
      await page.getByRole("button", { name: "Change PIN" }).click();
    };
    await change("1111", "2580");
    await page.getByText("Wrong PIN. Try again.").waitFor();
    expect(await storedPin()).toEqual(before);
    await wholePageShot(page, "pin-settings-current-phone.png");
    await page.getByRole("button", { name: "Remove PIN" }).click();
    await page.getByText("The PIN must be 4 digits").waitFor();
    await page.getByLabel("Current PIN").fill("9999");
    await page.getByRole("button", { name: "Remove PIN" }).click();
    await page.getByText("Wrong PIN. Try again.").waitFor();
    expect(await storedPin()).toEqual(before);

    // At desk width the page is drawn in the desk frame, afresh.
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.locator(".desk-frame").waitFor({ timeout: within(10_000) });
    await settingsHeading().waitFor({ timeout: within(10_000) });
    await change("4712", "2580");
    await page.getByText("PIN saved").waitFor();
    await wholePageShot(page, "pin-settings-current-desk.png");
    const changed = (await storedPin()) as { salt: string; hash: string };
    expect(changed.hash).toBe(pbkdf2Sync("2580", Buffer.from(changed.salt, "base64"), 100_000, 32, "sha256").toString("base64"));
    await page.getByLabel("Current PIN").fill("2580");
    await page.getByRole("button", { name: "Remove PIN" }).click();
    await page.getByText("PIN removed").waitFor();
    expect(await storedPin()).toBeFalsy();
    expect(pageErrors).toEqual([]);
    await page.setViewportSize({ width: 380, height: 760 });
  }, within(90_000));
});
