// Photo reading in Chromium against the local backend, its reading service a fake on loopback:
// a photo of a price list leaves the device as a JPEG of at most 1,600 px in base64, the rows
// that come back reach the check screen and are saved as products, and a busy service shows
// its message.
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { BrowserContext, Locator, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchChromium } from "./lib/chromium";
import { repoRoot, tempDir } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { within } from "../../scripts/lib/patience";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { passOnboarding } from "./lib/onboarding";

const PHOTO = path.join(repoRoot, "tests/e2e/fixtures/photos/price-list.jpg");
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let context: BrowserContext;
let page: Page;
let provider: http.Server;
const received: { task: string; input: Record<string, unknown> }[] = [];
const pageErrors: string[] = [];
let reply: { status: number; body: unknown } = { status: 200, body: {} };
/** While set, the reading service holds its answers until it settles. */
let held: Promise<void> | null = null;

/** Width and height from a JPEG's start-of-frame segment. */
function jpegSize(bytes: Buffer): { width: number; height: number } | null {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  for (let at = 2; at + 9 < bytes.length; ) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xc3) return { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    at += 2 + length;
  }
  return null;
}

beforeAll(async () => {
  provider = http.createServer((req, res) => {
    let data = "";
    req.on("data", (c) => (data += c));
    req.on("end", () => {
      received.push(JSON.parse(data));
      void (held ?? Promise.resolve()).then(() => res.writeHead(reply.status, { "content-type": "application/json" }).end(JSON.stringify(reply.body)));
    });
  });
  await new Promise<void>((r) => provider.listen(0, "127.0.0.1", r));
  cleanups.push(() => new Promise((r) => provider.close(r)));
  const www = tempDir("photo-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({
    corsOrigins: [site.url],
    functionEnv: { AI_PROVIDER: `http://127.0.0.1:${(provider.address() as AddressInfo).port}/`, AI_PROVIDER_KEY: "photo-test-key" },
  });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);

  const launched = await launchChromium({ viewport: { width: 390, height: 844 } });
  context = launched.context;
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(launched.userDataDir, { recursive: true, force: true });
  });
  page = await context.newPage();
  await page.emulateMedia({ reducedMotion: "reduce" });
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  // The browser's speech recogniser, hearing whatever the test says next.
  await page.addInitScript(() => {
    class Heard {
      onresult: ((e: unknown) => void) | null = null;
      onerror: ((e: unknown) => void) | null = null;
      onend: (() => void) | null = null;
      start() {
        setTimeout(() => {
          this.onresult?.({ results: [[{ transcript: (window as unknown as { say: string }).say }]] });
          this.onend?.();
        }, 50);
      }
      stop() {}
    }
    (window as unknown as { SpeechRecognition: unknown }).SpeechRecognition = Heard;
  });
  // A new owner sets the shop up with an account, then reads the app in English.
  await page.goto(`${site.url}/app`);
  await page.getByRole("button", { name: "Kiswahili" }).click();
  await page.getByRole("button", { name: "Anzisha duka" }).click();
  await page.getByRole("button", { name: /Mimi ni mwenye duka/ }).click();
  await page.getByRole("radio", { name: /Duka au kioski/ }).click();
  await page.getByLabel("Jina la biashara").fill("Duka la Picha");
  await page.getByLabel("Jina lako").fill("Mama Picha");
  await page.getByLabel("Namba ya WhatsApp").fill("0712 345 678");
  await page.getByLabel(/^Barua pepe/).fill(`photo-${crypto.randomUUID().slice(0, 8)}@example.co.ke`);
  await page.getByLabel("Chagua nenosiri", { exact: true }).fill("duka-la-picha-1");
  await page.getByRole("button", { name: "Anza", exact: true }).click();
  await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
  await passOnboarding(page);
  const businessId = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onsuccess = () => {
          const get = open.result.transaction("meta").objectStore("meta").get("business_id");
          get.onsuccess = () => resolve(get.result?.value ?? null);
        };
      }),
  );
  // The server reads photos only for a shop it knows: the new shop's first backup comes first.
  for (let tries = 0; (await backend.sql("SELECT id FROM businesses WHERE id = $1", [businessId])).length === 0; tries++) {
    if (tries > 120) throw new Error("the new shop never reached the backend");
    await new Promise((r) => setTimeout(r, 250));
  }
  await openMore();
  await page.getByRole("button", { name: "English", exact: true }).click();
  await page.getByRole("heading", { name: "Everything else" }).waitFor();
}, within(240_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function openMore(): Promise<void> {
  await page.locator('nav a[href="/more"], .desk-side-menu a[href="/more"]').first().click();
  await page.waitForURL((u) => u.pathname.replace(/\/$/, "") === "/more");
  await page.locator("[data-menu-entry]").first().waitFor({ timeout: within(30_000) });
}

/** Taps `button` and hands the file chooser it opens the test photo. */
async function chooseFile(button: Locator): Promise<void> {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), button.click()]);
  await chooser.setFiles(PHOTO);
}

