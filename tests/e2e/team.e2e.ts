// Helpers against the local backend in Chromium: the owner invites a helper from the Helpers
// screen, the helper joins on a second profile, the owner turns selling on credit off and the
// helper's sale screen offers only "Paid in full" after the next sync.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { testClient } from "../../backend/testing/client";
import { builtAgainstBackend, helperJoins, ownerSetsUp, shopMeta, type BackendSite } from "./lib/backend-shop";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { wedgeScan } from "./sale-shop";
import { within } from "../../scripts/lib/patience";

const PASSWORD = "duka-la-mama-1";
let site: BackendSite;
let backend: BackendSite["backend"];

beforeAll(async () => {
  site = await builtAgainstBackend("team");
  backend = site.backend;
}, within(180_000));

afterAll(() => site?.close());

const email = `team-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;

describe("helpers and their rights", () => {
  it("owner invites, helper joins, credit taken away reaches the helper's sale screen", async () => {
    const { page: owner } = await site.profile();
    const businessId = await ownerSetsUp(site, owner, { name: "Duka la Timu", person: "Mama Amina", email, password: PASSWORD });

    // A product to sell, stored by the owner's account.
    const client = testClient(backend.url, backend.anonKey);
    expect((await client.auth.signInWithPassword({ email, password: PASSWORD })).error).toBeNull();
    const now = Date.now();
    const product = { id: crypto.randomUUID(), business_id: businessId, created_at: now, updated_at: now, deleted_at: null, name: "Soda", barcode: "6001001", base_unit: "pc", sell_price: 60, cost_price: 30, low_stock_level: 0, track_stock: false, units: [], level_prices: {}, track_expiry: false, track_serial: false, warranty_months: 0, category: "" };
    expect((await client.from("products").upsert([product])).error).toBeNull();

    const { page: helper } = await site.profile();
    // Joining under the owner's name is refused in the app's own words: cash-ups follow names.
    await owner.goto(`${site.url}/more/team`);
    await owner.getByRole("button", { name: "Alika msaidizi" }).click();
    const first = (await owner.getByTestId("invite-code").textContent({ timeout: within(30_000) }))!.trim();
    for (const [width, height] of [[390, 844], [1366, 768]]) {
      await helper.setViewportSize({ width, height });
      await helper.goto(`${site.url}/app`);
      await helper.getByRole("button", { name: "Anzisha duka" }).click();
      await helper.getByRole("button", { name: /Ninafanya kazi dukani/ }).click();
      await helper.getByRole("button", { name: /Jiunge kwa msimbo wa mwaliko/ }).click();
      await helper.getByLabel("Msimbo wa mwaliko").fill(first);
      await helper.getByLabel("Jina lako").fill(" mama AMINA ");
      await helper.getByRole("button", { name: "Jiunge na duka" }).click();
      await helper.getByText("Mtu mwingine dukani tayari anatumia jina hilo.", { exact: false }).waitFor({ timeout: within(30_000) });
      await wholePageShot(helper, `team-join-name-taken-${width}.png`);
    }
    await helper.goto(`${site.url}/app`);
    await helper.getByRole("button", { name: "Anzisha duka" }).click();
    const code = await helperJoins(site, owner, helper, "Juma");
    expect(code).toMatch(/^\S{6,}$/);
    expect(await owner.getByRole("link", { name: "Tuma kwa WhatsApp" }).getAttribute("href")).toContain(encodeURIComponent(code));
    expect(await shopMeta(helper, "role")).toBe("helper");

    // The owner's row names the owner, not the account's e-mail.
    // The helper, who joined with the code and no login of its own, reads how its backup stands.
    for (const [width, height] of [[390, 844], [1366, 768]]) {
      await owner.setViewportSize({ width, height });
      await owner.reload();
      await owner.locator(".team-list .team-row", { hasText: "Mama Amina" }).waitFor({ timeout: within(30_000) });
      expect(await owner.locator(".team-list").textContent()).not.toContain(email);
      await wholePageShot(owner, `team-owner-list-${width}.png`);
      await helper.setViewportSize({ width, height });
      await helper.goto(`${site.url}/more`);
      const backupRow = helper.getByRole("link", { name: /Nakala na usawazishaji/ });
      await backupRow.waitFor({ timeout: within(30_000) });
      await expect.poll(() => backupRow.textContent(), { timeout: within(30_000) }).toMatch(/Kila kitu kimehifadhiwa|yanasubiri kutumwa|linasubiri kutumwa/);
      await wholePageShot(helper, `team-helper-more-${width}.png`);
    }

    // The sale screen's payment choices, once the scanned product is in the cart. A start syncs
    // a second after the page is up and the screen follows what the sync brings, so each load
    // is watched for a while rather than loaded again at once (a reload ends a running sync).
    const radiosUntil = async (ready: (texts: string[]) => boolean, ms = 90_000): Promise<string[]> => {
      const end = Date.now() + within(ms);
      let texts: string[] = [];
      while (Date.now() < end) {
        await helper.goto(`${site.url}/sales/new`);
        await helper.locator(".sale-screen, main").first().waitFor({ timeout: within(30_000) });
        await helper.waitForTimeout(500);
        await wedgeScan(helper, "6001001");
        await helper.getByRole("radio").first().waitFor({ timeout: within(30_000) });
        const until = Date.now() + within(10_000);
        while (Date.now() < until) {
          texts = await helper.getByRole("radio").allTextContents();
          if (ready(texts)) return texts;
          await helper.waitForTimeout(250);
        }
      }
      return texts;
    };
    const onCredit = (texts: string[]) => texts.filter((r) => r === "Amelipa sehemu" || r === "Kwa deni");
    try {
      expect(await radiosUntil((texts) => texts.includes("Amelipa sehemu"))).toContain("Amelipa sehemu");

      // The owner turns credit off for Juma.
      await owner.reload();
      await owner.getByRole("button", { name: /Juma/ }).click({ timeout: within(30_000) });
      await owner.getByRole("switch", { name: /Kuuza kwa mkopo/ }).click();
      await owner.getByRole("button", { name: "Hifadhi", exact: true }).click();
      await expect
        .poll(async () => JSON.stringify((await backend.sql<{ s: unknown }>("SELECT settings->'helpers' AS s FROM businesses WHERE id = $1", [businessId]))[0]?.s), { timeout: within(60_000) })
        .toMatch(/"credit":\s*false/);

      expect(onCredit(await radiosUntil((texts) => onCredit(texts).length === 0))).toEqual([]);
      expect(await helper.getByRole("radio", { name: "Amelipa yote" }).count()).toBe(1);

      // The helper's phone opens without a network after its access token ran out: the session
      // cannot be read, and the rights kept with the helper's role still apply.
      expect(await shopMeta(helper, "user_id")).toMatch(/^[0-9a-f-]{36}$/);
      await helper.evaluate(() => {
        const session = JSON.parse(localStorage.getItem("pembrix.auth")!);
        localStorage.setItem("pembrix.auth", JSON.stringify({ ...session, expires_at: Math.floor(Date.now() / 1000) - 60 }));
      });
      await helper.route(`${backend.url}/**`, (route) => route.abort("internetdisconnected"));
      await helper.goto(`${site.url}/more/team`);
      const answer = (right: string) => helper.locator(".team-row", { hasText: right }).locator("strong");
      await answer("Kurekodi matumizi").filter({ hasText: "Ndiyo" }).waitFor({ timeout: within(30_000) });
      expect(await helper.locator(".team-row strong").allTextContents()).toEqual(["Hapana", "Hapana", "Ndiyo", "Hapana"]);
      await wholePageShot(helper, "team-helper-offline-rights.png");
    } catch (e) {
      await owner.screenshot({ path: artifactPath("team-owner-failed.png") });
      await helper.screenshot({ path: artifactPath("team-helper-failed.png") });
      throw e;
    }
  }, within(300_000));
});
