// The blog in Chromium against the local backend: a Super Admin publishes a post from the
// console's Auto blog page, and the post shows on the blog with its body sanitised; the index,
// an English and a Kiswahili article and the missing-article page each carry their own head.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { previewBuiltInterface, serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { signInToConsole } from "./lib/console";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let www = "";

// What an editor or a misled writer could put in a body: none of it may run on the blog.
const HOSTILE_BODY = [
  "<h2>Why a deni book</h2><p>Keep a <strong>deni</strong> book every day.</p>",
  "<script>window.__ran = 'script'</script>",
  '<img src="x" onerror="window.__ran = \'img\'">',
  '<p onclick="window.__ran = \'click\'">Write every debt down.</p>',
  '<a href="javascript:window.__ran = \'link\'">a bad link</a> <a href="https://example.com/deni" onmouseover="window.__ran = \'hover\'">a good link</a>',
].join("");

async function seedPost(slug: string, values: { title: string; language: string; status: string; body?: string; published?: string; updated?: string; cluster?: string }) {
  await backend.sql(
    `INSERT INTO app_private.blog_posts (slug, title, seo_title, meta_description, excerpt, language, primary_keyword, keywords, cluster_id,
       author, body_html, faq, word_count, reading_time_min, status, published_at, updated_at)
     VALUES ($1, $2, $2 || ' | Tellimoro', 'How shops keep debts in order.', 'Debts in order', $3, 'deni book', '{deni,madeni}', $4,
       'Tellimoro', $5, '[{"q":"Is it free?","a":"Yes."}]', 900, 5, $6, $7, coalesce($8::timestamptz, now()))`,
    [slug, values.title, values.language, values.cluster ?? null, values.body ?? "<p>Body</p>", values.status, values.published ?? null, values.updated ?? values.published ?? null],
  );
}

beforeAll(async () => {
  www = tempDir("blog-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  // The backend answers a post's page in this site's shell (the hosting rules send posts there).
  backend = await startBackend({ corsOrigins: [site.url], functionEnv: { SITE_URL: site.url } });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);

  const [{ id: cluster }] = await backend.sql<{ id: string }>("INSERT INTO app_private.blog_clusters (title) VALUES ('Debts') RETURNING id");
  for (const width of [390, 1366]) await seedPost(`deni-book-${width}`, { title: `Keep a deni book (${width})`, language: "en", status: "review", body: HOSTILE_BODY, cluster });
  await seedPost("madeni-dukani", {
    title: "Jinsi ya kufuatilia madeni dukani",
    language: "sw",
    status: "published",
    body: "<p>Andika kila deni.</p>",
    published: "2026-03-04T08:00:00Z",
    updated: "2026-03-06T08:00:00Z",
  });
}, within(180_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function profile(width: number, height: number): Promise<Page> {
  const { context, userDataDir } = await launchChromium({ viewport: { width, height } });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  return context.newPage();
}

async function head(page: Page) {
  return page.evaluate(() => {
    const attr = (sel: string, name = "content") => document.head.querySelector(sel)?.getAttribute(name) ?? null;
    const ld = [...document.querySelectorAll('script[type="application/ld+json"]')].map((s) => JSON.parse(s.textContent ?? "null") as { "@type": string });
    return {
      title: document.title,
      lang: document.documentElement.lang,
      description: attr('meta[name="description"]'),
      robots: attr('meta[name="robots"]'),
      canonical: attr('link[rel="canonical"]', "href"),
      ogType: attr('meta[property="og:type"]'),
      ogTitle: attr('meta[property="og:title"]'),
      published: attr('meta[property="article:published_time"]'),
      ld: ld.map((x) => x["@type"]),
    };
  });
}

/** The entries of a served page's head that a link preview reads, from its text alone. */
function sharedHead(html: string) {
  const entry = (pattern: RegExp) => [...html.matchAll(pattern)].map((m) => m[1]);
  return {
    title: entry(/<title[^>]*>([^<]*)<\/title>/g),
    description: entry(/<meta name="description" content="([^"]*)"/g),
    robots: entry(/<meta name="robots" content="([^"]*)"/g),
    ogTitle: entry(/<meta property="og:title" content="([^"]*)"/g),
    ogDescription: entry(/<meta property="og:description" content="([^"]*)"/g),
    ogImage: entry(/<meta property="og:image" content="([^"]*)"/g),
    canonical: entry(/<link rel="canonical" href="([^"]*)"/g),
  };
}