async function shot(name: string): Promise<void> {
  await page.waitForTimeout(300);
  await wholePageShot(page, `${name}.png`);
}

describe("the paper book", () => {
  it("sends a price list photo at most 1,600 px wide as JPEG, and its rows reach the check screen and the shop", async () => {
    await openMore();
    await page.locator('[data-menu-entry="paper-book"]').click();
    await page.getByRole("heading", { name: "Copy your paper book" }).waitFor();
    await page.getByRole("radio", { name: "Products and prices" }).click();
    await page.getByText(/Photo pages left: 30/).waitFor({ timeout: within(15_000) });

    reply = { status: 200, body: { readable: true, rows: [{ name: "Sukari 1kg", unit: "kg", price: 180, qty: 12 }, { name: "Mkate", unit: "", price: 65, qty: 0 }, { name: "Maziwa 500ml", unit: "", price: null, qty: 0, unsure: true }] } };
    await page.getByLabel("Choose a photo").setInputFiles(PHOTO);
    await page.getByTestId("photo-product-row").nth(2).waitFor({ timeout: within(30_000) });

    expect(received).toHaveLength(1);
    expect(received[0]).toMatchObject({ task: "read", input: { kind: "products", media_type: "image/jpeg" } });
    const sent = Buffer.from(String(received[0].input.image), "base64");
    expect(jpegSize(sent)).toEqual({ width: 1600, height: 1200 });
    await expect.poll(() => page.getByText("Photo pages left: 29").count()).toBe(1);
    const names = await page.getByTestId("photo-product-row").locator("input[aria-label=Name]").evaluateAll((els) => els.map((e) => (e as HTMLInputElement).value));
    expect(names).toEqual(["Sukari 1kg", "Mkate", "Maziwa 500ml"]);
    // The sugar on the shelf is weighed to the gram.
    await page.getByTestId("photo-product-row").nth(0).getByLabel("Stock now").fill("2.500");
    await shot("photo-products-phone");

    // The priceless new product must be priced or left out.
    await page.getByRole("button", { name: "Save 3 products" }).click();
    await page.getByText("Type the price, or untick this line").waitFor();
    await page.getByRole("checkbox", { name: "Maziwa 500ml" }).uncheck();
    await page.getByRole("button", { name: "Save 2 products" }).click();
    await page.getByText("2 products added").waitFor({ timeout: within(15_000) });
    const stored = await page.evaluate(
      () =>
        new Promise<{ name: string; sell_price: number; base_unit: string; stock: number }[]>((resolve) => {
          const open = indexedDB.open("pembrix");
          open.onsuccess = () => {
            const tx = open.result.transaction(["products", "stock_movements"]);
            const all = tx.objectStore("products").getAll();
            const moves = tx.objectStore("stock_movements").getAll();
            tx.oncomplete = () =>
              resolve(all.result.map((p) => ({ name: p.name, sell_price: p.sell_price, base_unit: p.base_unit, stock: moves.result.filter((m) => m.product_id === p.id).reduce((n, m) => n + m.qty, 0) })));
          };
        }),
    );
    expect(stored.sort((a, b) => a.name.localeCompare(b.name))).toEqual([
      { name: "Mkate", sell_price: 65, base_unit: "pc", stock: 0 },
      { name: "Sukari 1kg", sell_price: 180, base_unit: "kg", stock: 2.5 },
    ]);
  }, within(120_000));

  it("shows a busy service's message and keeps the buttons for another try", async () => {
    reply = { status: 503, body: { error: "overloaded" } };
    await page.getByLabel("Choose a photo").setInputFiles(PHOTO);
    await page.getByRole("alert").filter({ hasText: "This is busy right now. Try again later." }).waitFor({ timeout: within(30_000) });
    await page.setViewportSize({ width: 1366, height: 768 });
    reply = { status: 200, body: { readable: true, rows: [{ name: "Amina Wanjiru", phone: "0722 000 111", amount: 450, note: "unga", date: "2026-02-30" }] } };
    await page.getByRole("radio", { name: "Debts (deni)" }).click();
    await page.getByLabel("Choose a photo").setInputFiles(PHOTO);
    await page.getByTestId("photo-debt-row").waitFor({ timeout: within(30_000) });
    await page.getByText("New customer").waitFor();
    // 30 February is no day: the debt is not moved to 2 March, and the row says so.
    await page.getByTestId("photo-debt-row").getByText("The date could not be read, so the debt counts from today.").waitFor();
    await shot("photo-debts-desk");
    await page.getByRole("button", { name: /Add 1 debt/ }).click();
    await page.getByText("1 debt added to a customer").waitFor({ timeout: within(15_000) });
    await page.setViewportSize({ width: 390, height: 844 });
  }, within(120_000));
});

