// Announcement banners: the list with each one's state, and deleting.
import { useState } from "react";
import { ownValue } from "../../lib/own";
import { Button } from "../../ui/kit";
import { adminApi } from "../api";
import { formatDate } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { ConfirmDialog } from "../ui/confirm";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, PageFrame, type AdminTone } from "../ui/blocks";
import { AnnouncementEditor } from "./AnnouncementEditor";
import { announcementState, toneLabels, type Announcement } from "./rules";
import "./settings.css";

const stateTone: Record<ReturnType<typeof announcementState>, AdminTone> = { Draft: "neutral", Scheduled: "warn", Finished: "neutral", "Showing now": "good" };
const toneTone: Record<Announcement["tone"], AdminTone> = { info: "neutral", warning: "warn", critical: "bad" };

export function UpdatesPage() {
  const me = useMe();
  const may = adminCan(me, "support");
  const q = useAdminQuery(["announcements"], () => adminApi.announcements() as Promise<unknown> as Promise<Announcement[]>);
  const [editing, setEditing] = useState<Announcement | "new" | null>(null);
  const [deleting, setDeleting] = useState<Announcement | null>(null);
  return (
    <PageFrame
      title="Updates"
      description="Announcement banners. Each one shows at the top of every screen in the shop app, on the website and on the partner pages, in English and Swahili, until its end date or until the person closes it."
      actions={
        may ? (
          <Button className="btn-small" onClick={() => setEditing("new")}>
            New update
          </Button>
        ) : null
      }
    >
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : q.data.length === 0 ? (
        <EmptyBox>Nothing has been sent yet. Use an update to announce a new feature, a price change or planned downtime.</EmptyBox>
      ) : (
        <ul className="admin-list">
          {q.data.map((a) => {
            const state = announcementState(a);
            return (
              <li key={a.id} className="card admin-row">
                <span className="admin-grow">
                  <strong>{a.title_en}</strong>
                  {a.body_en ? <span className="admin-line">{a.body_en}</span> : null}
                  <span className="hint admin-line">{a.title_sw ? `Swahili: ${a.title_sw} — ${a.body_sw}` : "No Swahili text: Swahili readers will see the English."}</span>
                  <span className="hint admin-line">
                    {a.audience === "business" ? "One business" : "Everyone"}
                    {a.starts_at ? ` · from ${formatDate(a.starts_at)}` : ""}
                    {a.ends_at ? ` to ${formatDate(a.ends_at)}` : ", no end date"}
                  </span>
                </span>
                <Badge tone={stateTone[state]}>{state}</Badge>
                <Badge tone={ownValue(toneTone, a.tone) ?? "neutral"}>{ownValue(toneLabels, a.tone) ?? a.tone}</Badge>
                {may ? (
                  <>
                    <button type="button" className="admin-link" onClick={() => setEditing(a)}>
                      Edit
                    </button>
                    <button type="button" className="admin-link" onClick={() => setDeleting(a)}>
                      Delete
                    </button>
                  </>
                ) : null}
              </li>
            );
          })}
        </ul>
      )}
      {editing ? <AnnouncementEditor announcement={editing === "new" ? null : editing} onClose={() => setEditing(null)} /> : null}
      <ConfirmDialog
        open={deleting !== null}
        onOpenChange={(o) => (o ? undefined : setDeleting(null))}
        title="Delete this update?"
        body={deleting ? `“${deleting.title_en}” will stop showing in the app.` : null}
        confirmLabel="Delete"
        onConfirm={() => adminAction(() => adminApi.deleteAnnouncement(deleting!.id), "Update deleted")}
      />
    </PageFrame>
  );
}
