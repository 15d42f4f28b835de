// The partner programme end to end in Chromium against the local backend: a partner applies at
// /partners, a Super Admin approves the code on the console's Referrals page, a new shop opens
// the partner's invite link, sets up with the code at its first run, and the partner sees the
// shop counted once. Phone and desk sizes, with a picture of each screen.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
const PHONE = { width: 390, height: 844 };
const DESK = { width: 1366, height: 768 };
const tag = crypto.randomUUID().slice(0, 6);
const partnerEmail = `amani-${tag}@example.co.ke`;
const CODE = `AMANI${tag.replace(/[^a-z0-9]/gi, "").slice(0, 4).toUpperCase()}`;
const PASSWORD = "partner-pass-1";

beforeAll(async () => {
  const www = tempDir("partners-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);
}, within(240_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function profile(viewport: { width: number; height: number }, errors: string[]): Promise<Page> {
  const { context, userDataDir } = await launchChromium({ viewport });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  const page = await context.newPage();
  page.on("pageerror", (e) => errors.push(e.message));
  return page;
}

const shot = (page: Page, name: string) => page.screenshot({ path: artifactPath(`partners-${name}.png`), fullPage: true });
const credited = async () =>
  Number((await backend.sql<{ n: string }>("SELECT count(*) AS n FROM app_private.referrals r JOIN app_private.partners p ON p.id = r.partner_id WHERE p.code = $1", [CODE]))[0].n);

describe("partners and referrals", () => {
  const errors: string[] = [];
  let partnerPage: Page;

  it("a partner finds the programme from the landing page, makes an account and applies", async () => {
    partnerPage = await profile(PHONE, errors);
    const page = partnerPage;
    await page.goto(`${site.url}/`);
    await page.locator('footer a[href="/partners"]').first().click();
    await page.getByRole("heading", { name: "How it works" }).waitFor();
    await shot(page, "signed-out-390");
    await page.getByLabel("Email").fill(partnerEmail);
    await page.getByLabel("Password", { exact: true }).fill("short");
    await page.getByRole("button", { name: "Create your partner account" }).click();
    await page.getByText("The password must be at least 8 characters.").waitFor();
    await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Create your partner account" }).click();
    await page.getByRole("heading", { name: "Apply to be a partner" }).waitFor();

    await page.getByLabel("Name or brand").fill("Amani Beauty");
    await page.getByLabel("M-Pesa number").fill("0812 000 000");
    await page.getByLabel("Code you want").fill(`${CODE.toLowerCase().slice(0, 3)}-${CODE.toLowerCase().slice(3)}`);
    expect(await page.getByLabel("Code you want").inputValue()).toBe(CODE);
    await page.getByLabel("Where you post").fill("TikTok @amanibeauty, 12k followers");
    await page.getByLabel("Who follows you").fill("Salon owners and beauty shops in Nairobi");
    await page.getByRole("button", { name: "Send application" }).click();
    await page.getByText("Enter a Safaricom M-Pesa number, for example 0712 345 678.").waitFor();
    await page.getByLabel("M-Pesa number").fill("0712 345 678");
    await page.getByRole("button", { name: "Send application" }).click();
    await page.getByRole("heading", { name: "Application received" }).waitFor();
    await page.getByText(`We are reviewing your application and will reach you on 0712 345 678. Your code ${CODE} starts working once you are approved.`).waitFor();
    await shot(page, "pending-390");
    // Not approved yet: the code is nobody's.
    expect((await testClient(backend.url, backend.anonKey).rpc("check_referral_code", { p_code: CODE })).data).toBeNull();
  }, within(120_000));

  it("a Super Admin approves the partner from the console's Referrals page", async () => {
    const email = `boss-${tag}@example.co.ke`;
    const { data } = await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'super_admin')", [data.user!.id, email]);
    const page = await profile(DESK, errors);
    await page.goto(`${site.url}/admin`);
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill("admin-pass-1");
    await page.getByRole("button", { name: "Sign in" }).click();
    await page.getByRole("link", { name: "Referrals" }).click();
    await page.getByRole("heading", { name: "Partners (1)" }).waitFor();
    const row = page.locator("tr", { hasText: "Amani Beauty" });
    expect(await row.textContent()).toContain(`${partnerEmail} · 0712 345 678`);
    expect(await row.textContent()).toContain("0 joined");
    expect(await row.locator(".pill").textContent()).toBe("Pending");
    await shot(page, "admin-list-1366");
    await row.getByRole("button", { name: "Review" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText(`Link: ${site.url}/join/${CODE}`).waitFor();
    expect(await dialog.getByRole("button", { name: "Active" }).getAttribute("aria-pressed")).toBe("true");
    await dialog.getByLabel("Private note").fill("Met at the salon expo");
    await shot(page, "admin-review-1366");
    await dialog.getByRole("button", { name: "Save" }).click();
    await page.getByText("Partner saved").waitFor();
    await expect.poll(() => row.locator(".pill").textContent()).toBe("Active");

    // On a phone the console's menu leads there too.
    const phone = await profile(PHONE, errors);
    await phone.goto(`${site.url}/admin`);
    await phone.getByLabel("Email").fill(email);
    await phone.getByLabel("Password", { exact: true }).fill("admin-pass-1");
    await phone.getByRole("button", { name: "Sign in" }).click();
    await phone.getByRole("button", { name: "Open menu" }).click();
    await phone.getByRole("link", { name: "Referrals" }).click();
    await phone.getByRole("heading", { name: "Partners (1)" }).waitFor();
    await shot(phone, "admin-list-390");
    expect(await phone.evaluate(() => document.documentElement.scrollWidth)).toBe(390);
    await phone.locator("tr", { hasText: "Amani Beauty" }).getByRole("button", { name: "Review" }).click();
    await phone.getByRole("dialog").getByRole("button", { name: "Paused" }).waitFor();
    await shot(phone, "admin-review-390");
  }, within(120_000));

  it("a new shop opens the invite link, sets up with the code, and the partner is credited once", async () => {
    const page = await profile(PHONE, errors);
    await page.goto(`${site.url}/join/${CODE.toLowerCase()}`);
    await page.getByText(`Amani Beauty invited you. Your code ${CODE} is saved.`).waitFor();
    await page.getByText("Set up your shop and turn on backup. The code is added to your shop automatically.").waitFor();
    await shot(page, "join-390");
    await page.getByRole("button", { name: "Kiswahili" }).click();
    await page.getByText(`Amani Beauty amekualika. Msimbo wako ${CODE} umehifadhiwa.`).waitFor();
    await page.getByRole("button", { name: "English" }).click();
    await page.getByRole("link", { name: "Start for free" }).click();

    await page.getByRole("button", { name: "Set up a shop" }).click();
    await page.getByRole("button", { name: /I own the shop/ }).click();
    await page.getByRole("radio", { name: /Shop or kiosk/ }).click();
    expect(await page.getByLabel(/^Set-up code/).inputValue()).toBe(CODE);
    await page.getByLabel(/^Set-up code/).focus();
    await page.getByLabel("Business name").focus();
    await page.getByText("Code of Amani Beauty, partner").waitFor();
    await page.getByLabel("Business name").fill("Salon ya Neema");
    await page.getByLabel("Your name").fill("Neema");
    await page.getByLabel("WhatsApp number").fill("0722 111 222");
    await page.getByLabel(/^Email/).fill(`neema-${tag}@example.co.ke`);
    await page.getByLabel("Choose a password", { exact: true }).fill("salon-pass-1");
    await page.getByRole("button", { name: "Start", exact: true }).click();
    await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
    await page.getByText(`Invite code ${CODE} added to your shop.`).waitFor({ timeout: within(30_000) });
    expect(await credited()).toBe(1);
    expect(await page.evaluate(() => localStorage.getItem("tellimoro.pending-referral"))).toBeNull();
    // Later syncs have nothing left to claim, and a claim made again is refused as already made.
    await page.reload();
    await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
    expect(await credited()).toBe(1);

    const desk = await profile(DESK, errors);
    await desk.goto(`${site.url}/join/${CODE}`);
    await desk.getByText(`Amani Beauty invited you. Your code ${CODE} is saved.`).waitFor();
    await shot(desk, "join-1366");
    await desk.goto(`${site.url}/join/AB-C`);
    await desk.getByText("That invite code is not valid. You can still start for free.").waitFor();
  }, within(180_000));

  it("the partner sees the shop counted, numbered, and keeps a payout number", async () => {
    const page = partnerPage;
    await page.reload();
    await page.getByRole("heading", { name: "Habari, Amani Beauty" }).waitFor();
    expect(await page.locator(".tile", { hasText: "Shops joined" }).locator(".tile-value").textContent()).toBe("1");
    await page.getByText(/^Shop 1 · joined /).waitFor();
    expect(await page.getByText("Salon ya Neema").count()).toBe(0);
    expect(await page.getByText("Met at the salon expo").count()).toBe(0);
    expect(await page.getByText(`${site.url}/join/${CODE}`).count()).toBe(1);
    expect(await page.getByRole("link", { name: "Share on WhatsApp" }).getAttribute("href")).toContain(encodeURIComponent(`(code ${CODE})`));
    expect(await page.getByRole("button", { name: "Save number" }).count()).toBe(0);
    await page.getByLabel("M-Pesa number").fill("0110 222 333");
    await page.getByRole("button", { name: "Save number" }).click();
    await page.getByText("M-Pesa number saved").waitFor();
    await shot(page, "home-390");

    const desk = await profile(DESK, errors);
    await desk.goto(`${site.url}/partners`);
    await desk.getByRole("heading", { name: "How it works" }).waitFor();
    await shot(desk, "signed-out-1366");
    await desk.getByRole("button", { name: "Already a partner? Sign in" }).click();
    await desk.getByLabel("Email").fill(partnerEmail);
    await desk.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await desk.getByRole("button", { name: "Sign in", exact: true }).click();
    await desk.getByRole("heading", { name: "Habari, Amani Beauty" }).waitFor();
    await desk.getByLabel("M-Pesa number").waitFor();
    expect(await desk.getByLabel("M-Pesa number").inputValue()).toBe("0110 222 333");
    await shot(desk, "home-1366");
    await desk.getByRole("button", { name: "Sign out" }).click();
    await desk.getByRole("heading", { name: "How it works" }).waitFor();
    expect(errors).toEqual([]);
  }, within(120_000));
});
