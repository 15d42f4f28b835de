import { describe, expect, it } from "vitest";
import { keyMissing, newTopic, postFooter, postLine, settingsChanged, topicLine, topicPayload, topicSavable, type BlogSettings } from "./logic";

describe("blog console lines", () => {
  it("describes posts by their state", () => {
    expect(postLine({ primary_keyword: "deni app", language: "sw", cluster: "", word_count: 900 })).toBe("“deni app” · Kiswahili · 900 words");
    expect(postLine({ primary_keyword: "pos", language: "en", cluster: "Selling", word_count: 1200 })).toBe("“pos” · English · Selling · 1200 words");
    const base = { created_at: "2026-02-01T10:00:00Z", published_at: null, scheduled_for: null, views_30d: 4, ai_hits_30d: 2 };
    expect(postFooter({ ...base, status: "published", published_at: "2026-03-04T10:00:00Z" })).toBe("Published 4 Mar 2026 · 4 views and 2 AI crawler visits in 30 days");
    expect(postFooter({ ...base, status: "scheduled", scheduled_for: "2026-03-05T10:00:00Z" })).toBe("Goes out 5 Mar 2026");
    expect(postFooter({ ...base, status: "scheduled" })).toBe("Written 1 Feb 2026");
    expect(postFooter({ ...base, status: "review" })).toBe("Written 1 Feb 2026");
  });

  it("marks a topic that waits for review", () => {
    expect(topicLine({ ...newTopic(), primary_keyword: "kw", cluster: "Debts", auto_publish: false })).toBe("“kw” · priority 50 · English · Debts · review first");
    expect(topicLine({ ...newTopic(), primary_keyword: "kw" })).toBe("“kw” · priority 50 · English");
  });
});

describe("blog console forms", () => {
  it.each([
    ["Four", "kw", false],
    ["  Four  ", "kw", false],
    ["Ten chars!", "kw", true],
    ["Ten chars!", " k ", false],
  ])("title %j and keyword %j savable: %s", (title, primary_keyword, ok) => {
    expect(topicSavable({ title, primary_keyword })).toBe(ok);
  });

  it("sends trimmed texts and the related keywords split at commas", () => {
    const p = topicPayload({ ...newTopic(), title: "  A good title ", primary_keyword: " kw " }, " a, ,b ,, c ");
    expect(p).toMatchObject({ title: "A good title", primary_keyword: "kw", secondary_keywords: ["a", "b", "c"], target_word_count: 1200, priority: 50, auto_publish: true });
    expect(p).not.toHaveProperty("id");
  });

  it("lets settings save only once a value differs, and sees the missing key", () => {
    const s: BlogSettings = { generation_enabled: false, auto_publish: true, interval_hours: 24, max_waiting: 10, default_author: "T", model: "claude-x", brand_voice: "" };
    expect(settingsChanged(s, { ...s })).toBe(false);
    expect(settingsChanged(s, { ...s, interval_hours: 12 })).toBe(true);
    expect(keyMissing([{ body: "ok" }, { body: null }])).toBe(false);
    expect(keyMissing([{ body: "ANTHROPIC_API_KEY is not set" }])).toBe(true);
  });
});
