// The blog: readers see published posts only; Support may read the console's blog, only a
// Super Admin may change it; owners and anonymous callers get nothing of the console.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string; email: string };
let owner: Who;
let support: Who;
let superAdmin: Who;

async function makeAdmin(who: Who, role: "super_admin" | "support"): Promise<void> {
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, $3) ON CONFLICT (user_id) DO UPDATE SET role = $3", [who.userId, who.email, role]);
}

async function seedPost(slug: string, status: string, extra: { language?: string; published?: string } = {}): Promise<string> {
  const rows = await sql<{ id: string }>(
    `INSERT INTO app_private.blog_posts (slug, title, excerpt, language, body_html, status, published_at, author, keywords, faq)
     VALUES ($1, $2, 'Short', $3, '<p>Body</p>', $4, $5, 'Tellimoro', '{deni,stock}', '[{"q":"Q?","a":"A."}]') RETURNING id`,
    [slug, `Post ${slug}`, extra.language ?? "en", status, extra.published ?? (status === "published" ? new Date().toISOString() : null)],
  );
  return rows[0].id;
}

const tag = () => Math.random().toString(36).slice(2, 8);

beforeAll(async () => {
  owner = await signedIn("blog-owner");
  support = await signedIn("blog-support");
  superAdmin = await signedIn("blog-super");
  await makeAdmin(support, "support");
  await makeAdmin(superAdmin, "super_admin");
});

describe("public blog", () => {
  it("lists and opens published posts only, by language", async () => {
    const t = tag();
    await seedPost(`pub-en-${t}`, "published");
    await seedPost(`pub-sw-${t}`, "published", { language: "sw" });
    await seedPost(`review-${t}`, "review");
    await seedPost(`down-${t}`, "unpublished", { published: new Date().toISOString() });
    const anon = anonClient();
    const slugs = async (language: string) =>
      ((await anon.rpc("blog_list_posts", { p_language: language })).data.posts as { slug: string }[]).map((p) => p.slug).filter((s) => s.endsWith(t));
    expect((await slugs("all")).sort()).toEqual([`pub-en-${t}`, `pub-sw-${t}`]);
    expect(await slugs("sw")).toEqual([`pub-sw-${t}`]);
    // An unknown language reads as all of them.
    expect((await slugs("fr")).sort()).toEqual([`pub-en-${t}`, `pub-sw-${t}`]);
    const list = (await anon.rpc("blog_list_posts", { p_language: "en" })).data.posts as Record<string, unknown>[];
    expect(list.find((p) => p.slug === `pub-en-${t}`)).not.toHaveProperty("body_html");

    const open = await anon.rpc("blog_get_post", { p_slug: `pub-en-${t}` });
    expect(open.data.post).toMatchObject({ slug: `pub-en-${t}`, body_html: "<p>Body</p>", keywords: ["deni", "stock"], faq: [{ q: "Q?", a: "A." }] });
    for (const hidden of [`review-${t}`, `down-${t}`, "no-such-post"]) {
      expect((await anon.rpc("blog_get_post", { p_slug: hidden })).data).toEqual({ post: null, related: [] });
    }
  });

  it("keeps the blog's tables closed to readers", async () => {
    const r = await anonClient().schema("app_private" as "public").from("blog_posts").select("*");
    expect(r.data ?? []).toEqual([]);
  });
});

