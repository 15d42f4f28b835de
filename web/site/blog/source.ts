// Where the blog pages get their posts. On the hosted site two server functions of the web
// site answer these questions; this program has no site server, so the same answers are read
// from the backend's two public blog functions, which are what those server functions wrap.
import { callAnonymousRpc } from "../../data/remote/anonymous";
import type { BlogList, BlogPostAnswer } from "./types";

export async function listPosts(language: "en" | "sw" | "all"): Promise<BlogList> {
  const answer = await callAnonymousRpc<BlogList | null>("blog_list_posts", { p_language: language });
  return { posts: answer?.posts ?? [], clusters: answer?.clusters ?? [] };
}

export async function getPost(slug: string): Promise<BlogPostAnswer> {
  const answer = await callAnonymousRpc<BlogPostAnswer | null>("blog_get_post", { p_slug: slug });
  return { post: answer?.post ?? null, related: answer?.related ?? [] };
}
