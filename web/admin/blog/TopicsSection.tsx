// The writer's topic queue: what it will write next, pausing, queueing again and removing topics.
import { useState } from "react";
import { Button } from "../../ui/kit";
import { adminApi } from "../api";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, OptionPills } from "../ui/blocks";
import { ConfirmDialog } from "../ui/confirm";
import { topicLine, topicStatus, type BlogTopic } from "./logic";
import { TopicDialog } from "./TopicDialog";

type Filter = "open" | "done" | "all";
const FILTERS: { value: Filter; label: string }[] = [
  { value: "open", label: "To write" },
  { value: "done", label: "Written" },
  { value: "all", label: "All" },
];

export function TopicsSection({ clusters }: { clusters: { id: string; title: string }[] }) {
  const me = useMe();
  const [filter, setFilter] = useState<Filter>("open");
  const [editing, setEditing] = useState<BlogTopic | "new" | null>(null);
  const q = useAdminQuery(["blog", "topics"], () => adminApi.blogTopics() as Promise<unknown> as Promise<BlogTopic[]>);
  const shown = (q.data ?? []).filter((t) => (filter === "all" ? true : filter === "done" ? t.status === "done" : t.status !== "done"));
  return (
    <>
      <div className="admin-row">
        <OptionPills label="Topics" options={FILTERS} value={filter} onChange={setFilter} />
        {adminCan(me, "everything") ? (
          <Button className="btn-small" onClick={() => setEditing("new")}>
            Add topic
          </Button>
        ) : null}
      </div>
      <p className="hint">The writer takes the highest priority first. Each topic aims at one search (the keyword).</p>
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : shown.length === 0 ? (
        <EmptyBox>No topics here.</EmptyBox>
      ) : (
        <ul className="admin-list">
          {shown.map((t) => (
            <TopicRow key={t.id} topic={t} onEdit={() => setEditing(t)} />
          ))}
        </ul>
      )}
      {editing ? <TopicDialog topic={editing === "new" ? null : editing} clusters={clusters} onClose={() => setEditing(null)} /> : null}
    </>
  );
}

function TopicRow({ topic: t, onEdit }: { topic: BlogTopic; onEdit: () => void }) {
  const me = useMe();
  const [deleting, setDeleting] = useState(false);
  const id = t.id as string;
  const tone = t.status === "failed" ? "bad" : t.status === "done" ? "good" : t.status === "generating" ? "warn" : "neutral";
  const setStatus = (status: "queued" | "paused", done: string) => adminAction(() => adminApi.saveBlogTopic(id, { status }), done);
  return (
    <li className="card admin-card">
      <div className="admin-row">
        <strong lang={t.language}>{t.title}</strong>
        <Badge tone={tone}>{topicStatus[t.status] ?? t.status}</Badge>
      </div>
      <p className="hint">{topicLine(t)}</p>
      {t.last_error && t.status !== "done" ? <p className="blog-error">{t.last_error}</p> : null}
      {adminCan(me, "everything") && t.status !== "generating" ? (
        <div className="admin-actions">
          <Button kind="secondary" className="btn-small" onClick={onEdit}>
            Edit
          </Button>
          {t.status === "queued" ? (
            <Button kind="secondary" className="btn-small" onClick={() => void setStatus("paused", "Topic paused")}>
              Pause
            </Button>
          ) : (
            <Button kind="secondary" className="btn-small" onClick={() => void setStatus("queued", "Topic queued")}>
              {t.status === "done" ? "Write again" : "Queue"}
            </Button>
          )}
          <Button kind="danger" className="btn-small" onClick={() => setDeleting(true)}>
            Delete
          </Button>
        </div>
      ) : null}
      <ConfirmDialog
        open={deleting}
        onOpenChange={setDeleting}
        title="Delete this topic?"
        body="It leaves the queue. A post already written from it stays."
        confirmLabel="Delete"
        onConfirm={() => adminAction(() => adminApi.deleteBlogTopic(id), "Topic deleted")}
      />
    </li>
  );
}
