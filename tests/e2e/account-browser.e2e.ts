// The account in Chromium against the local backend: the account form on a test page of the built
// interface that stands where e-mail links return (/app), the page's own client library, and the
// recovery mail read from the backend's outbox folder and opened in the page.
import fs from "node:fs";
import { afterAll, beforeAll, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import { within } from "../../scripts/lib/patience";

const HARNESS = "/ui/account/testing/harness.html";
let backend: Backend;
let server: ServedInterface;
let context: BrowserContext;
let userDataDir: string;
let base: string;

beforeAll(async () => {
  // The application's page is where the backend sends e-mail links back to; here it is the
  // harness, so that a link lands on the account code exactly as it would in the app.
  server = await servedInterface({
    backend: async (at) => {
      backend = await startBackend({ corsOrigins: [at] });
      return backend;
    },
    rewrite: (pathname) => (pathname === "/app" ? HARNESS : null),
  });
  base = server.url;
  ({ context, userDataDir } = await launchChromium());
});

afterAll(async () => {
  await context?.close();
  await server?.close();
  await backend?.stop();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

interface ShownUser {
  user_id: string;
  email: string;
  anonymous: boolean;
}

async function shownUser(page: Page): Promise<ShownUser | null> {
  return JSON.parse((await page.getByTestId("user").textContent()) ?? "null");
}

/** A new device: the page's storage emptied, then the application page opened afresh. */
async function freshApp(page: Page): Promise<void> {
  await page.goto(`${base}/app`);
  await page.evaluate(() => localStorage.clear());
  await page.goto(`${base}/app`);
  await expect.poll(() => page.getByTestId("recovery").textContent(), { timeout: within(15_000) }).toBe("off");
}

async function fillForm(page: Page, email: string, password: string): Promise<void> {
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password", { exact: true }).fill(password);
}

const address = `wanjiru-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;

it("a guest signs up through the form and keeps its user id; a second sign-up with that e-mail is told it is taken", async () => {
  const page = await context.newPage();
  await freshApp(page);
  expect(await shownUser(page)).toBeNull();
  await page.getByRole("button", { name: "Start as guest" }).click();
  await expect.poll(async () => (await shownUser(page))?.anonymous, { timeout: within(15_000) }).toBe(true);
  const guest = (await shownUser(page))!;

  await fillForm(page, address, "first-password-1");
  await page.locator("form button[type=submit]").click();
  await expect.poll(() => page.getByTestId("signed-in").textContent(), { timeout: within(15_000) }).toBe("1");
  expect(await shownUser(page)).toEqual({ user_id: guest.user_id, email: address, anonymous: false });
  expect(await page.evaluate(() => localStorage.getItem("tellimoro.had-account"))).toBe("1");

  await freshApp(page);
  await page.getByRole("button", { name: "Start as guest" }).click();
  await expect.poll(async () => (await shownUser(page))?.anonymous, { timeout: within(15_000) }).toBe(true);
  await fillForm(page, address, "other-password-2");
  await page.locator("form button[type=submit]").click();
  await expect.poll(() => page.getByRole("alert").textContent(), { timeout: within(15_000) }).toBe("This email already has a Tellimoro account.");
  // The form has moved to signing in.
  expect(await page.locator("form button[type=submit]").textContent()).toBe("Sign in");
  expect(await page.getByRole("button", { name: "Forgot password" }).isVisible()).toBe(true);
  await page.close();
});

it("a recovery mail from the outbox opened in the page turns recovery mode on, and the new password works", async () => {
  const page = await context.newPage();
  await freshApp(page);
  await page.getByRole("button", { name: "Sign in", exact: true }).first().click();
  await page.getByLabel("Email").fill(address);
  await page.getByRole("button", { name: "Forgot password" }).click();
  await expect.poll(() => page.getByRole("status").textContent(), { timeout: within(15_000) }).toBe(`We sent a link to ${address} to set a new password.`);

  const mail = backend.mails().filter((m) => m.kind === "recovery" && m.to === address).at(-1);
  expect(mail).toBeDefined();
  expect(mail!.link).toContain(encodeURIComponent(`${base}/app`));

  await page.goto(mail!.link);
  await expect.poll(() => page.getByTestId("recovery").textContent(), { timeout: within(15_000) }).toBe("on");
  expect(new URL(page.url()).pathname).toBe("/app");
  expect((await shownUser(page))?.email).toBe(address);
  await page.getByLabel("New password").fill("second-password-2");
  await page.getByRole("button", { name: "Set new password" }).click();
  await expect.poll(() => page.getByTestId("recovery").textContent(), { timeout: within(15_000) }).toBe("off");

  await page.getByRole("button", { name: "Sign out" }).click();
  await expect.poll(() => shownUser(page), { timeout: within(15_000) }).toBeNull();
  await page.getByRole("button", { name: "Sign in", exact: true }).first().click();
  await fillForm(page, address, "second-password-2");
  await page.locator("form button[type=submit]").click();
  await expect.poll(() => page.getByTestId("signed-in").textContent(), { timeout: within(15_000) }).toBe("1");
  expect((await shownUser(page))?.email).toBe(address);

  const old = await testClient(backend.url, backend.anonKey).auth.signInWithPassword({ email: address, password: "first-password-1" });
  expect(old.error?.message).toBe("Invalid login credentials");
  await page.close();
});