describe("bills and receipts", () => {
  it("read a supplier's invoice into the purchase and an expense receipt into the expense", async () => {
    await page.locator(".tab-bar").getByRole("link", { name: "Stock" }).click();
    await page.getByRole("link", { name: "Record purchase" }).click();
    await page.getByRole("heading", { name: "Record purchase" }).waitFor();
    reply = { status: 200, body: { readable: true, purchase: { lines: [{ name: "Mkate", unit: "pc", qty: 20, cost: 50 }], total: 1000, supplier: "Elliots", reference: "INV-77" } } };
    await chooseFile(page.getByRole("button", { name: "Read the invoice from a photo" }));
    await page.getByText("Supplier on the invoice: Elliots").waitFor({ timeout: within(30_000) });
    expect(received.at(-1)).toMatchObject({ task: "read", input: { kind: "purchase" } });
    await shot("photo-purchase-phone");
    await page.keyboard.press("Escape");

    // A bill already in the gallery: while it is read, the line stands in place of the buttons,
    // so a second tap cannot spend another page. (The phone and desk frames each start the page
    // afresh, so each size reads its own photo.)
    for (const [width, height, name] of [[1366, 768, "desk"], [390, 844, "phone"]] as const) {
      await page.setViewportSize({ width, height });
      await page.getByRole("button", { name: "Read the invoice from a photo" }).waitFor();
      // The pictures are of the page, not of the paper book's last notice over its header.
      await page.locator("[data-sonner-toast]").first().waitFor({ state: "detached", timeout: within(15_000) }).catch(() => {});
      await shot(`photo-purchase-buttons-${name}`);
      const before = received.length;
      let answer = () => {};
      held = new Promise((r) => (answer = r));
      await chooseFile(page.getByRole("button", { name: "Choose a photo" }));
      await page.getByRole("status").filter({ hasText: "Reading the photo…" }).waitFor({ timeout: within(15_000) });
      await expect.poll(() => received.length, { timeout: within(15_000) }).toBe(before + 1);
      expect(await page.getByRole("button", { name: /Read the invoice from a photo|Choose a photo/ }).count()).toBe(0);
      await shot(`photo-purchase-reading-${name}`);
      answer();
      held = null;
      await page.getByText("Supplier on the invoice: Elliots").waitFor({ timeout: within(30_000) });
      expect(received.length).toBe(before + 1);
      await page.keyboard.press("Escape");
      await page.getByRole("button", { name: "Choose a photo" }).waitFor();
    }

    await openMore();
    await page.locator('[data-menu-entry="expenses"]').click();
    await page.getByRole("button", { name: /Add expense|Add an expense/ }).first().click();
    reply = { status: 200, body: { readable: true, expense: { category: "transport", amount: 350, method: "mpesa", date: "2026-12-01", vendor: "Matatu", note: "stock run", unsure: false } } };
    await chooseFile(page.getByRole("button", { name: "Read a receipt from a photo" }));
    await page.getByText("Filled in from the photo. Check it before saving.").waitFor({ timeout: within(30_000) });
    expect(await page.getByRole("dialog").getByLabel(/Amount/).inputValue()).toBe("350");
    expect(await page.getByRole("dialog").getByLabel(/Notes/).inputValue()).toBe("Matatu · stock run");
    expect(await page.getByRole("dialog").getByLabel("Date").inputValue()).toBe("2026-12-01");
    await shot("photo-expense-phone");

    // A receipt dated a day that does not exist leaves the date empty and asks for it.
    reply = { status: 200, body: { readable: true, expense: { category: "transport", amount: 120, method: "cash", date: "2026-02-30", vendor: "Boda", note: "", unsure: false } } };
    await chooseFile(page.getByRole("button", { name: "Read a receipt from a photo" }));
    await page.getByText("The date on the photo could not be read. Choose the date.").waitFor({ timeout: within(30_000) });
    expect(await page.getByRole("dialog").getByLabel("Date").inputValue()).toBe("");
    expect(await page.getByRole("dialog").getByLabel(/Amount/).inputValue()).toBe("120");
    await page.getByRole("dialog").getByText("The date on the photo could not be read. Choose the date.").scrollIntoViewIfNeeded();
    await shot("photo-expense-bad-date-phone");

    // A photo read again with a real date takes the notice away with the empty date.
    reply = { status: 200, body: { readable: true, expense: { category: "transport", amount: 130, method: "cash", date: "2026-12-02", vendor: "Boda", note: "", unsure: false } } };
    await chooseFile(page.getByRole("button", { name: "Read a receipt from a photo" }));
    await expect.poll(() => page.getByRole("dialog").getByLabel("Date").inputValue(), { timeout: within(30_000) }).toBe("2026-12-02");
    expect(await page.getByRole("dialog").getByText("The date on the photo could not be read. Choose the date.").count()).toBe(0);
    await page.keyboard.press("Escape");
  }, within(90_000));
});

