// The sales-rep portal in Chromium against the local backend, through a small loopback proxy
// that can answer 503 for saved shops. A rep opens the invite link, makes an account, finds
// selling locked until training is passed, then (unlocked by an admin) saves a shop offline that
// goes out when the network returns, and one that the backend answers 503 for that stays queued
// until the backend answers. Phone and desk sizes, screenshots kept.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import type { AddressInfo } from "node:net";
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
let proxyUrl = "";
/** While on, the proxy answers 503 for every shop the portal saves. */
let failSaves = false;
let savesRefused = 0;
/** While on, the proxy answers 503 for the rep's training state. */
let failTraining = false;

/** Passes every request to the gateway, except saved shops while `failSaves` is on. */
async function startProxy(target: string): Promise<string> {
  const server = http.createServer((req, res) => {
    if ((failSaves && req.method === "POST" && req.url?.includes("/rpc/rep_save_lead")) || (failTraining && req.method === "POST" && req.url?.includes("/rpc/rep_training_home"))) {
      if (req.url?.includes("/rpc/rep_save_lead")) savesRefused++;
      res.writeHead(503, { "content-type": "application/json", "access-control-allow-origin": req.headers.origin ?? "*" });
      res.end(JSON.stringify({ message: "Service Unavailable" }));
      return;
    }
    const upstream = http.request(new URL(req.url ?? "/", target), { method: req.method, headers: { ...req.headers, host: new URL(target).host } }, (answer) => {
      res.writeHead(answer.statusCode ?? 502, answer.headers);
      answer.pipe(res);
    });
    upstream.on("error", () => {
      res.writeHead(502);
      res.end();
    });
    req.pipe(upstream);
  });
  await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
  cleanups.push(() => new Promise((done) => server.close(done)));
  return `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
}

beforeAll(async () => {
  const www = tempDir("rep-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  proxyUrl = await startProxy(backend.url);
  process.env.VITE_SUPABASE_URL = proxyUrl;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, { url: proxyUrl, anonKey: backend.anonKey });
}, within(240_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function profile(width: number, height: number) {
  const { context, userDataDir } = await launchChromium({ viewport: { width, height } });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  return { context, page: await context.newPage() };
}

const leadsNamed = async (name: string) => (await backend.sql<{ n: string }>("SELECT count(*) AS n FROM app_private.rep_leads WHERE shop_name = $1", [name]))[0].n;

async function addShop(page: Page, name: string) {
  await page.getByRole("button", { name: "Add a shop" }).first().click();
  await page.getByLabel("Shop name").fill(name);
  await page.getByLabel("Owner's phone number").fill("0712 345 678");
  await page.getByRole("button", { name: "Tomorrow" }).click();
  await page.getByRole("button", { name: "Save", exact: true }).click();
}

describe("rep portal", () => {
  it("signs a rep up from an invite, keeps offline and 503-answered shops queued until they are saved", async () => {
    const email = `rep-admin-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const admin = testClient(backend.url, backend.anonKey);
    const { data } = await admin.auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [data.user!.id, email]);
    const repEmail = `amina-${crypto.randomUUID().slice(0, 6)}@example.co.ke`;
    const made = await admin.rpc("admin_save_rep", { p_id: null, p: { name: "Amina Otieno", email: repEmail, code: "AMINA1", admin_note: "private-note-x" } });
    expect(made.error).toBeNull();
    const errors: string[] = [];

    const { context, page } = await profile(390, 844);
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`${site.url}/rep?invite=${made.data.invite_token}`);
    await page.getByRole("heading", { name: "Welcome, Amina Otieno" }).waitFor();
    expect(await page.getByLabel("Email").inputValue()).toBe(repEmail);
    await page.getByLabel("Password", { exact: true }).fill("rep-pass-123");
    await page.getByRole("button", { name: "Create account" }).click();

    // Training is required: the Training tab comes first and Add shop stays closed.
    await page.getByRole("heading", { name: "Training" }).waitFor();
    expect(await page.getByText("0 of 8 parts passed").count()).toBe(1);
    expect(await page.getByRole("button", { name: "Pass every part first (0 of 8)" }).isDisabled()).toBe(true);
    await page.screenshot({ path: artifactPath("rep-training-390.png"), fullPage: true });
    await page.getByRole("button", { name: /Selling, receipts and documents/ }).click();
    await page.getByRole("heading", { name: "5. Discounts and returns" }).waitFor();
    await page.screenshot({ path: artifactPath("rep-training-part-390.png"), fullPage: true });
    await page.getByRole("button", { name: "Take the quiz (5 questions)" }).click();
    await page.getByText("Question 1 of 5").waitFor();
    await page.screenshot({ path: artifactPath("rep-training-quiz-390.png"), fullPage: true });
    await page.getByRole("button", { name: "Cancel" }).click();
    await page.getByRole("button", { name: "Back" }).click();
    await page.getByRole("button", { name: "Today" }).click();
    await page.getByRole("heading", { name: "Finish your training to start selling" }).waitFor();
    expect(await page.content()).not.toContain("private-note-x");

    // An admin unlocks the rep; the home opens for selling after the cached state expires.
    expect((await admin.rpc("admin_rep_training_waive", { p_rep: made.data.id, p_on: true })).error).toBeNull();
    await page.reload();
    await page.getByRole("heading", { name: "Hello, Amina" }).waitFor();
    await page.getByText("Your code: AMINA1").waitFor();
    await page.screenshot({ path: artifactPath("rep-today-390.png"), fullPage: true });

    // Offline: the shop waits on the phone and goes out when the network returns.
    await context.setOffline(true);
    await addShop(page, "Duka la Mama Njeri");
    await page.getByText("Saved on this phone. It will be sent when you are online.").waitFor();
    await page.getByText("1 saved on this phone, waiting for a connection").waitFor();
    await page.getByRole("button", { name: "Shops" }).click();
    await page.getByText("Waiting to send").waitFor();
    await page.screenshot({ path: artifactPath("rep-shops-offline-390.png"), fullPage: true });
    expect(await leadsNamed("Duka la Mama Njeri")).toBe("0");
    await context.setOffline(false);
    await expect.poll(() => leadsNamed("Duka la Mama Njeri"), { timeout: within(20_000) }).toBe("1");
    await page.getByText("1 sent").waitFor();
    await expect.poll(() => page.getByText("waiting for a connection").count()).toBe(0);

    // A 503 is no answer about the shop: it stays queued through "Send now" until the backend answers.
    failSaves = true;
    await addShop(page, "Kinyozi Bora");
    await page.getByText("1 saved on this phone, waiting for a connection").waitFor();
    const refusedBefore = savesRefused;
    await page.getByRole("button", { name: "Send now" }).click();
    await expect.poll(() => savesRefused).toBeGreaterThan(refusedBefore);
    expect(await page.getByText("1 saved on this phone, waiting for a connection").count()).toBe(1);
    expect(await leadsNamed("Kinyozi Bora")).toBe("0");
    failSaves = false;
    await page.getByRole("button", { name: "Send now" }).click();
    await expect.poll(() => leadsNamed("Kinyozi Bora"), { timeout: within(20_000) }).toBe("1");
    await expect.poll(() => page.getByText("waiting for a connection").count()).toBe(0);

    // Signing out with nothing queued asks nothing; with a queued shop it asks first.
    await context.setOffline(true);
    await addShop(page, "Hardware ya Juma");
    await page.getByText("1 saved on this phone, waiting for a connection").waitFor();
    await page.getByRole("button", { name: "Sign out" }).click();
    await page.getByRole("heading", { name: "Sign out with unsent shops?" }).waitFor();
    await page.screenshot({ path: artifactPath("rep-sign-out-390.png") });
    await page.getByRole("button", { name: "Stay signed in" }).click();
    await context.setOffline(false);
    await expect.poll(() => leadsNamed("Hardware ya Juma"), { timeout: within(20_000) }).toBe("1");

    // At the desk size, signing in with the new account shows the same shops.
    const desk = await profile(1366, 768);
    desk.page.on("pageerror", (e) => errors.push(e.message));
    await desk.page.goto(`${site.url}/rep`);
    await desk.page.getByLabel("Email").fill(repEmail);
    await desk.page.getByLabel("Password", { exact: true }).fill("rep-pass-123");
    await desk.page.getByRole("button", { name: "Sign in" }).click();
    await desk.page.getByRole("heading", { name: "Hello, Amina" }).waitFor();
    await desk.page.screenshot({ path: artifactPath("rep-today-1366.png"), fullPage: true });
    await desk.page.getByRole("button", { name: "Shops" }).click();
    await desk.page.getByRole("button", { name: /Kinyozi Bora/ }).waitFor();
    await desk.page.getByRole("button", { name: "SW" }).click();
    await desk.page.getByRole("button", { name: "Ongeza duka" }).waitFor();
    await desk.page.screenshot({ path: artifactPath("rep-shops-sw-1366.png"), fullPage: true });
    await desk.page.getByRole("button", { name: "Mafunzo", exact: true }).click();
    await desk.page.getByRole("button", { name: /Wateja, deni na pesa/ }).click();
    await desk.page.getByRole("heading", { name: "5. Ripoti na faida" }).waitFor();
    await desk.page.screenshot({ path: artifactPath("rep-training-part-sw-1366.png"), fullPage: true });
    expect(errors).toEqual([]);
  }, within(240_000));

  it("keeps Today's code, link and Add shop locked while the training state cannot be read, and opens them once it is", async () => {
    const email = `rep-admin-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const admin = testClient(backend.url, backend.anonKey);
    const { data } = await admin.auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [data.user!.id, email]);
    const made = await admin.rpc("admin_save_rep", { p_id: null, p: { name: "Baraka Kiprop", code: "BARAKA7" } });
    expect(made.error).toBeNull();
    const repEmail = `baraka-${crypto.randomUUID().slice(0, 6)}@example.co.ke`;
    const rep = testClient(backend.url, backend.anonKey);
    expect((await rep.auth.signUp({ email: repEmail, password: "rep-pass-123" })).error).toBeNull();
    expect((await rep.rpc("rep_claim_invite", { p_token: made.data.invite_token })).data).toBe("claimed");
    expect((await admin.rpc("admin_rep_training_waive", { p_rep: made.data.id, p_on: true })).error).toBeNull();

    failTraining = true;
    try {
      for (const [width, height] of [[390, 844], [1366, 768]] as const) {
        const { page } = await profile(width, height);
        await page.goto(`${site.url}/rep`);
        await page.getByLabel("Email").fill(repEmail);
        await page.getByLabel("Password", { exact: true }).fill("rep-pass-123");
        await page.getByRole("button", { name: "Sign in" }).click();
        await page.getByRole("heading", { name: "Your training could not be checked" }).waitFor({ timeout: within(30_000) });
        expect(await page.getByRole("button", { name: "Add a shop" }).count()).toBe(0);
        expect(await page.getByText("Your code: BARAKA7").count()).toBe(0);
        await page.screenshot({ path: artifactPath(`rep-today-training-unread-${width}.png`), fullPage: true });
        await page.getByRole("button", { name: "Shops" }).click();
        expect(await page.getByRole("button", { name: "Add a shop" }).isDisabled()).toBe(true);
        await page.getByRole("button", { name: "Today" }).click();
        if (width === 390) {
          // Every start draws the same locked Today until the call answers.
          await page.reload();
          await page.getByRole("heading", { name: "Your training could not be checked" }).waitFor({ timeout: within(30_000) });
        }
        failTraining = false;
        await page.getByRole("button", { name: "Try again" }).click();
        await page.getByText("Your code: BARAKA7").waitFor({ timeout: within(30_000) });
        expect(await page.getByRole("button", { name: "Add a shop" }).isDisabled()).toBe(false);
        failTraining = true;
      }
    } finally {
      failTraining = false;
    }
  }, within(240_000));
});
