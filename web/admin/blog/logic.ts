// The blog console's rules as plain functions: labels and tones, the lines under posts and
// topics, when a form may be saved, and what a topic form sends.
import type { AdminTone } from "../ui/blocks";
import { formatDate, languageName } from "../format";

export type BlogPostStatus = "review" | "scheduled" | "published" | "unpublished";
export type BlogTopicStatus = "queued" | "generating" | "done" | "failed" | "paused";

export const postStatus: Record<BlogPostStatus, { label: string; tone: AdminTone }> = {
  review: { label: "Waiting for review", tone: "warn" },
  scheduled: { label: "On the calendar", tone: "neutral" },
  published: { label: "Published", tone: "good" },
  unpublished: { label: "Taken down", tone: "bad" },
};

export const topicStatus: Record<BlogTopicStatus, string> = {
  queued: "Queued",
  generating: "Writing now",
  done: "Written",
  failed: "Failed",
  paused: "Paused",
};

export interface ConsolePost {
  id: string;
  title: string;
  language: string;
  primary_keyword: string;
  cluster: string;
  word_count: number;
  status: BlogPostStatus;
  created_at: string;
  scheduled_for: string | null;
  published_at: string | null;
  views_30d: number;
  ai_hits_30d: number;
  slug: string;
  seo_title?: string;
  meta_description?: string;
  excerpt?: string;
  body_html?: string;
  faq?: { q: string; a: string }[];
}

export interface BlogTopic {
  id: string | null;
  title: string;
  primary_keyword: string;
  secondary_keywords: string[];
  search_intent: "informational" | "commercial" | "transactional" | "navigational";
  funnel_stage: "top" | "middle" | "bottom";
  cluster_id: string | null;
  cluster?: string;
  language: "en" | "sw";
  brief: string;
  target_word_count: number;
  priority: number;
  auto_publish: boolean;
  status: BlogTopicStatus;
  last_error: string | null;
}

export interface BlogSettings {
  generation_enabled: boolean;
  auto_publish: boolean;
  interval_hours: number;
  max_waiting: number;
  default_author: string;
  model: string;
  brand_voice: string;
}

export const newTopic = (): BlogTopic => ({
  id: null,
  title: "",
  primary_keyword: "",
  secondary_keywords: [],
  search_intent: "informational",
  funnel_stage: "top",
  cluster_id: null,
  language: "en",
  brief: "",
  target_word_count: 1200,
  priority: 50,
  auto_publish: true,
  status: "queued",
  last_error: null,
});

export function postLine(p: Pick<ConsolePost, "primary_keyword" | "language" | "cluster" | "word_count">): string {
  return [`“${p.primary_keyword}”`, languageName(p.language), p.cluster || null, `${p.word_count} words`].filter(Boolean).join(" · ");
}

export function postFooter(p: Pick<ConsolePost, "status" | "published_at" | "scheduled_for" | "created_at" | "views_30d" | "ai_hits_30d">): string {
  if (p.status === "published" && p.published_at)
    return `Published ${formatDate(p.published_at)} · ${p.views_30d} views and ${p.ai_hits_30d} AI crawler visits in 30 days`;
  if (p.status === "scheduled" && p.scheduled_for) return `Goes out ${formatDate(p.scheduled_for)}`;
  return `Written ${formatDate(p.created_at)}`;
}

export function topicLine(t: Pick<BlogTopic, "primary_keyword" | "priority" | "language" | "cluster" | "auto_publish">): string {
  const parts = [`“${t.primary_keyword}”`, `priority ${t.priority}`, languageName(t.language)];
  if (t.cluster) parts.push(t.cluster);
  return parts.join(" · ") + (t.auto_publish ? "" : " · review first");
}

/** The topic form's text for related keywords, and back. */
export const keywordsText = (list: string[]) => list.join(", ");
export const keywordsOf = (text: string) =>
  text
    .split(",")
    .map((k) => k.trim())
    .filter(Boolean);

export function topicSavable(t: Pick<BlogTopic, "title" | "primary_keyword">): boolean {
  return t.title.trim().length >= 5 && t.primary_keyword.trim().length >= 2;
}

/** What a topic form sends: trimmed texts, the related keywords split at commas. */
export function topicPayload(t: BlogTopic, related: string): Record<string, unknown> {
  return {
    title: t.title.trim(),
    primary_keyword: t.primary_keyword.trim(),
    secondary_keywords: keywordsOf(related),
    search_intent: t.search_intent,
    funnel_stage: t.funnel_stage,
    cluster_id: t.cluster_id,
    language: t.language,
    brief: t.brief,
    target_word_count: t.target_word_count,
    priority: t.priority,
    auto_publish: t.auto_publish,
  };
}

/** The settings card may save only when something differs from what was loaded. */
export const settingsChanged = (loaded: BlogSettings, edited: BlogSettings) => JSON.stringify(loaded) !== JSON.stringify(edited);

/** Whether the writer's runs show the AI key missing. */
export const keyMissing = (runs: { body?: string | null }[]) => runs.some((r) => (r.body ?? "").includes("ANTHROPIC_API_KEY"));

export const postSavable = (p: { title: string; body_html: string } | null) => !!p && p.title.trim() !== "" && p.body_html.trim() !== "";