describe("the assistants", () => {
  it("write a message from a few words, refusing a brief too short before anything is sent", async () => {
    await openMore();
    await page.locator('[data-menu-entry="messages"]').click();
    await page.getByRole("heading", { name: "Write a message" }).waitFor();
    const count = received.length;
    await page.getByLabel("What do you want to say?").fill("hi");
    await page.getByRole("button", { name: "Write it" }).click();
    await page.getByText("Say in a few words what the message is about.").waitFor();
    expect(received.length).toBe(count);
    reply = { status: 200, body: { options: ["*Duka la Picha*: new school shoes, 10% off until Saturday!", "School shoes are in. Karibu!"] } };
    await page.getByLabel("What do you want to say?").fill("school shoes 10% off until saturday");
    await page.getByRole("radio", { name: "Friendly" }).click();
    await page.getByRole("button", { name: "Write it" }).click();
    await page.getByRole("radio", { name: "School shoes are in. Karibu!" }).click();
    expect(received.at(-1)).toMatchObject({ task: "message", input: { purpose: "promo", lang: "en", tone: "friendly", business: "Duka la Picha", brief: "school shoes 10% off until saturday" } });
    expect(await page.getByRole("textbox", { name: "Your message" }).inputValue()).toBe("School shoes are in. Karibu!");
    expect(await page.getByRole("link", { name: "Send on WhatsApp" }).getAttribute("href")).toBe(`https://wa.me/?text=${encodeURIComponent("School shoes are in. Karibu!")}`);
    await page.getByText("Messages left today: 49").waitFor();
    await shot("messages-phone");
  }, within(60_000));

  it("hear a spoken sale into the cart, asking the assistant only for words the phone could not place", async () => {
    await page.locator(".tab-bar").getByRole("link", { name: "Sales" }).click();
    await page.getByRole("link", { name: "New sale" }).click();
    await page.evaluate(() => ((window as unknown as { say: string }).say = "nimeuza mkate mbili na sukari 2.5"));
    const count = received.length;
    await page.getByRole("button", { name: "Say the sale" }).click();
    await page.getByText("Added: 2 × Mkate, 2.5 × Sukari 1kg").waitFor({ timeout: within(15_000) });
    expect(await page.locator(".sale-line").evaluateAll((els) => els.map((e) => e.getAttribute("data-line")))).toEqual(["Mkate", "Sukari 1kg"]);
    expect(await page.locator('.sale-line[data-line="Sukari 1kg"]').innerText()).toContain("2.5 kg");
    expect(received.length).toBe(count);
    await shot("voice-phone");

    reply = { status: 200, body: { lines: [], customer: "", unmatched: ["soda tatu"] } };
    await page.evaluate(() => ((window as unknown as { say: string }).say = "soda tatu"));
    await page.getByRole("button", { name: "Say the sale" }).click();
    await page.getByText("Heard “soda tatu”, but no matching products were found.").waitFor({ timeout: within(15_000) });
    expect(received.at(-1)).toMatchObject({ task: "voice", input: { text: "soda tatu", lang: "en" } });
    expect((received.at(-1)!.input.products as { name: string }[]).map((p) => p.name).sort()).toEqual(["Mkate", "Sukari 1kg"]);

    await page.setViewportSize({ width: 1366, height: 768 });
    await page.getByRole("button", { name: "Say the sale" }).waitFor();
    // The picture is of the till, not of the last notice over its header.
    await page.locator("[data-sonner-toast]").first().waitFor({ state: "detached", timeout: within(15_000) }).catch(() => {});
    await shot("voice-desk");
    await page.setViewportSize({ width: 390, height: 844 });
    expect(pageErrors).toEqual([]);
  }, within(60_000));
});
