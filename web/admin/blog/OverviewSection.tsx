// The blog's figures, the writer's settings, writing one post now and who reads the posts.
import { useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { Button, Field, SwitchRow } from "../../ui/kit";
import { adminApi, adminErrorText } from "../api";
import { formatCount, formatDate, relativeDays } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, Section, StatCard } from "../ui/blocks";
import { keyMissing, settingsChanged, type BlogSettings } from "./logic";

export interface BlogOverview {
  posts: { published: number; last_published: string | null; scheduled: number; next_scheduled: string | null; review: number };
  topics: { queued: number; done: number; failed: number };
  views: { human: number; ai_bot: number; from_search: number; from_ai: number };
  settings: BlogSettings;
  bots: { name: string; class: string; hits: number }[];
  referrers: { host: string; views: number }[];
  clusters: { id: string; title: string }[];
}
export interface WriterRun {
  at: string;
  status: string | null;
  error: string | null;
  body: string | null;
}

export const useBlogOverview = () => useAdminQuery(["blog", "overview"], () => adminApi.blogOverview(30) as Promise<unknown> as Promise<BlogOverview>);
const useRuns = () => useAdminQuery(["blog", "runs"], () => adminApi.blogRuns() as Promise<unknown> as Promise<WriterRun[]>);

export function OverviewSection() {
  const overview = useBlogOverview();
  const runs = useRuns();
  if (overview.error && !overview.data) return <ErrorBox error={overview.error} onRetry={overview.refetch} />;
  if (!overview.data) return <Loading />;
  const o = overview.data;
  return (
    <>
      {keyMissing(runs.data ?? []) ? (
        <div className="card admin-box tone-bad" role="alert">
          <p>
            <strong>The AI key is missing.</strong> Add the secret <code>ANTHROPIC_API_KEY</code> among the backend functions' secrets. Nothing can be written until it is there.
          </p>
        </div>
      ) : null}
      <div className="admin-stats">
        <StatCard label="Published" value={formatCount(o.posts.published)} tone="good" hint={o.posts.last_published ? `Last ${relativeDays(o.posts.last_published)}` : "None yet"} />
        <StatCard label="On the calendar" value={formatCount(o.posts.scheduled)} hint={o.posts.next_scheduled ? `Next ${formatDate(o.posts.next_scheduled)}` : "Nothing waiting"} />
        <StatCard label="Waiting for review" value={formatCount(o.posts.review)} tone={o.posts.review > 0 ? "warn" : "neutral"} hint="Approve them under Posts" />
        <StatCard
          label="Topics in the queue"
          value={formatCount(o.topics.queued)}
          tone={o.topics.failed > 0 ? "warn" : "neutral"}
          hint={`${o.topics.done} written · ${o.topics.failed} failed`}
        />
        <StatCard label="Reader views (30 days)" value={formatCount(o.views.human)} />
        <StatCard label="AI crawler visits (30 days)" value={formatCount(o.views.ai_bot)} hint="GPTBot, ClaudeBot, PerplexityBot, Google-Extended and others" />
        <StatCard label="Readers from Google and Bing" value={formatCount(o.views.from_search)} />
        <StatCard label="Readers from AI assistants" value={formatCount(o.views.from_ai)} />
      </div>
      <SettingsCard settings={o.settings} />
      <WriteNow queued={o.topics.queued} runs={runs.data ?? []} reloadRuns={runs.refetch} />
      <Section title="Crawlers in the last 30 days">
        {o.bots.length === 0 ? (
          <EmptyBox>No crawler has read a post yet. They come once posts are published and the site is open to search engines.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {o.bots.map((b) => (
              <li key={`${b.name}-${b.class}`} className="card admin-row">
                <span>{b.name}</span>
                <Badge tone={b.class === "ai_bot" ? "good" : "neutral"}>{b.class === "ai_bot" ? "AI" : b.class === "search_bot" ? "Search" : "Other"}</Badge>
                <span className="hint">{formatCount(b.hits)}</span>
              </li>
            ))}
          </ul>
        )}
      </Section>
      <Section title="Where readers come from">
        {o.referrers.length === 0 ? (
          <EmptyBox>No referring sites yet.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {o.referrers.map((r) => (
              <li key={r.host} className="card admin-row">
                <span>{r.host}</span>
                <span className="hint">{formatCount(r.views)}</span>
              </li>
            ))}
          </ul>
        )}
      </Section>
    </>
  );
}

