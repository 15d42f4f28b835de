// Work done on two devices before a sync happens once: three Chromium profiles of one owner
// against the local backend. Device 0 sells a gift card of 1,000; devices 1 and 2, cut off from
// the backend, each spend 700 of it, each pay off one layaway of 420, one cancels and the other
// pays off a second layaway, and each approves the same stocktake. After three sync rounds the
// stock is 400, each layaway is one sale (what was paid twice the customer's credit), the
// cancelling is undone everywhere, the card shows what it was spent past its value on its page,
// in the list and on Today, and every device holds what the backend holds.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { testClient } from "../../backend/testing/client";
import { builtAgainstBackend, ownerSetsUp, shopMeta, type BackendSite } from "./lib/backend-shop";
import { openFromMenu } from "./lib/seeded-shop";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { wedgeScan } from "./sale-shop";
import { within } from "../../scripts/lib/patience";
import { settled } from "./lib/settled";

const PASSWORD = "mara-moja-tu-1";
const PHONE = { width: 390, height: 844 };
const DESK = { width: 1366, height: 768 };
const TABLES = ["businesses", "customers", "products", "sales", "payments", "stock_movements", "layaways", "gift_cards", "stocktakes", "stocktake_counts", "activity_log"];

let site: BackendSite;

beforeAll(async () => {
  site = await builtAgainstBackend("once-per-record");
}, within(180_000));

afterAll(() => site?.close());

interface Device {
  name: string;
  context: BrowserContext;
  page: Page;
}

/** Opens `path` afresh (a start syncs) and waits for its frame. */
async function open(page: Page, path: string): Promise<void> {
  await page.goto(`${site.url}${path}`);
  await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
}

/** One synchronisation of the device: a start, waited for until it has synced. */
async function syncOnce(device: Device): Promise<void> {
  const before = Number(await shopMeta(device.page, "last_synced_at")) || 0;
  await open(device.page, "/app");
  await expect.poll(async () => Number(await shopMeta(device.page, "last_synced_at")) > before, { timeout: within(90_000) }).toBe(true);
}

/** Every row of the device's shop database, by table, as the backend's are compared. */
async function deviceRows(page: Page): Promise<Record<string, Record<string, unknown>[]>> {
  const raw = await page.evaluate(
    (tables) =>
      new Promise<Record<string, Record<string, unknown>[]>>((resolve, reject) => {
        const req = indexedDB.open("pembrix");
        req.onerror = () => reject(req.error);
        req.onsuccess = () => {
          const tx = req.result.transaction(tables, "readonly");
          const out: Record<string, Record<string, unknown>[]> = {};
          for (const t of tables) {
            const all = tx.objectStore(t).getAll();
            all.onsuccess = () => (out[t] = all.result);
          }
          tx.oncomplete = () => resolve(out);
        };
      }),
    TABLES,
  );
  return normalised(raw);
}

async function backendRows(businessId: string): Promise<Record<string, Record<string, unknown>[]>> {
  const out: Record<string, Record<string, unknown>[]> = {};
  for (const t of TABLES) {
    const rows = await site.backend.sql<{ r: Record<string, unknown> }>(
      `SELECT row_to_json(x) AS r FROM public.${t} x WHERE ${t === "businesses" ? "id" : "business_id"} = $1`,
      [businessId],
    );
    out[t] = rows.map(({ r }) => {
      const { server_updated_at: _s, owner_id: _o, ...rest } = r;
      return rest;
    });
  }
  return normalised(out);
}

/** Rows by id, each without the fields it leaves empty (the backend holds them as null). */
function normalised(tables: Record<string, Record<string, unknown>[]>): Record<string, Record<string, unknown>[]> {
  const out: Record<string, Record<string, unknown>[]> = {};
  for (const [t, rows] of Object.entries(tables)) {
    out[t] = rows
      .map((row) => Object.fromEntries(Object.entries(row).filter(([, v]) => v !== null && v !== undefined).sort(([a], [b]) => (a < b ? -1 : 1))))
      .sort((a, b) => (String(a.id) < String(b.id) ? -1 : 1));
  }
  return out;
}

async function outboxSize(page: Page): Promise<number> {
  return page.evaluate(
    () =>
      new Promise<number>((resolve) => {
        const req = indexedDB.open("pembrix");
        req.onsuccess = () => {
          const count = req.result.transaction("outbox").objectStore("outbox").count();
          count.onsuccess = () => resolve(count.result);
        };
      }),
  );
}