describe("a shared post's link", () => {
  // What WhatsApp and Facebook fetch for a preview: the page as served, without running its code.
  it("carries the post's own title, description, picture and canonical, from the site and from vite preview, and its code adds none twice", async () => {
    const own = {
      title: ["Jinsi ya kufuatilia madeni dukani | Tellimoro"],
      description: ["How shops keep debts in order."],
      robots: ["index, follow, max-image-preview:large, max-snippet:-1"],
      ogTitle: ["Jinsi ya kufuatilia madeni dukani | Tellimoro"],
      ogDescription: ["How shops keep debts in order."],
      ogImage: [expect.stringMatching(/^https?:\/\/[^/]+\/og\/tellimoro\.png$/)],
      canonical: [expect.stringMatching(/^https?:\/\/[^/]+\/blog\/madeni-dukani$/)],
    };
    const served = await fetch(`${site.url}/blog/madeni-dukani`, { headers: { "user-agent": "WhatsApp/2.24" } });
    expect(served.status).toBe(200);
    expect(sharedHead(await served.text())).toEqual(own);
    const missing = await fetch(`${site.url}/blog/taken-down-or-never-here`);
    expect(missing.status).toBe(404);
    expect(sharedHead(await missing.text()).robots).toEqual(["noindex, nofollow"]);

    const preview = await previewBuiltInterface(www);
    cleanups.push(() => preview.close());
    expect(sharedHead(await (await fetch(`${preview.url}/blog/madeni-dukani`)).text())).toEqual(own);

    // A browser that runs no script reads the same head; one that does draws the post and keeps one of each entry.
    const { context } = await launchChromium({ viewport: { width: 390, height: 844 } });
    cleanups.push(() => context.close());
    const scriptless = await context.browser()!.newContext({ javaScriptEnabled: false, viewport: { width: 390, height: 844 } });
    cleanups.push(() => scriptless.close());
    const plain = await scriptless.newPage();
    await plain.goto(`${site.url}/blog/madeni-dukani`);
    expect(await head(plain)).toMatchObject({ title: own.title[0], lang: "sw", description: own.description[0], ogType: "article", ogTitle: own.ogTitle[0], canonical: own.canonical[0] });
    const page = await context.newPage();
    const errors: string[] = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`${site.url}/blog/madeni-dukani`);
    await page.getByRole("heading", { name: "Jinsi ya kufuatilia madeni dukani", level: 1 }).waitFor();
    expect(await head(page)).toMatchObject({ title: own.title[0], lang: "sw", ogTitle: own.ogTitle[0], canonical: own.canonical[0], ld: ["Organization", "BreadcrumbList", "BlogPosting", "FAQPage"] });
    const counts = await page.evaluate(() =>
      ['meta[name="description"]', 'meta[name="robots"]', 'meta[property="og:title"]', 'meta[property="og:url"]', 'link[rel="canonical"]', "title"].map((sel) => document.head.querySelectorAll(sel).length),
    );
    expect(counts).toEqual([1, 1, 1, 1, 1, 1]);
    await page.screenshot({ path: artifactPath("blog-article-served-390.png"), fullPage: true });
    expect(errors).toEqual([]);
  });
});