function SettingsCard({ settings }: { settings: BlogSettings }) {
  const me = useMe();
  const canChange = adminCan(me, "everything");
  const [edited, setEdited] = useState<BlogSettings>(settings);
  const [busy, setBusy] = useState(false);
  const loaded = JSON.stringify(settings);
  // Fresh settings from the backend replace whatever was being edited.
  useEffect(() => setEdited(JSON.parse(loaded) as BlogSettings), [loaded]);
  const set = <K extends keyof BlogSettings>(key: K, value: BlogSettings[K]) => setEdited((s) => ({ ...s, [key]: value }));
  const number = (v: string) => (v.trim() === "" ? Number.NaN : Number(v));
  const save = async () => {
    setBusy(true);
    // The overview loads again, and its settings reset the card to what was saved.
    await adminAction(() => adminApi.saveBlogSettings({ ...edited }), "Settings saved");
    setBusy(false);
  };
  return (
    <Section title="Settings">
      <div className="card admin-card blog-settings">
        <SwitchRow
          label="Write new posts automatically"
          hint={edited.generation_enabled ? "Every three hours the writer writes one post while the calendar has room." : "Nothing new is written; posts on the calendar still go out."}
          checked={edited.generation_enabled}
          disabled={!canChange}
          onChange={(on) => set("generation_enabled", on)}
        />
        <SwitchRow
          label="Put posts straight on the calendar"
          hint={edited.auto_publish ? "Only topics marked review first wait for review." : "Every new post waits for review."}
          checked={edited.auto_publish}
          disabled={!canChange}
          onChange={(on) => set("auto_publish", on)}
        />
        <Field label="Hours between posts" type="number" min={4} max={336} hint="24 = one a day" value={Number.isNaN(edited.interval_hours) ? "" : String(edited.interval_hours)} readOnly={!canChange} onChange={(v) => set("interval_hours", number(v))} />
        <Field label="Stop when this many wait" type="number" min={1} max={60} hint="Scheduled plus in review" value={Number.isNaN(edited.max_waiting) ? "" : String(edited.max_waiting)} readOnly={!canChange} onChange={(v) => set("max_waiting", number(v))} />
        <Field label="Author name" value={edited.default_author} readOnly={!canChange} onChange={(v) => set("default_author", v)} />
        <Field label="AI model" value={edited.model} readOnly={!canChange} onChange={(v) => set("model", v)} />
        <div className="field">
          <label htmlFor="blog-voice">Brand voice notes (optional)</label>
          <textarea id="blog-voice" className="admin-note" value={edited.brand_voice} readOnly={!canChange} onChange={(e) => set("brand_voice", e.target.value)} />
          <span className="hint">Added to every writing brief.</span>
        </div>
        {canChange ? (
          <div className="admin-actions">
            <Button disabled={busy || !settingsChanged(settings, edited)} onClick={() => void save()}>
              Save settings
            </Button>
          </div>
        ) : null}
      </div>
    </Section>
  );
}

function WriteNow({ queued, runs, reloadRuns }: { queued: number; runs: WriterRun[]; reloadRuns: () => void }) {
  const me = useMe();
  const [busy, setBusy] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const last = runs[0];
  const write = async () => {
    setBusy(true);
    try {
      await adminApi.blogGenerateNow(1);
      toast.success("Writing started. The post appears under Posts in a minute or two.");
      reloadRuns();
      clearTimeout(timer.current);
      timer.current = setTimeout(reloadRuns, 15_000);
    } catch (error) {
      toast.error(adminErrorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Section title="Write now">
      <div className="card admin-card">
        <p className="hint">Takes the top topic from the queue now, even when automatic writing is off or the calendar is full.</p>
        {adminCan(me, "everything") ? (
          <div className="admin-actions">
            <Button kind="secondary" disabled={busy || queued === 0} onClick={() => void write()}>
              Write one now
            </Button>
          </div>
        ) : null}
        {last ? (
          <p className="hint blog-run">
            Last answer from the writer, {relativeDays(last.at)}: {last.status || "no answer"} {last.error || last.body || ""}
          </p>
        ) : null}
      </div>
    </Section>
  );
}