async function inEnglish(page: Page): Promise<void> {
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
}

/** Cuts the device off from the backend, as a till without a connection; its pages still load. */
async function offline(device: Device): Promise<void> {
  await device.context.route(`${site.backend.url}/**`, (route) => route.abort("internetdisconnected"));
}

async function online(device: Device): Promise<void> {
  await device.context.unroute(`${site.backend.url}/**`);
}

async function layawayPage(page: Page, id: string): Promise<void> {
  await open(page, `/more/layaway/${id}`);
  await page.locator("[data-layaway]").waitFor({ timeout: within(30_000) });
}

async function payOff(page: Page, id: string): Promise<void> {
  await layawayPage(page, id);
  await page.getByRole("button", { name: "Take a payment" }).click();
  await page.getByRole("button", { name: /^All of it/ }).click();
  await page.getByRole("button", { name: "Save", exact: true }).click();
  await page.getByRole("link", { name: "View the sale" }).waitFor({ timeout: within(30_000) });
}

async function cancel(page: Page, id: string): Promise<void> {
  await layawayPage(page, id);
  await page.getByRole("button", { name: "Cancel layaway" }).click();
  await page.getByRole("button", { name: "Cancel the layaway" }).click();
  await page.waitForURL((url) => url.pathname === "/more/layaway", { timeout: within(30_000) });
}

async function spendCard(page: Page, code: string): Promise<void> {
  await open(page, "/sales/new");
  await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
  for (let i = 0; i < 7; i++) await wedgeScan(page, "6001002");
  await expect.poll(() => page.locator('.sale-line[data-line="Sugar"]').textContent()).toContain("700");
  await page.getByRole("button", { name: "Pay with a gift card" }).click();
  await page.getByLabel("Gift card code").fill(code);
  await page.getByLabel(/Take from the card/).fill("700");
  await page.getByRole("button", { name: "Use KES 700" }).click();
  await expect.poll(() => page.locator(".sale-card").textContent()).toContain("The gift card pays all of it.");
  await page.locator("button.sale-save").click();
  // The phone opens the sale; the desk stays at the till and names the last sale.
  await expect
    .poll(async () => /\/sales\/[0-9a-f-]{36}$/.test(page.url()) || (await page.getByText(/^Last sale /).count()) > 0, { timeout: within(30_000) })
    .toBe(true);
}

