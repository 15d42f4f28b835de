// A sale the backend refuses, seen through the app's own screens in Chromium against the local
// backend: a helper's phone (joined by code, without an account of its own), cut off from the
// backend while the owner takes selling on credit away, makes a credit sale. When the phone
// comes back, the backend refuses the sale for good and holds nothing of it: the sale stays on
// the phone, Backup and sync and the header's badge say that one sale could not be backed up
// and why, at desk and phone size, and nothing says "Everything is backed up" while it is so.
// The same once the helper makes an account there; once the owner gives the right back, the next
// backup sends the sale, and only then is everything backed up.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { builtAgainstBackend, helperJoins, ownerSetsUp, ownerStocksShop, shopMeta, shopStoreIds, type BackendSite } from "./lib/backend-shop";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { wedgeScan } from "./sale-shop";
import { within } from "../../scripts/lib/patience";

const PASSWORD = "duka-la-mama-1";
const DONE = "Everything is backed up";
let site: BackendSite;

beforeAll(async () => {
  site = await builtAgainstBackend("backup-refused");
}, within(180_000));

afterAll(() => site?.close());

async function openBackup(page: Page): Promise<void> {
  const moreTab = page.locator('nav a[href="/more"]');
  if (await moreTab.count()) {
    await moreTab.first().click();
    await page.waitForURL((u) => u.pathname.replace(/\/$/, "") === "/more");
    await page.getByRole("link", { name: /Backup and sync/ }).first().click({ timeout: within(30_000) });
  } else {
    // The desk's top bar: the person's chip opens the backup screen.
    await page.locator("a.person-chip").click({ timeout: within(30_000) });
  }
  await page.waitForURL((u) => u.pathname === "/more/account");
}

/** Nothing on the page, the badge's label included, says that everything is backed up. */
async function neverDone(page: Page): Promise<void> {
  expect(await page.getByText(DONE).count()).toBe(0);
  expect(await page.locator(`[aria-label="${DONE}"]`).count()).toBe(0);
}

