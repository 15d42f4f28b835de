// The posts the writer has written, by state, with what each state allows.
import { useState } from "react";
import { Button } from "../../ui/kit";
import { adminApi } from "../api";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, OptionPills } from "../ui/blocks";
import { ConfirmDialog } from "../ui/confirm";
import { postFooter, postLine, postStatus, type BlogPostStatus, type ConsolePost } from "./logic";
import { EditPostDialog, ReadPostDialog } from "./PostDialogs";

type Filter = "all" | BlogPostStatus;
const FILTERS: { value: Filter; label: string }[] = [
  { value: "all", label: "All" },
  { value: "review", label: "Review" },
  { value: "scheduled", label: "Calendar" },
  { value: "published", label: "Published" },
  { value: "unpublished", label: "Taken down" },
];

type Confirm = "delete" | "unpublish" | "publish_now";
const CONFIRMS: Record<Confirm, { title: string; body: string; button: string; done: string }> = {
  delete: {
    title: "Delete this post?",
    body: "It is removed for good. Its topic stays in the queue list as written; queue it again to get a new post.",
    button: "Delete",
    done: "Post deleted",
  },
  unpublish: { title: "Take this post down?", body: "It disappears from the blog and the sitemap. You can publish it again later.", button: "Take down", done: "Post taken down" },
  publish_now: { title: "Publish this post now?", body: "It goes on the blog straight away instead of waiting for its place on the calendar.", button: "Publish", done: "Post published" },
};

export function PostsSection() {
  const [filter, setFilter] = useState<Filter>("all");
  const q = useAdminQuery(["blog", "posts", filter], () => adminApi.blogPosts(filter === "all" ? null : filter) as Promise<unknown> as Promise<ConsolePost[]>);
  return (
    <>
      <OptionPills label="Post state" options={FILTERS} value={filter} onChange={setFilter} />
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : q.data.length === 0 ? (
        <EmptyBox>No posts here yet. Posts appear once the writer has worked through a topic.</EmptyBox>
      ) : (
        <ul className="admin-list">
          {q.data.map((p) => (
            <PostRow key={p.id} post={p} />
          ))}
        </ul>
      )}
    </>
  );
}

function PostRow({ post: p }: { post: ConsolePost }) {
  const me = useMe();
  const canChange = adminCan(me, "everything");
  const [dialog, setDialog] = useState<"read" | "edit" | Confirm | null>(null);
  const status = postStatus[p.status] ?? { label: p.status, tone: "neutral" as const };
  const act = (action: Parameters<typeof adminApi.blogPostAction>[1], done: string) => adminAction(() => adminApi.blogPostAction(p.id, action), done);
  const confirm = dialog === "delete" || dialog === "unpublish" || dialog === "publish_now" ? CONFIRMS[dialog] : null;
  return (
    <li className="card admin-card blog-post" data-post={p.slug}>
      <div className="admin-row">
        <strong lang={p.language}>{p.title}</strong>
        <Badge tone={status.tone}>{status.label}</Badge>
      </div>
      <p className="hint">{postLine(p)}</p>
      <p className="hint">{postFooter(p)}</p>
      <div className="admin-actions">
        {p.status === "published" ? (
          <a className="btn btn-secondary btn-small" href={`/blog/${encodeURIComponent(p.slug)}`} target="_blank" rel="noopener noreferrer">
            Open
          </a>
        ) : (
          <Button kind="secondary" className="btn-small" onClick={() => setDialog("read")}>
            Read
          </Button>
        )}
        {canChange ? (
          <>
            <Button kind="secondary" className="btn-small" onClick={() => setDialog("edit")}>
              Edit
            </Button>
            {p.status === "review" ? (
              <Button className="btn-small" onClick={() => void act("approve", "Put on the calendar")}>
                Approve
              </Button>
            ) : null}
            {p.status === "review" || p.status === "scheduled" ? (
              <Button kind="secondary" className="btn-small" onClick={() => setDialog("publish_now")}>
                Publish now
              </Button>
            ) : null}
            {p.status === "scheduled" ? (
              <Button kind="secondary" className="btn-small" onClick={() => void act("to_review", "Taken off the calendar")}>
                Hold
              </Button>
            ) : null}
            {p.status === "published" ? (
              <Button kind="secondary" className="btn-small" onClick={() => setDialog("unpublish")}>
                Take down
              </Button>
            ) : null}
            {p.status === "unpublished" ? (
              <Button kind="secondary" className="btn-small" onClick={() => void act("republish", "Published again")}>
                Publish again
              </Button>
            ) : null}
            <Button kind="danger" className="btn-small" onClick={() => setDialog("delete")}>
              Delete
            </Button>
          </>
        ) : null}
      </div>
      {confirm ? (
        <ConfirmDialog
          open
          onOpenChange={(o) => (o ? undefined : setDialog(null))}
          title={confirm.title}
          body={confirm.body}
          confirmLabel={confirm.button}
          onConfirm={() => act(dialog as Confirm, confirm.done)}
        />
      ) : null}
      {dialog === "read" ? <ReadPostDialog id={p.id} onClose={() => setDialog(null)} /> : null}
      {dialog === "edit" ? <EditPostDialog id={p.id} onClose={() => setDialog(null)} /> : null}
    </li>
  );
}
