// Interface bundles sent over the air: which one phones get, and withdrawing or offering again.
import { useState } from "react";
import { Button } from "../../ui/kit";
import { adminApi } from "../api";
import { formatDateTime } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { ConfirmDialog } from "../ui/confirm";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, PageFrame } from "../ui/blocks";
import { releaseBadges, sizeMb, type Release } from "./rules";
import "./settings.css";

export function AppVersionsPage() {
  const me = useMe();
  const may = adminCan(me, "everything");
  const q = useAdminQuery(["app-releases"], () => adminApi.appReleases() as Promise<unknown> as Promise<Release[]>);
  const [asking, setAsking] = useState<{ release: Release; active: boolean } | null>(null);
  const badges = releaseBadges(q.data ?? []);
  return (
    <PageFrame
      title="App versions"
      description="Updates sent to the Android app over the air. Phones download the newest one on offer the next time they are online, and switch to it when the app next goes to the background or is opened."
    >
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : q.data.length === 0 ? (
        <EmptyBox>No update has been published yet. Phones run the screens that came inside the app.</EmptyBox>
      ) : (
        <ul className="admin-list">
          {q.data.map((r, i) => (
            <li key={r.id} className="card admin-row">
              <span className="admin-grow">
                <strong>{r.version_name}</strong>
                {r.notes ? <span className="admin-line">{r.notes}</span> : null}
                <span className="hint admin-line">
                  {formatDateTime(r.published_at)} · {sizeMb(r.file_size)} · build {r.version_code}
                  {Number(r.min_native_version) > 0 ? ` · needs app version ${r.min_native_version} or later` : ""}
                </span>
              </span>
              <Badge tone={badges[i] === "Phones get this one" ? "good" : badges[i] === "Withdrawn" ? "bad" : "neutral"}>{badges[i]}</Badge>
              {may ? (
                <Button kind="secondary" className="btn-small" onClick={() => setAsking({ release: r, active: !r.is_active })}>
                  {r.is_active ? "Withdraw" : "Offer again"}
                </Button>
              ) : null}
            </li>
          ))}
        </ul>
      )}
      <ConfirmDialog
        open={asking !== null}
        onOpenChange={(o) => (o ? undefined : setAsking(null))}
        title={asking ? (asking.active ? `Offer update ${asking.release.version_name} again?` : `Withdraw update ${asking.release.version_name}?`) : ""}
        body={
          asking?.active
            ? "Phones that do not have something newer download it the next time they are online."
            : "Phones stop downloading it. Phones already on it go back, the next time the app is opened, to the screens that came inside the app and then take the newest update still on offer. Records on phones are not touched."
        }
        confirmLabel={asking?.active ? "Offer again" : "Withdraw"}
        onConfirm={() => adminAction(() => adminApi.setAppReleaseActive(asking!.release.id, asking!.active), asking!.active ? "Update on offer again" : "Update withdrawn")}
      />
    </PageFrame>
  );
}
