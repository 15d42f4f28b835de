// A blog post's page for readers that run no script (link previews, crawlers), from the backend
// that holds the posts: asked without a key, it answers the site's shell with a published post's
// own head, and for anything else the shell kept out of search engines; a title cannot break out
// of the head, and the other functions still want their key.
import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startBackend, type Backend } from "../testing/start";
import { env } from "./helpers";

const SHELL =
  '<!doctype html><html lang="en" data-shell><head><title>Tellimoro</title>\n<meta name="description" content="Customers, debts, sales and stock." />\n' +
  '<meta property="og:title" content="Tellimoro" />\n<meta name="twitter:card" content="summary" />\n</head><body><div id="root"></div><script type="module" src="/index.js"></script></body></html>';

let site: http.Server;
let siteUrl = "";
let backend: Backend;

beforeAll(async () => {
  site = http.createServer((req, res) => {
    if (req.url === "/site.html") res.writeHead(200, { "content-type": "text/html" }).end(SHELL);
    else res.writeHead(404).end();
  });
  await new Promise<void>((r) => site.listen(0, "127.0.0.1", r));
  siteUrl = `http://127.0.0.1:${(site.address() as AddressInfo).port}`;
  backend = await startBackend({ functionEnv: { SITE_URL: siteUrl } });
  const post = (slug: string, title: string, status: string, language = "en") =>
    backend.sql(
      `INSERT INTO app_private.blog_posts (slug, title, seo_title, meta_description, excerpt, language, body_html, status, published_at, updated_at)
       VALUES ($1, $2, $2 || ' | Tellimoro', 'How shops keep debts in order.', 'Debts', $3, '<p>Body</p>', $4, '2026-03-04T08:00:00Z', '2026-03-06T08:00:00Z')`,
      [slug, title, language, status],
    );
  await post("deni-book", "Keep a deni book", "published");
  await post("madeni", 'Madeni"><script>alert(1)</script>', "published", "sw");
  await post("waiting", "Waiting for review", "review");
  await post("taken-down", "Taken down", "unpublished");
}, 60_000);

afterAll(async () => {
  await backend?.stop();
  await new Promise((r) => site?.close(r));
});

const page = (slug: string, init?: RequestInit) => fetch(`${backend.url}/functions/v1/blog-page/${slug}`, init);

describe("a blog post's page", () => {
  it("answers a published post with its own head in the site's shell, without a key", async () => {
    const res = await page("deni-book");
    expect(res.status).toBe(200);
    expect(res.headers.get("content-type")).toBe("text/html; charset=utf-8");
    const html = await res.text();
    expect(html).toContain('<title data-root-content="Tellimoro">Keep a deni book | Tellimoro</title>');
    expect(html).toContain('<meta name="description" content="How shops keep debts in order."');
    expect(html).toContain('<meta property="og:title" content="Keep a deni book | Tellimoro"');
    expect(html).toContain(`<meta property="og:image" content="${siteUrl}/og/tellimoro.png" data-site-head />`);
    expect(html).toContain(`<link rel="canonical" href="${siteUrl}/blog/deni-book" data-site-head />`);
    expect(html).toContain('<meta property="article:published_time" content="2026-03-04T08:00:00.000000Z" data-site-head />');
    expect(html.slice(html.indexOf("<body>"))).toBe(SHELL.slice(SHELL.indexOf("<body>")));
    expect((await page("deni-book", { method: "HEAD" })).status).toBe(200);
  });

  it("writes a title as text: it cannot end the head's entries or add a script", async () => {
    const html = await (await page("madeni")).text();
    expect(html).toContain('<html lang="sw" data-shell>');
    expect(html).toContain('<title data-root-content="Tellimoro">Madeni"&gt;&lt;script&gt;alert(1)&lt;/script&gt; | Tellimoro</title>');
    expect(html).toContain('<meta property="og:title" content="Madeni&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt; | Tellimoro"');
    expect(html.match(/<script/g)).toHaveLength(1);
  });

  it.each(["waiting", "taken-down", "no-such-post", "%E0%A4%A", "a%2Fb"])("answers %s as no post, kept out of search engines", async (slug) => {
    const res = await page(slug);
    expect(res.status).toBe(404);
    const html = await res.text();
    expect(html).toContain('<meta name="robots" content="noindex, nofollow" data-site-head />');
    expect(html).not.toContain("Waiting for review");
    expect(html).not.toContain("Taken down");
  });

  it("refuses what is not a reading, and leaves the other functions behind their key", async () => {
    expect((await page("deni-book", { method: "POST", body: "{}" })).status).toBe(405);
    expect((await fetch(`${backend.url}/functions/v1/receipts`, { method: "POST", body: "{}" })).status).toBe(401);
    expect((await fetch(`${backend.url}/functions/v1/etims`, { method: "POST", body: "{}" })).status).toBe(401);
  });

  it("answers not configured on a backend that knows no site", async () => {
    const res = await fetch(`${env().url}/functions/v1/blog-page/deni-book`);
    expect(res.status).toBe(503);
    expect(await res.json()).toEqual({ status: "not_configured" });
  });
});