describe("blog", () => {
  it("a post published in the console shows on the blog with its sanitised body", async () => {
    const email = `blog-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const { data } = await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'super_admin')", [data.user!.id, email]);
    const errors: string[] = [];

    for (const [width, height] of [[390, 844], [1366, 768]]) {
      const page = await profile(width, height);
      page.on("pageerror", (e) => errors.push(e.message));
      page.on("dialog", (d) => void d.dismiss());
      const title = `Keep a deni book (${width})`;

      // The console: sign in, Auto blog from the navigation, publish the post waiting for review.
      await signInToConsole(page, site.url, email);
      if (width < 1024) await page.getByRole("button", { name: "Open menu" }).click();
      await page.getByRole("link", { name: "Auto blog" }).click();
      await page.getByRole("heading", { name: "Auto blog" }).waitFor();
      expect(await page.title()).toBe("Auto blog · Tellimoro Admin");
      const stat = page.locator(".admin-stat", { has: page.locator(".tile-label", { hasText: /^Waiting for review$/ }) });
      await expect.poll(() => stat.locator(".tile-value").textContent(), { timeout: within(15_000) }).toBe(width === 390 ? "2" : "1");
      await page.screenshot({ path: artifactPath(`blog-console-overview-${width}.png`), fullPage: true });

      if (width === 1366) {
        // Settings save only once a value differs; a topic needs a title of 5 characters.
        const saveSettings = page.getByRole("button", { name: "Save settings" });
        expect(await saveSettings.isDisabled()).toBe(true);
        await page.getByLabel("Hours between posts").fill("12");
        await saveSettings.click();
        await page.getByText("Settings saved").waitFor();
        await expect.poll(() => saveSettings.isDisabled(), { timeout: within(15_000) }).toBe(true);
        expect(await page.getByLabel("Hours between posts").inputValue()).toBe("12");

        await page.getByRole("button", { name: "Topic queue" }).click();
        await page.getByText("No topics here.").waitFor();
        await page.getByRole("button", { name: "Add topic" }).click();
        const topic = page.getByRole("dialog");
        await topic.getByLabel("Working title").fill("Four");
        await topic.getByLabel("Keyword to rank for").fill("kw");
        await topic.getByLabel("Related keywords").fill("deni, , madeni ");
        await topic.getByLabel("Topic group").selectOption({ label: "Debts" });
        expect(await topic.getByRole("button", { name: "Save" }).isDisabled()).toBe(true);
        await topic.getByLabel("Working title").fill("Ten chars!");
        await page.screenshot({ path: artifactPath("blog-console-topic-1366.png") });
        await topic.getByRole("button", { name: "Save" }).click();
        await page.getByText("Topic added to the queue").waitFor();
        const line = page.locator(".admin-card", { hasText: "Ten chars!" });
        await expect.poll(() => line.textContent(), { timeout: within(15_000) }).toContain("“kw” · priority 50 · English · Debts");
        await page.getByRole("button", { name: "Overview and settings" }).click();
      }

      await page.getByRole("button", { name: "Posts", exact: true }).click();
      const row = page.locator(".blog-post", { hasText: title });
      await row.waitFor();
      expect(await row.textContent()).toContain("“deni book” · English · Debts · 900 words");
      await row.getByRole("button", { name: "Read" }).click();
      const reading = page.getByRole("dialog");
      await reading.getByText("Keep a deni book every day.").waitFor();
      expect(await reading.locator("script, img, [onclick], [onmouseover]").count()).toBe(0);
      await page.screenshot({ path: artifactPath(`blog-console-read-${width}.png`) });
      await reading.getByRole("button", { name: "Close" }).click();

      await row.getByRole("button", { name: "Publish now" }).click();
      const confirm = page.getByRole("dialog");
      await confirm.getByText("It goes on the blog straight away instead of waiting for its place on the calendar.").waitFor();
      await confirm.getByRole("button", { name: "Publish" }).click();
      await page.getByText("Post published").waitFor();
      await expect.poll(() => row.locator(".pill").textContent(), { timeout: within(15_000) }).toBe("Published");
      await page.screenshot({ path: artifactPath(`blog-console-posts-${width}.png`), fullPage: true });

      // The blog, reached from the landing page's footer.
      await page.goto(`${site.url}/`);
      await page.locator("footer").getByRole("link", { name: "Blog", exact: true }).click();
      await page.getByRole("heading", { name: "Blog", exact: true }).waitFor();
      const card = page.locator(".site-card", { hasText: title });
      await card.waitFor();
      expect(await card.textContent()).toMatch(/^Debts · \d{1,2} \w+ 2026 · 5 min/);
      expect(await head(page)).toMatchObject({
        title: "Tellimoro blog: records, deni, stock and eTIMS for Kenyan businesses",
        description: "Practical answers for running a small business in Kenya.",
        canonical: expect.stringMatching(/\/blog$/),
        ld: ["Organization", "BreadcrumbList", "Blog"],
      });
      await page.screenshot({ path: artifactPath(`blog-index-${width}.png`), fullPage: true });

      await card.click();
      await page.getByRole("heading", { name: title, level: 1 }).waitFor();
      const body = page.locator(".blog-body");
      expect(await body.getByRole("heading", { name: "Why a deni book" }).count()).toBe(1);
      expect(await body.innerText()).toContain("Write every debt down.");
      expect(await body.locator("script, img, [onclick], [onmouseover], [onerror]").count()).toBe(0);
      expect(await body.getByText("a bad link").getAttribute("href")).toBeNull();
      expect(await body.getByRole("link", { name: "a good link" }).getAttribute("href")).toBe("https://example.com/deni");
      await body.getByText("Write every debt down.").click();
      await body.getByRole("link", { name: "a good link" }).hover();
      expect(await page.evaluate(() => (window as { __ran?: string }).__ran ?? null)).toBeNull();
      expect(await page.locator(".site-article .site-small").first().textContent()).toMatch(/^Tellimoro · \d{1,2} \w+ 2026 · 5 min read$/);
      await page.getByRole("heading", { name: "Questions people ask" }).waitFor();
      // The second post finds the first one, published earlier in its group.
      if (width === 1366) expect(await page.locator(".site-read-next .site-card").textContent()).toContain("Keep a deni book (390)");
      expect(await head(page)).toMatchObject({
        title: `${title} | Tellimoro`,
        lang: "en",
        description: "How shops keep debts in order.",
        canonical: expect.stringMatching(new RegExp(`/blog/deni-book-${width}$`)),
        ogType: "article",
        published: expect.stringMatching(/^2026-/),
        ld: ["Organization", "BreadcrumbList", "BlogPosting", "FAQPage"],
      });
      await page.screenshot({ path: artifactPath(`blog-article-${width}.png`), fullPage: true });
    }

    // Kiswahili: the index's pills, the article's own words and language, the later update.
    const page = await profile(390, 844);
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`${site.url}/blog?lang=fr`);
    await page.locator(".site-card").first().waitFor();
    expect(await page.getByRole("link", { name: "All", exact: true }).getAttribute("aria-current")).toBe("page");
    expect(await page.locator(".site-card").count()).toBe(3);
    await page.getByRole("group", { name: "Language" }).getByRole("link", { name: "Kiswahili" }).click();
    await page.waitForURL(/lang=sw/);
    // The list is drawn for the new language once its pill is the current one.
    await expect.poll(() => page.getByRole("group", { name: "Language" }).getByRole("link", { name: "Kiswahili" }).getAttribute("aria-current")).toBe("page");
    await expect.poll(() => page.locator(".site-card").count()).toBe(1);
    await page.locator(".site-card").click();
    await page.getByRole("heading", { name: "Jinsi ya kufuatilia madeni dukani", level: 1 }).waitFor();
    expect(await page.locator(".site-article .site-small").first().textContent()).toBe("Tellimoro · 4 Machi 2026 · Imesasishwa 6 Machi 2026 · 5 dakika kusoma");
    await page.getByRole("heading", { name: "Maswali yanayoulizwa" }).waitFor();
    // No other Kiswahili post to offer.
    expect(await page.getByRole("heading", { name: "Makala zaidi" }).count()).toBe(0);
    expect(await page.locator(".site-crumbs").textContent()).toContain("Blogu");
    expect(await head(page)).toMatchObject({ lang: "sw", ogType: "article", title: "Jinsi ya kufuatilia madeni dukani | Tellimoro" });
    await page.screenshot({ path: artifactPath("blog-article-sw-390.png"), fullPage: true });

    await page.goto(`${site.url}/blog/taken-down-or-never-here`);
    await page.getByRole("heading", { name: "This article is not here" }).waitFor();
    await page.getByRole("link", { name: "See all articles" }).waitFor();
    expect(await head(page)).toMatchObject({ robots: "noindex, nofollow" });
    expect(errors).toEqual([]);
  }, within(420_000));
});