async function approve(page: Page, id: string): Promise<void> {
  await open(page, `/stock/stocktake/${id}`);
  await page.getByRole("radio", { name: "Differences" }).click({ timeout: within(30_000) });
  await expect.poll(() => page.locator("[data-product]", { hasText: "Soda" }).textContent(), { timeout: within(30_000) }).toContain("Expected 497 · counted 400");
  await page.getByRole("button", { name: "Approve and correct stock" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Approve and correct stock" }).click();
  await page.getByText("Count approved and stock corrected").first().waitFor({ timeout: within(30_000) });
}

/** The overspend where the owner looks: the card list (used cards), the card's page, Today. */
async function overspendShown(page: Page, code: string, size: string): Promise<void> {
  const text = "Spent KES 400 more than its value";
  await open(page, "/app");
  const today = page.locator('[data-card="gift-overspent"]');
  await expect.poll(() => today.textContent(), { timeout: within(30_000) }).toBe(`Gift card ${code} was spent KES 400 more than its value`);
  await wholePageShot(page, `once-today-${size}.png`);

  await openFromMenu(page, "/more/gift-cards");
  await page.getByRole("radio", { name: "Used up" }).click({ timeout: within(60_000) });
  const row = page.locator(`.gift-row[data-code="${code}"]`);
  await expect.poll(() => row.locator(".gift-overspent").textContent(), { timeout: within(30_000) }).toBe(text);
  await expect.poll(() => row.textContent()).toContain("KES 0 left of KES 1,000");
  await wholePageShot(page, `once-gift-list-${size}.png`);
  await row.click();
  await expect.poll(() => page.locator(".gift-overspent-notice").textContent()).toBe(text);
  await settled(page);
  await page.screenshot({ path: artifactPath(`once-gift-card-${size}.png`) });
  await page.keyboard.press("Escape");

  // Today's card leads to the card itself. Today is drawn again while the start's sync brings
  // rows in, and a card can move under a tap made in that moment: it is tapped again until the
  // card's page is on its way.
  await open(page, "/app");
  await expect
    .poll(
      async () => {
        if (!page.url().includes("card=")) await today.click();
        return page.url();
      },
      { timeout: within(30_000), interval: 500 },
    )
    .toContain("card=");
  await expect.poll(() => page.locator(".gift-overspent-notice").textContent(), { timeout: within(30_000) }).toBe(text);
}

describe("work done on two devices before a sync", () => {
  it("happens once, settles the same way everywhere and shows the money that really left", async () => {
    const email = `mara-moja-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const zero: Device = { name: "device 0", ...(await site.profile(PHONE)) };
    const businessId = await ownerSetsUp(site, zero.page, { name: "Duka la Mara Moja", person: "Amani", email, password: PASSWORD });
    await inEnglish(zero.page);

    // The shop's goods, customer, two layaways of 420 with a deposit of 100 and a count of the
    // soda, written as the app writes them.
    const client = testClient(site.backend.url, site.backend.anonKey);
    expect((await client.auth.signInWithPassword({ email, password: PASSWORD })).error).toBeNull();
    const at = Date.now() - 3_600_000;
    const row = (fields: Record<string, unknown>) => ({ id: crypto.randomUUID(), business_id: businessId, created_at: at, updated_at: at, deleted_at: null, ...fields });
    const product = (name: string, barcode: string, price: number) =>
      row({ name, barcode, base_unit: "pc", sell_price: price, cost_price: price / 2, low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, track_serial: false, warranty_months: 0, category: "" });
    const soda = product("Soda", "6001001", 60);
    const sugar = product("Sugar", "6001002", 100);
    const achieng = row({ name: "Achieng", phone: "0712345678", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
    const move = (productId: string, qty: number, reason: string, ref: string | null, note = "") =>
      row({ product_id: productId, qty, reason, ref_id: ref, note, moved_at: at, created_by: "Amani", expires_at: null, batch: "" });
    const layaway = (number: string) =>
      row({ number, customer_id: achieng.id, customer_name: "Achieng", phone: "0712345678", items: [{ product_id: sugar.id, name: "Sugar", unit: "pc", factor: 1, qty: 3, price: 140, line_total: 420 }], total: 420, due_at: null, status: "open", sale_id: null, cancel_fee: 0, note: "", made_at: at, closed_at: null, created_by: "Amani" });
    const [paidTwice, contested] = [layaway("L-AM0001"), layaway("L-AM0002")];
    const deposit = (l: Record<string, unknown>) =>
      row({ direction: "in", customer_id: achieng.id, supplier_id: null, sale_id: null, purchase_id: null, amount: 100, method: "cash", reference: "", note: "", paid_at: at, created_by: "Amani", layaway_id: l.id, gift_card_id: null });
    const stocktake = row({ name: "Shelf count", scope: { kind: "all" }, status: "counting", started_at: at, result: null, approved_at: null, approved_by: "", note: "", created_by: "Amani" });
    const seeded: [string, Record<string, unknown>[]][] = [
      ["products", [soda, sugar]],
      ["customers", [achieng]],
      ["layaways", [paidTwice, contested]],
      ["payments", [deposit(paidTwice), deposit(contested)]],
      ["stock_movements", [move(soda.id, 497, "opening", null), move(sugar.id, 100, "opening", null), move(sugar.id, -3, "layaway", paidTwice.id as string, "L-AM0001"), move(sugar.id, -3, "layaway", contested.id as string, "L-AM0002")]],
      ["stocktakes", [stocktake]],
      ["stocktake_counts", [row({ stocktake_id: stocktake.id, product_id: soda.id, qty: 400, counted_at: at + 1000, created_by: "Amani" })]],
    ];
    for (const [table, rows] of seeded) expect((await client.from(table).upsert(rows)).error).toBeNull();

    const devices: Device[] = [zero];
    try {
      // Device 0 sells the card.
      await open(zero.page, "/app");
      await openFromMenu(zero.page, "/more/gift-cards");
      await zero.page.getByRole("button", { name: "Sell a gift card" }).click({ timeout: within(60_000) });
      await zero.page.getByLabel("Value (KES)").fill("1000");
      await zero.page.getByRole("button", { name: "Sell a gift card" }).last().click();
      const code = (await zero.page.locator("[data-card]").getAttribute("data-card", { timeout: within(30_000) }))!;
      await expect.poll(async () => (await site.backend.sql("SELECT id FROM gift_cards WHERE business_id = $1", [businessId])).length, { timeout: within(60_000) }).toBe(1);

      // Two more devices of the owner, each with the whole shop, then cut off from the backend.
      for (const [name, size] of [["device 1", DESK], ["device 2", PHONE]] as const) {
        const device: Device = { name, ...(await site.profile(size, { email, password: PASSWORD })) };
        devices.push(device);
        await inEnglish(device.page);
        await expect
          .poll(async () => {
            const rows = await deviceRows(device.page);
            return [rows.gift_cards.length, rows.layaways.length, rows.stocktake_counts.length];
          }, { timeout: within(90_000) })
          .toEqual([1, 2, 1]);
        await offline(device);
      }
      const [, one, two] = devices;

      // The same acts on both, neither having synced.
      for (const device of [one, two]) {
        await spendCard(device.page, code);
        await payOff(device.page, paidTwice.id as string);
        if (device === one) await cancel(device.page, contested.id as string);
        else await payOff(device.page, contested.id as string);
        await approve(device.page, stocktake.id as string);
      }

      await online(one);
      await online(two);
      for (let round = 0; round < 3; round++) for (const device of [one, two, zero]) await syncOnce(device);

      // Every device ends with what the backend holds, nothing left to send.
      const kept = await backendRows(businessId);
      for (const device of devices) {
        await expect.poll(() => outboxSize(device.page), { timeout: within(60_000) }).toBe(0);
        expect(await deviceRows(device.page), device.name).toEqual(kept);
      }

      const live = <T extends Record<string, unknown>>(rows: T[]) => rows.filter((r) => r.deleted_at == null);
      const stock = (productId: unknown) => live(kept.stock_movements).filter((m) => m.product_id === productId).reduce((sum, m) => sum + Number(m.qty), 0);
      expect(stock(soda.id)).toBe(400);
      // 100 at first, 3 for each layaway sold, 7 for each sale paid with the card.
      expect(stock(sugar.id)).toBe(80);
      for (const l of [paidTwice, contested]) {
        const sales = live(kept.sales).filter((s) => s.layaway_id === l.id && s.status === "open");
        expect(sales).toHaveLength(1);
        expect(kept.layaways.find((x) => x.id === l.id)).toMatchObject({ status: "completed", sale_id: sales[0].id });
        // Every payment of the layaway belongs to its one sale: what was paid twice is the customer's.
        const paid = live(kept.payments).filter((p) => p.layaway_id === l.id && p.direction === "in");
        expect(paid.every((p) => p.sale_id === sales[0].id)).toBe(true);
        expect(paid.reduce((sum, p) => sum + Number(p.amount), 0)).toBe(l === paidTwice ? 740 : 420);
      }
      // The cancelling's refund is cancelled and its goods taken back off the shelf, once.
      expect(kept.payments.filter((p) => p.layaway_id === contested.id && p.direction === "out").map((p) => p.deleted_at != null)).toEqual([true]);
      expect(live(kept.stock_movements).filter((m) => m.ref_id === contested.id).map((m) => [m.qty, m.reason]).sort()).toEqual([[-3, "layaway"], [-3, "void"], [3, "layaway"]].sort());
      expect(kept.activity_log.filter((e) => e.action === "layaway_cancel_undone")).toHaveLength(1);
      expect(kept.activity_log.filter((e) => e.action === "stocktake_approved")).toHaveLength(1);
      // Both spendings of the card stand, and the backend marked the card.
      expect(live(kept.payments).filter((p) => p.method === "gift_card").map((p) => p.amount)).toEqual([700, 700]);
      expect(kept.gift_cards[0]).toMatchObject({ code, value: 1000, overspent: 400 });

      // The 320 paid past the first layaway's total is Achieng's credit, on her page.
      await open(zero.page, `/customers/${achieng.id}`);
      await expect.poll(() => zero.page.locator("[data-balance]").first().getAttribute("data-balance"), { timeout: within(30_000) }).toBe("-320");

      await overspendShown(zero.page, code, "390");
      await overspendShown(one.page, code, "1366");
    } catch (e) {
      for (const d of devices) await d.page.screenshot({ path: artifactPath(`once-${d.name.replace(" ", "-")}-failed.png`) }).catch(() => {});
      throw e;
    }
  }, within(900_000));
});
