// The debt reminders in Chromium against the local backend, its writing service a fake on
// loopback: each reminder card offers "Write for me", the writer asks for a reminder with the
// shop's name and the debt's lateness, fills in the customer's name, amount and date, and the
// reminder is noted (and the card leaves) once one of its send links is used. Phone and desk.
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchChromium } from "./lib/chromium";
import { tempDir } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { openFromMenu } from "./lib/seeded-shop";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let context: BrowserContext;
let page: Page;
const asked: { task: string; input: Record<string, unknown> }[] = [];
const pageErrors: string[] = [];
const DRAFTS = ["Hello {name}, a kind reminder: {amount} to {business} was due on {date}.", "Habari {name}, tafadhali lipa {amount}."];

beforeAll(async () => {
  const provider = http.createServer((req, res) => {
    let data = "";
    req.on("data", (c) => (data += c));
    req.on("end", () => {
      asked.push(JSON.parse(data));
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify({ options: DRAFTS }));
    });
  });
  await new Promise<void>((r) => provider.listen(0, "127.0.0.1", r));
  cleanups.push(() => new Promise((r) => provider.close(r)));
  const www = tempDir("reminders-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({
    corsOrigins: [site.url],
    functionEnv: { AI_PROVIDER: `http://127.0.0.1:${(provider.address() as AddressInfo).port}/`, AI_PROVIDER_KEY: "reminders-test-key" },
  });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend, { seedPages: true });
  const launched = await launchChromium({ viewport: { width: 390, height: 844 } });
  context = launched.context;
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(launched.userDataDir, { recursive: true, force: true });
  });
  page = await context.newPage();
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  // The send links would leave for WhatsApp or the messages app: the click is kept on the page,
  // after the page's own handlers have seen it.
  await page.addInitScript(() => {
    document.addEventListener("click", (e) => {
      const link = (e.target as Element | null)?.closest?.("a[href]");
      const href = link?.getAttribute("href") ?? "";
      if (href.startsWith("https://wa.me/") || href.startsWith("sms:")) e.preventDefault();
    });
  });
  await page.goto(`${site.url}/__seed/reminders-seed.html?email=deni-${crypto.randomUUID().slice(0, 8)}@example.co.ke`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.remindersSeeded, undefined, { timeout: within(60_000) }).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  await page.goto(`${site.url}/app`);
  await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });
}, within(240_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

/** The device's reminder log: customer name and channel, in the order written. */
function reminderLog(): Promise<{ customer: string; channel: string; step: string }[]> {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onsuccess = () => {
          const tx = open.result.transaction(["reminder_log", "customers"]);
          const logs = tx.objectStore("reminder_log").getAll();
          const people = tx.objectStore("customers").getAll();
          tx.oncomplete = () => {
            const names = new Map(people.result.map((c) => [c.id, c.name]));
            resolve(
              logs.result
                .sort((a, b) => a.sent_at - b.sent_at)
                .map((r) => ({ customer: names.get(r.customer_id), channel: r.channel, step: r.step.replace(/^\d+:/, "") })),
            );
          };
        };
      }),
  );
}

const card = (name: string) => page.locator(`.reminder-card[data-customer="${name}"]`);

async function writeFor(name: string): Promise<void> {
  await card(name).getByRole("button", { name: "Write for me" }).click();
  const sheet = page.getByRole("dialog", { name: `Write a reminder to ${name}` });
  await sheet.waitFor();
  await sheet.getByLabel(/Anything to add\?/).fill("you can pay by M-Pesa");
  await sheet.getByRole("button", { name: "Write it" }).click();
  await sheet.getByRole("textbox", { name: "Your message" }).waitFor({ timeout: within(30_000) });
}

describe("debt reminders", () => {
  it("writes Baraka's late reminder for the phone with his name, amount and date, and notes it when sent on WhatsApp", async () => {
    await openFromMenu(page, "/more/reminders");
    await expect.poll(() => page.locator(".reminder-card").count(), { timeout: within(30_000) }).toBe(2);
    // Writing is offered on every card that has a phone, beside the card's own links.
    expect(await page.getByRole("button", { name: "Write for me" }).count()).toBe(2);
    await wholePageShot(page, "reminders-write-390.png");

    await writeFor("Baraka");
    expect(asked.at(-1)).toMatchObject({ task: "message", input: { purpose: "reminder", lang: "en", tone: "polite", business: "Duka la Deni", late: true, brief: "you can pay by M-Pesa" } });
    const sheet = page.getByRole("dialog", { name: "Write a reminder to Baraka" });
    const text = await sheet.getByRole("textbox", { name: "Your message" }).inputValue();
    expect(text).toMatch(/^Hello Baraka, a kind reminder: KES 300 to Duka la Deni was due on \d{1,2} [A-Z][a-z]{2} \d{4}\.$/);
    const whatsapp = sheet.getByRole("link", { name: "Remind on WhatsApp" });
    expect(await whatsapp.getAttribute("href")).toBe(`https://wa.me/254712000111?text=${encodeURIComponent(text)}`);
    expect(await sheet.getByRole("link", { name: "Remind by SMS" }).getAttribute("href")).toBe(`sms:+254712000111?body=${encodeURIComponent(text)}`);
    await wholePageShot(page, "reminders-writer-390.png");
    expect(await reminderLog()).toEqual([]);

    await whatsapp.click();
    await page.getByText("Reminder to Baraka noted").waitFor();
    await expect.poll(() => card("Baraka").count()).toBe(0);
    expect(await reminderLog()).toEqual([{ customer: "Baraka", channel: "whatsapp", step: "3" }]);
  });

  it("writes Zawadi's reminder due today on the desk, and notes it when sent by SMS", async () => {
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.locator(".desk-frame").waitFor();
    await expect.poll(() => card("Zawadi").count()).toBe(1);
    await writeFor("Zawadi");
    expect(asked.at(-1)).toMatchObject({ input: { purpose: "reminder", late: false } });
    const sheet = page.getByRole("dialog", { name: "Write a reminder to Zawadi" });
    expect(await sheet.getByRole("textbox", { name: "Your message" }).inputValue()).toMatch(/^Hello Zawadi, a kind reminder: KES 200 to Duka la Deni/);
    // With two drafts, the other can be chosen, its blanks filled in as well.
    await sheet.getByRole("radio", { name: "Habari Zawadi, tafadhali lipa KES 200." }).click();
    expect(await sheet.getByRole("textbox", { name: "Your message" }).inputValue()).toBe("Habari Zawadi, tafadhali lipa KES 200.");
    await wholePageShot(page, "reminders-writer-1366.png");
    await sheet.getByRole("link", { name: "Remind by SMS" }).click();
    await page.getByText("Reminder to Zawadi noted").waitFor();
    await expect.poll(() => page.getByText("Nobody to remind today").count()).toBe(1);
    expect(await reminderLog()).toEqual([
      { customer: "Baraka", channel: "whatsapp", step: "3" },
      { customer: "Zawadi", channel: "sms", step: "0" },
    ]);
    await wholePageShot(page, "reminders-done-1366.png");
    expect(pageErrors).toEqual([]);
  });
});
