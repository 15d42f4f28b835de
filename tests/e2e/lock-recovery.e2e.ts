// Against the local backend in Chromium: the lock screen's forgot-PIN paths (the owner's
// password takes the PIN off, a wrong one does not, a helper's account never does), the
// recovery mail opened on a locked app, the Invite a shop page with its code and claims, and
// the Helpers screen's invite by SMS; screenshots at the phone and desk sizes.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { repoRoot, tempDir } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { passOnboarding } from "./lib/onboarding";
import { within } from "../../scripts/lib/patience";

const PASSWORD = "duka-la-mama-1";
const NEW_PASSWORD = "duka-la-mama-2";
const PHONE = { width: 390, height: 844 };
const DESK = { width: 1366, height: 768 };
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let owner: Page;
let businessId: string;
const email = `lock-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;

beforeAll(async () => {
  const www = tempDir("lock-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);
}, within(180_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function profile(): Promise<{ context: BrowserContext; page: Page }> {
  const { context, userDataDir } = await launchChromium({ viewport: PHONE });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: site.url });
  const page = await context.newPage();
  await page.goto(`${site.url}/app`);
  await page.getByRole("button", { name: "Kiswahili" }).click();
  await page.getByRole("button", { name: "Anzisha duka" }).click();
  return { context, page };
}

/** From here on the page speaks English. */
async function inEnglish(page: Page): Promise<void> {
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
}

function meta(page: Page, key: string): Promise<unknown> {
  return page.evaluate(
    (k) =>
      new Promise((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onsuccess = () => {
          const get = open.result.transaction("meta").objectStore("meta").get(k);
          get.onsuccess = () => resolve(get.result?.value ?? null);
          get.onerror = () => resolve(null);
        };
        open.onerror = () => resolve(null);
      }),
    key,
  );
}

const lockHeading = (page: Page) => page.getByRole("heading", { name: "Enter your PIN" });

async function setPinAndLock(page: Page, pin: string): Promise<void> {
  await page.goto(`${site.url}/more/pin`);
  await page.getByRole("heading", { name: "App lock" }).first().waitFor({ timeout: within(30_000) });
  await page.getByLabel(/4-digit PIN|New PIN/).fill(pin);
  await page.getByLabel("Repeat the PIN").fill(pin);
  await page.getByRole("button", { name: /Turn on the lock|Change PIN/ }).click();
  await page.getByText("PIN saved").waitFor();
  await page.reload();
  await lockHeading(page).waitFor({ timeout: within(30_000) });
}

async function shot(page: Page, name: string): Promise<void> {
  for (const [size, viewport] of [["phone", PHONE], ["desk", DESK]] as const) {
    await page.setViewportSize(viewport);
    // The desk frame is loaded when the window first grows wide; the page comes back inside it.
    await page.waitForFunction((desk) => document.documentElement.classList.contains("desk") === desk || !document.querySelector(".app-frame, .desk-main, .phone-frame"), size === "desk");
    await page.locator("h1, h2").first().waitFor({ state: "visible", timeout: within(30_000) });
    await wholePageShot(page, `${name}-${size}.png`);
  }
  await page.setViewportSize(PHONE);
}

async function signedInClient(address: string, password: string) {
  const client = testClient(backend.url, backend.anonKey);
  const { error } = await client.auth.signInWithPassword({ email: address, password });
  expect(error).toBeNull();
  return client;
}

describe("the lock's ways back in, and inviting", () => {
  it("an owner sets up a shop with an account", async () => {
    ({ page: owner } = await profile());
    await owner.getByRole("button", { name: /Mimi ni mwenye duka/ }).click();
    await owner.getByRole("radio", { name: /Duka au kioski/ }).click();
    await owner.getByLabel("Jina la biashara").fill("Duka la Kufuli");
    await owner.getByLabel("Jina lako").fill("Mama Amina");
    await owner.getByLabel("Namba ya WhatsApp").fill("0712 345 678");
    await owner.getByLabel(/^Barua pepe/).fill(email);
    await owner.getByLabel("Chagua nenosiri", { exact: true }).fill(PASSWORD);
    await owner.getByRole("button", { name: "Anza", exact: true }).click();
    await owner.locator(".app-frame").waitFor({ timeout: within(30_000) });
    await passOnboarding(owner);
    businessId = String(await meta(owner, "business_id"));
    await expect.poll(async () => (await backend.sql("SELECT id FROM businesses WHERE id = $1", [businessId])).length, { timeout: within(30_000) }).toBe(1);
    await inEnglish(owner);
  }, within(120_000));

  it("forgot PIN: a wrong password keeps the PIN, the owner's password takes it off", async () => {
    await setPinAndLock(owner, "2580");
    await owner.getByRole("button", { name: "Forgot PIN" }).click();
    await owner.getByText(`Enter the password for ${email} to remove the PIN.`, { exact: false }).waitFor();
    const remove = owner.getByRole("button", { name: "Remove PIN" });
    expect(await remove.isDisabled()).toBe(true);
    await owner.getByLabel("Password", { exact: true }).fill("not-the-password");
    await remove.click();
    await owner.getByText("Invalid login credentials").waitFor({ timeout: within(30_000) });
    expect(await meta(owner, "pin")).not.toBeNull();
    await shot(owner, "lock-forgot-pin");

    await owner.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await remove.click();
    await owner.locator(".app-frame").waitFor({ timeout: within(30_000) });
    expect(await meta(owner, "pin")).toBeNull();
  }, within(120_000));

  it("the recovery mail opened on the locked app sets a new password and takes the PIN off", async () => {
    await setPinAndLock(owner, "1357");
    await owner.getByRole("button", { name: "Forgot PIN" }).click();
    await owner.getByRole("button", { name: "Forgot password" }).click();
    await owner.getByText(`We sent a link to ${email}.`, { exact: false }).waitFor({ timeout: within(30_000) });
    const mail = backend.mails().filter((m) => m.kind === "recovery" && m.to === email).at(-1);
    expect(mail?.link).toBeTruthy();

    await owner.goto(mail!.link);
    const dialog = owner.getByRole("dialog");
    await dialog.getByRole("heading", { name: "Choose a new password" }).first().waitFor({ timeout: within(30_000) });
    // The dialog hides the page behind it from the accessibility tree; the lock is still there.
    expect(await owner.locator(".pin-lock").count()).toBe(1);
    await dialog.getByLabel("New password").fill("short");
    await dialog.getByLabel("Repeat the password").fill("short");
    await dialog.getByRole("button", { name: "Save password" }).click();
    await dialog.getByText("The password must be at least 8 characters.").waitFor();
    await dialog.getByLabel("New password").fill(NEW_PASSWORD);
    await dialog.getByLabel("Repeat the password").fill(NEW_PASSWORD);
    await shot(owner, "lock-recovery");
    await dialog.getByRole("button", { name: "Save password" }).click();
    await dialog.getByText("The PIN was removed. To lock the app again, set a new PIN under More > App lock.").waitFor({ timeout: within(30_000) });
    await dialog.getByRole("button", { name: "Done" }).click();
    await owner.locator(".app-frame").waitFor({ timeout: within(30_000) });
    expect(await meta(owner, "pin")).toBeNull();
    await signedInClient(email, NEW_PASSWORD);
  }, within(120_000));

  it("a helper's own account does not take the owner's PIN off the helper's phone", async () => {
    const ownerApi = await signedInClient(email, NEW_PASSWORD);
    const { data: code, error } = await ownerApi.rpc("create_invite", { p_business: businessId });
    expect(error).toBeNull();
    const { page: helper } = await profile();
    await helper.getByRole("button", { name: /Ninafanya kazi dukani/ }).click();
    await helper.getByRole("button", { name: /Jiunge kwa msimbo wa mwaliko/ }).click();
    await helper.getByLabel("Msimbo wa mwaliko").fill(String(code));
    await helper.getByLabel("Jina lako").fill("Juma");
    await helper.getByRole("button", { name: "Jiunge na duka" }).click();
    await helper.locator(".app-frame").waitFor({ timeout: within(30_000) });
    await passOnboarding(helper);
    expect(await meta(helper, "role")).toBe("helper");
    // The helper's device holds an anonymous session; the helper turns it into an account.
    const helperEmail = `lock-helper-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    await inEnglish(helper);
    await helper.goto(`${site.url}/more/account`);
    await helper.getByLabel("Email").fill(helperEmail);
    await helper.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await helper.locator("form.account-form button[type=submit]").click();
    await expect.poll(() => helper.evaluate(() => localStorage.getItem("tellimoro.had-account")), { timeout: within(30_000) }).toBe("1");

    await setPinAndLock(helper, "4444");
    await helper.getByRole("button", { name: "Forgot PIN" }).click();
    await helper.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await helper.getByRole("button", { name: "Remove PIN" }).click();
    await helper.getByText("Only the shop owner's account can remove the PIN, so the PIN stays.", { exact: false }).waitFor({ timeout: within(30_000) });
    expect(await meta(helper, "pin")).not.toBeNull();
    expect(await helper.locator(".app-frame").count()).toBe(0);
  }, within(180_000));

  it("Invite a shop: reached from the More page, shows the code, refuses wrong codes and claims another shop's", async () => {
    const other = testClient(backend.url, backend.anonKey);
    const otherEmail = `lock-other-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    expect((await other.auth.signUp({ email: otherEmail, password: PASSWORD })).error).toBeNull();
    const otherShop = crypto.randomUUID();
    expect((await other.from("businesses").upsert([{ id: otherShop, name: "Inviting shop", created_at: 1, updated_at: Date.now(), deleted_at: null, settings: {} }])).error).toBeNull();
    const otherCode = String((await other.rpc("get_referral_code", { p_business: otherShop })).data.code);

    await owner.goto(`${site.url}/more`);
    await owner.getByRole("link", { name: /Invite a shop/ }).first().click();
    await owner.getByRole("heading", { name: "Invite a shop" }).first().waitFor({ timeout: within(30_000) });
    const own = (await owner.getByTestId("referral-code").textContent({ timeout: within(30_000) }))!.trim();
    expect(own).toMatch(/^[A-Z2-9]{7}$/);
    const share = await owner.getByRole("link", { name: "Share on WhatsApp" }).getAttribute("href");
    expect(decodeURIComponent(share!)).toContain(`Join with my link: ${site.url}/join/${own} (code ${own})`);
    await owner.getByRole("button", { name: "Copy link" }).click();
    await owner.getByText("Link copied").waitFor();
    expect(await owner.evaluate(() => navigator.clipboard.readText())).toBe(`${site.url}/join/${own}`);

    const field = owner.getByLabel("Invite code");
    const apply = owner.getByRole("button", { name: "Add code" });
    // The screen may be drawn again while its settings are read once more on a busy machine,
    // which empties the field under the test's hands: the code is typed again then.
    const enter = async (code: string) => {
      for (let tries = 1; ; tries++) {
        await field.fill(code);
        try {
          await apply.click({ timeout: within(5_000) });
          return;
        } catch (e) {
          if (tries >= 4) throw e;
        }
      }
    };
    for (const [code, answer] of [["NOSUCH7", "No shop or partner has that code. Check it and try again."], [own.toLowerCase(), "That is your own code."]]) {
      await enter(code);
      await owner.getByText(answer).waitFor({ timeout: within(30_000) });
    }
    await shot(owner, "invite-shop");
    await enter(otherCode.toLowerCase());
    await owner.getByText(`Your shop joined with the code ${otherCode}.`).waitFor({ timeout: within(30_000) });
    await owner.reload();
    await owner.getByText(`Your shop joined with the code ${otherCode}.`).waitFor({ timeout: within(30_000) });
  }, within(120_000));

  it("the Helpers screen sends the invite code by WhatsApp, and offers nothing else", async () => {
    await owner.goto(`${site.url}/more/team`);
    await owner.getByRole("button", { name: "Invite a helper" }).click();
    const code = (await owner.getByTestId("invite-code").textContent({ timeout: within(30_000) }))!.trim();
    const card = owner.locator(".team-code-card");
    expect(await card.locator("a, button").allTextContents()).toEqual(["Send on WhatsApp"]);
    const whatsapp = await card.getByRole("link", { name: "Send on WhatsApp" }).getAttribute("href");
    expect(decodeURIComponent(whatsapp!)).toContain(`enter this code: ${code}`);
    await wholePageShot(owner, "team-invite-phone.png");
    // The desk frame draws the page afresh; a new code is asked for there.
    await owner.setViewportSize(DESK);
    await owner.waitForFunction(() => document.documentElement.classList.contains("desk"));
    await owner.getByRole("button", { name: "Invite a helper" }).click({ timeout: within(30_000) });
    await owner.getByTestId("invite-code").waitFor({ timeout: within(30_000) });
    await wholePageShot(owner, "team-invite-desk.png");
    await owner.setViewportSize(PHONE);
  }, within(60_000));
});