describe("console blog", () => {
  it("answers not_admin to an owner and an anonymous caller, and role_not_allowed to Support for changes", async () => {
    const id = await seedPost(`hostile-${tag()}`, "review");
    const reads: [string, Record<string, unknown>][] = [
      ["admin_blog_overview", { p_days: 30 }],
      ["admin_blog_last_runs", {}],
      ["admin_blog_posts", { p_status: null, p_limit: 300 }],
      ["admin_blog_post", { p_id: id }],
      ["admin_blog_topics", { p_status: null }],
    ];
    const changes: [string, Record<string, unknown>][] = [
      ["admin_blog_post_action", { p_id: id, p_action: "publish_now" }],
      ["admin_blog_post_action", { p_id: id, p_action: "delete" }],
      ["admin_blog_save_post", { p_id: id, p: { title: "Taken", seo_title: "", meta_description: "", excerpt: "", body_html: "<p>x</p>" } }],
      ["admin_blog_save_topic", { p_id: null, p: { title: "A hostile topic", primary_keyword: "kw" } }],
      ["admin_blog_delete_topic", { p_id: id }],
      ["admin_blog_save_settings", { p: { generation_enabled: true, model: "claude-x" } }],
      ["admin_blog_generate_now", { p_count: 1 }],
    ];
    for (const [fn, args] of [...reads, ...changes]) {
      expect((await owner.client.rpc(fn, args)).error?.message, fn).toBe("not_admin");
      expect((await anonClient().rpc(fn, args)).error, fn).not.toBeNull();
    }
    for (const [fn, args] of reads) expect((await support.client.rpc(fn, args)).error, fn).toBeNull();
    for (const [fn, args] of changes) expect((await support.client.rpc(fn, args)).error?.message, fn).toBe("role_not_allowed");
    const [row] = await sql<{ status: string; title: string }>("SELECT status, title FROM app_private.blog_posts WHERE id = $1", [id]);
    expect(row).toEqual({ status: "review", title: expect.stringMatching(/^Post hostile-/) });
  });

  it("moves a post through its states and refuses a move its state does not allow", async () => {
    const slug = `flow-${tag()}`;
    const id = await seedPost(slug, "review");
    const act = (action: string) => superAdmin.client.rpc("admin_blog_post_action", { p_id: id, p_action: action });
    const status = async () => ((await superAdmin.client.rpc("admin_blog_post", { p_id: id })).data as { status: string; scheduled_for: string | null });

    expect((await act("unpublish")).error?.message).toBe("bad_post_state");
    expect((await act("approve")).error).toBeNull();
    expect(await status()).toMatchObject({ status: "scheduled", scheduled_for: expect.any(String) });
    expect((await act("to_review")).error).toBeNull();
    expect(await status()).toMatchObject({ status: "review", scheduled_for: null });
    expect((await act("publish_now")).error).toBeNull();
    expect((await anonClient().rpc("blog_get_post", { p_slug: slug })).data.post.slug).toBe(slug);
    expect((await act("unpublish")).error).toBeNull();
    expect((await anonClient().rpc("blog_get_post", { p_slug: slug })).data.post).toBeNull();
    expect((await act("republish")).error).toBeNull();
    expect((await status()).status).toBe("published");

    const saved = await superAdmin.client.rpc("admin_blog_save_post", {
      p_id: id,
      p: { title: " New title ", seo_title: "S", meta_description: "M", excerpt: "E", body_html: "<p>one two three</p>" },
    });
    expect(saved.error).toBeNull();
    expect((await anonClient().rpc("blog_get_post", { p_slug: slug })).data.post).toMatchObject({ title: "New title", word_count: 3, reading_time_min: 1 });
    const blank = await superAdmin.client.rpc("admin_blog_save_post", { p_id: id, p: { title: " ", body_html: "<p>x</p>" } });
    expect(blank.error?.message).toBe("post_fields_required");

    expect((await act("delete")).error).toBeNull();
    expect((await act("delete")).error?.message).toBe("post_not_found");
    const audit = await sql("SELECT action FROM public.admin_audit_log WHERE target = $1 ORDER BY id", [id]);
    expect(audit.map((a) => a.action)).toContain("blog_post_publish_now");
  });

  it("checks topics and settings, and says the writer has no key here", async () => {
    const save = (p: Record<string, unknown>, id: string | null = null) => superAdmin.client.rpc("admin_blog_save_topic", { p_id: id, p });
    expect((await save({ title: "Four", primary_keyword: "kw" })).error?.message).toBe("bad_topic");
    expect((await save({ title: "Ten chars!", primary_keyword: "k" })).error?.message).toBe("bad_topic");
    expect((await save({ title: "Ten chars!", primary_keyword: "kw", priority: 101 })).error?.message).toBe("bad_topic");
    const added = await save({ title: "  Ten chars! ", primary_keyword: "kw", secondary_keywords: [" a ", "", "b"], auto_publish: false });
    expect(added.error).toBeNull();
    const id = added.data as string;
    const topic = ((await support.client.rpc("admin_blog_topics", { p_status: null })).data as Record<string, unknown>[]).find((t) => t.id === id);
    expect(topic).toMatchObject({ title: "Ten chars!", secondary_keywords: ["a", "b"], status: "queued", priority: 50, target_word_count: 1200, auto_publish: false });
    expect((await save({ status: "paused" }, id)).error).toBeNull();
    expect((await save({ status: "done" }, id)).error?.message).toBe("bad_status");

    expect((await superAdmin.client.rpc("admin_blog_save_settings", { p: { model: "gpt 4" } })).error?.message).toBe("bad_model");
    expect((await superAdmin.client.rpc("admin_blog_save_settings", { p: { model: "claude-sonnet-4-5", interval_hours: 2 } })).error?.message).toBe("bad_blog_setting");
    expect((await superAdmin.client.rpc("admin_blog_save_settings", { p: { model: "claude-sonnet-4-5", interval_hours: 48, generation_enabled: true } })).error).toBeNull();
    const overview = (await support.client.rpc("admin_blog_overview", { p_days: 30 })).data as { settings: Record<string, unknown> };
    expect(overview.settings).toMatchObject({ interval_hours: 48, generation_enabled: true });

    await sql("UPDATE app_private.blog_topics SET status = 'done' WHERE status = 'queued'");
    expect((await superAdmin.client.rpc("admin_blog_generate_now", { p_count: 1 })).error?.message).toBe("queue_empty");
    expect((await save({ status: "queued" }, id)).error).toBeNull();
    expect((await superAdmin.client.rpc("admin_blog_generate_now", { p_count: 1 })).error).toBeNull();
    const runs = (await support.client.rpc("admin_blog_last_runs")).data as { body: string }[];
    expect(runs[0].body).toContain("ANTHROPIC_API_KEY");
    expect((await superAdmin.client.rpc("admin_blog_delete_topic", { p_id: id })).error).toBeNull();
  });
});
