// Adding or editing one topic: one article aimed at one search.
import { useState } from "react";
import { Button, Dialog, Field, SwitchRow } from "../../ui/kit";
import { adminApi } from "../api";
import { adminAction } from "../ui/blocks";
import { keywordsText, newTopic, topicPayload, topicSavable, type BlogTopic } from "./logic";

const INTENTS: [BlogTopic["search_intent"], string][] = [
  ["informational", "Learning (how to, what is)"],
  ["commercial", "Comparing (best, vs)"],
  ["transactional", "Ready to act (free, download)"],
  ["navigational", "Looking for a brand"],
];
const STAGES: [BlogTopic["funnel_stage"], string][] = [
  ["top", "Top: problem"],
  ["middle", "Middle: options"],
  ["bottom", "Bottom: choosing"],
];

function Select<T extends string>({ id, label, value, options, onChange }: { id: string; label: string; value: T; options: [T, string][]; onChange: (v: T) => void }) {
  return (
    <div className="field">
      <label htmlFor={id}>{label}</label>
      <select id={id} className="admin-select" value={value} onChange={(e) => onChange(e.target.value as T)}>
        {options.map(([v, text]) => (
          <option key={v} value={v}>
            {text}
          </option>
        ))}
      </select>
    </div>
  );
}

export function TopicDialog({ topic, clusters, onClose }: { topic: BlogTopic | null; clusters: { id: string; title: string }[]; onClose: () => void }) {
  const [t, setT] = useState<BlogTopic>(topic ?? newTopic());
  const [related, setRelated] = useState(keywordsText(topic?.secondary_keywords ?? []));
  const [busy, setBusy] = useState(false);
  const set = <K extends keyof BlogTopic>(key: K, value: BlogTopic[K]) => setT((x) => ({ ...x, [key]: value }));
  const whole = (v: string, fallback: number) => (v.trim() === "" || Number.isNaN(Number(v)) ? fallback : Math.round(Number(v)));
  const save = async () => {
    setBusy(true);
    const ok = await adminAction(() => adminApi.saveBlogTopic(topic?.id ?? null, topicPayload(t, related)), topic ? "Topic saved" : "Topic added to the queue");
    setBusy(false);
    if (ok) onClose();
  };
  const title = topic ? "Edit topic" : "Add a topic";
  return (
    <Dialog open onOpenChange={(o) => (o || busy ? undefined : onClose())} title={title} className="admin-dialog blog-dialog">
      <h2>{title}</h2>
      <p className="hint">One article aimed at one search. The writer uses the guidance as its brief.</p>
      <Field label="Working title" value={t.title} onChange={(v) => set("title", v)} />
      <Field label="Keyword to rank for" value={t.primary_keyword} onChange={(v) => set("primary_keyword", v)} hint="The exact words people search, for example: how to track customer debts" />
      <Field label="Related keywords" value={related} onChange={setRelated} hint="Separated by commas" />
      <Select id="topic-language" label="Language" value={t.language} options={[["en", "English"], ["sw", "Kiswahili"]]} onChange={(v) => set("language", v)} />
      <Select
        id="topic-group"
        label="Topic group"
        value={t.cluster_id ?? ""}
        options={[["", "None"], ...clusters.map((c): [string, string] => [c.id, c.title])]}
        onChange={(v) => set("cluster_id", v || null)}
      />
      <Select id="topic-intent" label="Search intent" value={t.search_intent} options={INTENTS} onChange={(v) => set("search_intent", v)} />
      <Select id="topic-stage" label="Funnel stage" value={t.funnel_stage} options={STAGES} onChange={(v) => set("funnel_stage", v)} />
      <Field label="Priority (0–100)" type="number" min={0} max={100} value={String(t.priority)} onChange={(v) => set("priority", whole(v, 0))} />
      <Field label="Words" type="number" min={400} max={4000} step={100} value={String(t.target_word_count)} onChange={(v) => set("target_word_count", whole(v, 1200))} />
      <div className="field">
        <label htmlFor="topic-brief">Guidance for the writer (optional)</label>
        <textarea id="topic-brief" className="admin-note" value={t.brief} onChange={(e) => set("brief", e.target.value)} />
      </div>
      <SwitchRow label="Put on the calendar without review" checked={t.auto_publish} onChange={(on) => set("auto_publish", on)} />
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" disabled={busy} onClick={onClose}>
          Cancel
        </Button>
        <Button className="btn-small" disabled={busy || !topicSavable(t)} onClick={() => void save()}>
          Save
        </Button>
      </div>
    </Dialog>
  );
}
