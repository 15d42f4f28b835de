// Reading a post as it will look (its body sanitised like on the blog) and editing its texts.
import { useEffect, useState } from "react";
import { Button, Dialog, Field } from "../../ui/kit";
import { sanitizeHtml } from "../../site/sanitize";
import { adminApi } from "../api";
import { useAdminQuery } from "../query";
import { adminAction, ErrorBox, Loading } from "../ui/blocks";
import { postSavable, type ConsolePost } from "./logic";

const useFullPost = (id: string) => useAdminQuery(["blog", "post", id], () => adminApi.blogPost(id) as Promise<unknown> as Promise<ConsolePost>);

export function ReadPostDialog({ id, onClose }: { id: string; onClose: () => void }) {
  const q = useFullPost(id);
  const p = q.data;
  return (
    <Dialog open onOpenChange={(o) => (o ? undefined : onClose())} title={p?.title ?? "Post"} className="admin-dialog blog-dialog">
      {q.error && !p ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !p ? (
        <Loading />
      ) : (
        <div lang={p.language}>
          <h2>{p.title}</h2>
          {p.meta_description ? <p className="hint">{p.meta_description}</p> : null}
          <div className="blog-read" dangerouslySetInnerHTML={{ __html: sanitizeHtml(p.body_html ?? "") }} />
          {p.faq?.length ? (
            <dl className="blog-faq">
              {p.faq.map((f) => (
                <div key={f.q}>
                  <dt>{f.q}</dt>
                  <dd>{f.a}</dd>
                </div>
              ))}
            </dl>
          ) : null}
        </div>
      )}
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" onClick={onClose}>
          Close
        </Button>
      </div>
    </Dialog>
  );
}

interface Fields {
  title: string;
  seo_title: string;
  meta_description: string;
  excerpt: string;
  body_html: string;
}

export function EditPostDialog({ id, onClose }: { id: string; onClose: () => void }) {
  const q = useFullPost(id);
  const [fields, setFields] = useState<Fields | null>(null);
  const [busy, setBusy] = useState(false);
  const p = q.data;
  useEffect(() => {
    if (p && !fields) setFields({ title: p.title, seo_title: p.seo_title ?? "", meta_description: p.meta_description ?? "", excerpt: p.excerpt ?? "", body_html: p.body_html ?? "" });
  }, [p, fields]);
  const set = (key: keyof Fields) => (v: string) => setFields((f) => (f ? { ...f, [key]: v } : f));
  const save = async () => {
    if (!fields) return;
    setBusy(true);
    const ok = await adminAction(() => adminApi.saveBlogPost(id, fields), "Post saved");
    setBusy(false);
    if (ok) onClose();
  };
  return (
    <Dialog open onOpenChange={(o) => (o || busy ? undefined : onClose())} title="Edit post" className="admin-dialog blog-dialog">
      <h2>Edit post</h2>
      <p className="hint">Changes show on the blog straight away when the post is published.</p>
      {q.error && !p ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !fields ? (
        <Loading />
      ) : (
        <>
          <Field label="Title" value={fields.title} onChange={set("title")} />
          <Field label="Search title" value={fields.seo_title} onChange={set("seo_title")} hint={`${fields.seo_title.length} of 60 characters`} />
          <Field label="Search description" value={fields.meta_description} onChange={set("meta_description")} hint={`${fields.meta_description.length} of 155 characters`} />
          <Field label="Excerpt" value={fields.excerpt} onChange={set("excerpt")} />
          <div className="field">
            <label htmlFor="blog-body">Body (HTML)</label>
            <textarea id="blog-body" className="admin-note blog-code" rows={14} value={fields.body_html} onChange={(e) => set("body_html")(e.target.value)} />
          </div>
        </>
      )}
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" disabled={busy} onClick={onClose}>
          Cancel
        </Button>
        <Button className="btn-small" disabled={busy || !postSavable(fields)} onClick={() => void save()}>
          Save
        </Button>
      </div>
    </Dialog>
  );
}