describe("a sale the backend refuses", () => {
  it("stays on the phone and shows as not backed up on the backup screen and in the badge", async () => {
    const { backend } = site;
    const { page: owner } = await site.profile();
    const email = `refused-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const businessId = await ownerSetsUp(site, owner, { name: "Duka la Kumbu", person: "Mama Amina", email, password: PASSWORD });
    const { client, product, customer } = await ownerStocksShop(site, businessId, { email, password: PASSWORD }, { trackStock: false });

    const { page: helper } = await site.profile({ width: 390, height: 844 });
    await helperJoins(site, owner, helper, "Juma");
    const helperId = String(await shopMeta(helper, "user_id"));
    await helper.evaluate(() => localStorage.setItem("pembrix.language", "en"));
    const credit = async (allowed: boolean) => {
      const settings = (await backend.sql<{ settings: Record<string, unknown> }>("SELECT settings FROM businesses WHERE id = $1", [businessId]))[0].settings;
      const helpers = { ...((settings.helpers as Record<string, unknown>) ?? {}), [helperId]: { name: "Juma", can: { credit: allowed } } };
      expect((await client.from("businesses").update({ settings: { ...settings, helpers }, updated_at: Date.now() }).eq("id", businessId)).error).toBeNull();
    };

    try {
      // The helper's phone has the shop's products and customers, then loses the backend.
      await expect.poll(async () => [await shopStoreIds(helper, "products"), await shopStoreIds(helper, "customers")], { timeout: within(60_000) }).toEqual([[product.id], [customer.id]]);
      await helper.route(`${backend.url}/**`, (route) => route.abort("internetdisconnected"));

      // Meanwhile the owner takes credit away, and the backend treats the phone as one that
      // had heard of it (as if the change were an hour old and the phone had synced since).
      await credit(false);
      await backend.sql("UPDATE app_private.settings_history SET replaced_ms = replaced_ms - 3600000 WHERE business_id = $1", [businessId]);
      await backend.sql(
        "INSERT INTO app_private.helper_contacts (business_id, user_id, at_ms) VALUES ($1, $2, floor(extract(epoch FROM clock_timestamp()) * 1000) - 1800000)",
        [businessId, helperId],
      );

      // The phone, not knowing, sells on credit.
      await helper.goto(`${site.url}/sales/new`);
      await helper.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
      await wedgeScan(helper, "6001001");
      await helper.keyboard.press("F4");
      await helper.getByRole("button", { name: /Achieng/ }).click({ timeout: within(30_000) });
      await helper.getByRole("radio", { name: "On credit" }).click();
      await helper.keyboard.press("F9");
      await helper.waitForURL(/\/sales\/[0-9a-f-]{36}$/, { timeout: within(30_000) });
      const saleId = helper.url().split("/").pop()!;

      // Back on the network, the phone syncs as a page starts; the backend refuses the sale and
      // holds nothing of it.
      await helper.unroute(`${backend.url}/**`);
      await helper.setViewportSize({ width: 1366, height: 768 });
      await helper.goto(`${site.url}/app`);
      await helper.locator(".app-frame").waitFor({ timeout: within(30_000) });
      await openBackup(helper);
      const refused = helper.getByTestId("backup-refused");
      await refused.waitFor({ timeout: within(60_000) });
      expect(await refused.getByRole("listitem").allTextContents()).toEqual(["1 saleNeeds a right the owner has not given you."]);
      await helper.locator('.desk-top [aria-label="1 record could not be backed up"]').waitFor({ timeout: within(30_000) });
      await neverDone(helper);
      expect(await backend.sql("SELECT id FROM sales WHERE business_id = $1 AND id = $2", [businessId, saleId])).toEqual([]);
      expect(await shopStoreIds(helper, "sales")).toEqual([saleId]);
      await wholePageShot(helper, "backup-refused-desk.png");

      // Every start sends it again, and it stays refused while the right stays off.
      await helper.setViewportSize({ width: 390, height: 844 });
      await helper.goto(`${site.url}/app`);
      await helper.locator(".app-frame").waitFor({ timeout: within(30_000) });
      await helper.locator('.phone-header [aria-label="1 record could not be backed up"]').waitFor({ timeout: within(30_000) });
      await openBackup(helper);
      await refused.waitFor({ timeout: within(30_000) });
      await neverDone(helper);
      await wholePageShot(helper, "backup-refused-phone.png");

      // The helper makes an account on the same screen: the backup's state says the same.
      await helper.getByLabel("Email").fill(`juma-${crypto.randomUUID().slice(0, 8)}@example.co.ke`);
      await helper.getByLabel("Password", { exact: true }).fill(PASSWORD);
      await helper.locator("form.account-form button[type=submit]").click();
      const state = helper.getByTestId("backup-state");
      await expect.poll(() => state.textContent(), { timeout: within(60_000) }).toBe("1 record could not be backed up");
      expect(await refused.getByRole("listitem").allTextContents()).toEqual(["1 saleNeeds a right the owner has not given you."]);
      await helper.getByRole("button", { name: "Back up now" }).click({ timeout: within(30_000) });
      await expect.poll(() => state.textContent(), { timeout: within(60_000) }).toBe("1 record could not be backed up");
      await helper.locator('.phone-header [aria-label="1 record could not be backed up"]').waitFor();
      await neverDone(helper);
      await wholePageShot(helper, "backup-refused-account-phone.png");
      await helper.setViewportSize({ width: 1366, height: 768 });
      await expect.poll(() => state.textContent(), { timeout: within(30_000) }).toBe("1 record could not be backed up");
      await neverDone(helper);
      await wholePageShot(helper, "backup-refused-account-desk.png");

      // The owner gives the right back: the next backup sends the sale, and only now is
      // everything backed up.
      await credit(true);
      await helper.getByRole("button", { name: "Back up now" }).click({ timeout: within(30_000) });
      await expect.poll(() => state.textContent(), { timeout: within(60_000) }).toBe(DONE);
      expect(await refused.count()).toBe(0);
      expect((await backend.sql("SELECT id FROM sales WHERE business_id = $1 AND id = $2", [businessId, saleId])).length).toBe(1);
      await helper.locator(`.desk-top [aria-label="${DONE}"]`).waitFor({ timeout: within(30_000) });
      await wholePageShot(helper, "backup-refused-sent-desk.png");
    } catch (e) {
      await helper.screenshot({ path: artifactPath("backup-refused-failed.png") });
      throw e;
    }
  }, within(300_000));
});
