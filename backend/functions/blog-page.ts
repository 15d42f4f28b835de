// A blog post's page for readers that run no script: link previews in WhatsApp and Facebook and
// the first look of search engines. The site's hosting rules send /blog/<slug> here as
// /functions/v1/blog-page/<slug>; the answer is the site's own shell (its site.html) with the
// post's title, description, picture and canonical written into the head, and the page's code
// then draws the post as on any visit. The head is the one the blog page itself shows
// (web/site/blog/post-head.ts).
//
// Anyone may ask, without a key, as anyone may open the blog: it reads published posts only,
// through the public function the blog pages read them with. `SITE_URL` is the site whose shell
// it answers with, and the address in the canonical and sharing entries; without it the
// function answers "not configured".
import { postPage } from "../../web/site/blog/post-head";
import type { BlogPostAnswer } from "../../web/site/blog/types";

type Env = Record<string, string>;

/** Answered without an API key: readers of the site send none. */
export const withoutKey = true;

const SHOP = "Tellimoro";

async function post(env: Env, slug: string): Promise<BlogPostAnswer["post"]> {
  const res = await fetch(`${env.SUPABASE_URL}/rest/v1/rpc/blog_get_post`, {
    method: "POST",
    headers: { apikey: env.SUPABASE_ANON_KEY, "content-type": "application/json" },
    body: JSON.stringify({ p_slug: slug }),
  });
  if (!res.ok) throw new Error(`blog_get_post answered ${res.status}`);
  return ((await res.json()) as BlogPostAnswer | null)?.post ?? null;
}

export default async function blogPage(request: Request, env: Env): Promise<Response> {
  if (request.method !== "GET" && request.method !== "HEAD") return new Response(null, { status: 405, headers: { allow: "GET, HEAD" } });
  const site = (env.SITE_URL ?? "").trim().replace(/\/+$/, "");
  if (!site) return Response.json({ status: "not_configured" }, { status: 503 });
  const rest = /\/blog-page\/([^/]+)\/?$/.exec(new URL(request.url).pathname)?.[1] ?? "";
  let slug = "";
  try {
    slug = decodeURIComponent(rest);
  } catch {
    // Not an address a post can have.
  }
  const [shell, found] = await Promise.all([
    fetch(`${site}/site.html`).then((r) => (r.ok ? r.text() : null)),
    slug ? post(env, slug) : Promise.resolve(null),
  ]);
  if (shell === null) return Response.json({ error: "no_site_shell" }, { status: 502 });
  const page = postPage(shell, slug, found, { name: SHOP, url: site, indexable: true });
  return new Response(request.method === "HEAD" ? null : page, {
    status: found ? 200 : 404,
    headers: { "content-type": "text/html; charset=utf-8", "cache-control": "no-cache" },
  });
}
