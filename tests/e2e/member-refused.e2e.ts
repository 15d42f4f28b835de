// What the backup refused from a helper, seen by the owner through the app's own screens in
// Chromium against the local backend: a helper's phone, cut off while the owner takes selling on
// credit away, makes a credit sale, which the backend refuses when the phone comes back. The
// owner's Today says so and leads to Backup and sync, which names the helper, the sale and the
// right it needs, at phone and desk size; "Give the right" opens the helper's rights, and once
// given, the helper's next backup sends the sale whole and the owner's note is gone.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { builtAgainstBackend, helperJoins, ownerSetsUp, ownerStocksShop, shopMeta, shopStoreIds, type BackendSite } from "./lib/backend-shop";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { wedgeScan } from "./sale-shop";
import { within } from "../../scripts/lib/patience";

const PASSWORD = "duka-la-mama-1";
const CARD = "Not backed up from Juma: 1 sale";
let site: BackendSite;

beforeAll(async () => {
  site = await builtAgainstBackend("member-refused");
}, within(180_000));

afterAll(() => site?.close());

/** Today, freshly opened: its first backup reads what was refused, and the card says it. */
async function todayCard(page: Page): Promise<void> {
  await page.goto(`${site.url}/app`);
  await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
  await page.locator('[data-card="member-refused"]').getByText(CARD).waitFor({ timeout: within(60_000) });
}

