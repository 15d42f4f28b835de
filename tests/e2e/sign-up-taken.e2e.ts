// Creating an account with an e-mail that has one already, in Chromium against the local
// backend (which refuses such a sign-up as `user_already_exists`): the admin console says so and
// turns to signing in with the password emptied; the rep and partner portals answer as they do
// for a sign-up without a session and turn to signing in, where the account's password works.
import fs from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { artifactPath, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
const email = `taken-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
const PASSWORD = "taken-pass-123";
let inviteToken = "";

beforeAll(async () => {
  const www = tempDir("sign-up-taken-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);
  // The account that exists already, and a rep invited under its e-mail.
  expect((await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: PASSWORD })).error).toBeNull();
  const admin = testClient(backend.url, backend.anonKey);
  const adminEmail = `taken-admin-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
  const { data } = await admin.auth.signUp({ email: adminEmail, password: "admin-pass-1" });
  await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [data.user!.id, adminEmail]);
  const made = await admin.rpc("admin_save_rep", { p_id: null, p: { name: "Wanjiku Taken", email, code: "TAKEN1" } });
  expect(made.error).toBeNull();
  inviteToken = made.data.invite_token;
}, within(240_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function profile(width: number, height: number, errors: string[]): Promise<Page> {
  const { context, userDataDir } = await launchChromium({ viewport: { width, height } });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  const page = await context.newPage();
  page.on("pageerror", (e) => errors.push(e.message));
  return page;
}

describe("signing up with an e-mail that has an account", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("is answered as the console and the portals say, at %i x %i", async (width, height) => {
    const errors: string[] = [];
    const page = await profile(width, height, errors);

    await page.goto(`${site.url}/admin`);
    await page.getByRole("button", { name: "No account yet? Create one" }).click();
    await page.getByRole("heading", { name: "Create an account" }).waitFor();
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Create an account", exact: true }).click();
    await page.getByText(`${email} already has an account, so no email was sent. Sign in with its password, or tap Forgot password to choose a new one.`).waitFor();
    await page.getByRole("heading", { name: "Sign in" }).waitFor();
    expect(await page.getByLabel("Password", { exact: true }).inputValue()).toBe("");
    await page.screenshot({ path: artifactPath(`sign-up-taken-admin-${width}.png`), fullPage: true });

    await page.goto(`${site.url}/partners`);
    await page.getByRole("heading", { name: "Create your partner account" }).waitFor();
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Create your partner account" }).click();
    await page.getByText(`We sent a confirmation link to ${email}. Open it, then sign in here.`).waitFor();
    await page.getByRole("heading", { name: "Sign in" }).waitFor();
    await page.screenshot({ path: artifactPath(`sign-up-taken-partners-${width}.png`), fullPage: true });

    await page.goto(`${site.url}/rep?invite=${inviteToken}`);
    await page.getByRole("heading", { name: "Welcome, Wanjiku Taken" }).waitFor();
    await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Create account", exact: true }).click();
    await page.getByText(`We sent a confirmation link to ${email}. Open it, then sign in here.`).waitFor();
    await page.screenshot({ path: artifactPath(`sign-up-taken-rep-${width}.png`), fullPage: true });
    if (width === 1366) {
      // Signing in with the account's password takes the invite.
      await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
      await page.getByRole("button", { name: "Sign in", exact: true }).click();
      await page.getByRole("heading", { name: "Training" }).waitFor({ timeout: within(30_000) });
    }
    expect(errors).toEqual([]);
  }, within(180_000));
});