describe("a helper's sale the backend refuses", () => {
  it("is shown to the owner on Today and Backup and sync, with the right to give, and goes once given", async () => {
    const { backend } = site;
    const { page: owner } = await site.profile({ width: 390, height: 844 });
    const email = `member-refused-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const businessId = await ownerSetsUp(site, owner, { name: "Duka la Kumbu", person: "Mama Amina", email, password: PASSWORD });
    const { client, product, customer } = await ownerStocksShop(site, businessId, { email, password: PASSWORD }, { trackStock: true });

    const { page: helper } = await site.profile({ width: 390, height: 844 });
    await helperJoins(site, owner, helper, "Juma");
    const helperId = String(await shopMeta(helper, "user_id"));
    await helper.evaluate(() => localStorage.setItem("pembrix.language", "en"));
    await owner.evaluate(() => localStorage.setItem("pembrix.language", "en"));

    try {
      await expect.poll(async () => [await shopStoreIds(helper, "products"), await shopStoreIds(helper, "customers")], { timeout: within(60_000) }).toEqual([[product.id], [customer.id]]);
      await helper.route(`${backend.url}/**`, (route) => route.abort("internetdisconnected"));

      // Meanwhile the owner takes credit away, and the backend treats the phone as one that had
      // heard of it (as if the change were an hour old and the phone had synced since).
      const settings = (await backend.sql<{ settings: Record<string, unknown> }>("SELECT settings FROM businesses WHERE id = $1", [businessId]))[0].settings;
      const helpers = { ...((settings.helpers as Record<string, unknown>) ?? {}), [helperId]: { name: "Juma", can: { credit: false } } };
      expect((await client.from("businesses").update({ settings: { ...settings, helpers }, updated_at: Date.now() }).eq("id", businessId)).error).toBeNull();
      await backend.sql("UPDATE app_private.settings_history SET replaced_ms = replaced_ms - 3600000 WHERE business_id = $1", [businessId]);
      await backend.sql(
        "INSERT INTO app_private.helper_contacts (business_id, user_id, at_ms) VALUES ($1, $2, floor(extract(epoch FROM clock_timestamp()) * 1000) - 1800000)",
        [businessId, helperId],
      );

      // The phone, not knowing, sells on credit, and backs up once it is back on the network.
      await helper.goto(`${site.url}/sales/new`);
      await helper.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
      await wedgeScan(helper, "6001001");
      await helper.keyboard.press("F4");
      await helper.getByRole("button", { name: /Achieng/ }).click({ timeout: within(30_000) });
      await helper.getByRole("radio", { name: "On credit" }).click();
      await helper.keyboard.press("F9");
      await helper.waitForURL(/\/sales\/[0-9a-f-]{36}$/, { timeout: within(30_000) });
      const saleId = helper.url().split("/").pop()!;
      await helper.unroute(`${backend.url}/**`);
      await helper.goto(`${site.url}/app`);
      await expect.poll(async () => ((await shopMeta(helper, "sync_refused")) as unknown[] | null)?.length ?? 0, { timeout: within(60_000) }).toBe(1);
      // Nothing of the sale reached the backend: no sale, no stock gone.
      expect(await backend.sql("SELECT id FROM sales WHERE id = $1 UNION ALL SELECT id FROM stock_movements WHERE ref_id = $1", [saleId])).toEqual([]);

      // The owner's phone: Today tells of it and leads to Backup and sync.
      await todayCard(owner);
      await wholePageShot(owner, "member-refused-today-phone.png");
      await owner.locator('[data-card="member-refused"]').click();
      await owner.waitForURL((u) => u.pathname === "/more/account");
      const section = owner.getByTestId("member-refused");
      await section.waitFor({ timeout: within(30_000) });
      expect(await section.getByRole("listitem").first().locator("strong").textContent()).toBe("Juma: 1 sale");
      await section.getByText("Needs the right “Sell on credit”. It waits on Juma's phone and is backed up once you give it.").waitFor();
      expect(await section.getByRole("link", { name: "Tell Juma" }).getAttribute("href")).toMatch(/^https:\/\/wa\.me\/\?text=/);
      await wholePageShot(owner, "member-refused-backup-phone.png");

      // At the desk: the To do list of Today, and the backup screen through the More menu.
      await owner.setViewportSize({ width: 1366, height: 768 });
      await todayCard(owner);
      await wholePageShot(owner, "member-refused-today-desk.png");
      await owner.locator('[data-card="member-refused"]').click();
      await owner.waitForURL((u) => u.pathname === "/more/account");
      await section.waitFor({ timeout: within(30_000) });
      await wholePageShot(owner, "member-refused-backup-desk.png");

      // "Give the right" opens Juma's rights; the owner gives credit back.
      await section.getByRole("link", { name: "Give the right" }).click();
      await owner.waitForURL((u) => u.pathname === "/more/team");
      const sheet = owner.getByRole("dialog");
      await sheet.waitFor({ timeout: within(30_000) });
      await wholePageShot(owner, "member-refused-rights-desk.png");
      const credit = sheet.getByRole("switch", { name: /Sell on credit/ });
      expect(await credit.getAttribute("aria-checked")).toBe("false");
      await credit.click();
      await sheet.getByRole("button", { name: "Save" }).click();
      await expect
        .poll(async () => ((await backend.sql<{ settings: { helpers: Record<string, { can?: { credit?: boolean } }> } }>("SELECT settings FROM businesses WHERE id = $1", [businessId]))[0].settings.helpers[helperId]?.can?.credit) ?? true, { timeout: within(60_000) })
        .toBe(true);

      // The helper's next backup sends the sale whole; the owner's note goes with it.
      await helper.goto(`${site.url}/app`);
      await expect.poll(async () => (await backend.sql("SELECT id FROM sales WHERE id = $1 UNION ALL SELECT id FROM stock_movements WHERE ref_id = $1", [saleId])).length, { timeout: within(60_000) }).toBe(2);
      await owner.goto(`${site.url}/app`);
      await owner.locator(".app-frame").waitFor({ timeout: within(30_000) });
      await expect.poll(() => owner.locator('[data-card="member-refused"]').count(), { timeout: within(60_000) }).toBe(0);
    } catch (e) {
      await owner.screenshot({ path: artifactPath("member-refused-failed-owner.png") });
      await helper.screenshot({ path: artifactPath("member-refused-failed-helper.png") });
      throw e;
    }
  }, within(300_000));
});
