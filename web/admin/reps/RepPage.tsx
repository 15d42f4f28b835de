// One rep: status and its actions, the month's figures, details, the all-time figures,
// training with the unlock, the shops counted for them and the shops on their list.
import "./reps.css";
import { useState } from "react";
import { Link } from "react-router";
import { ownValue } from "../../lib/own";
import { Button } from "../../ui/kit";
import { repTrainingModules } from "../../portals/rep/course";
import { nairobiToday } from "../../portals/rep/dates";
import { formatDate, formatDateTime, percent, phoneDisplay } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, PageFrame, Section, StatCard } from "../ui/blocks";
import { ConfirmDialog } from "../ui/confirm";
import { repsApi, statusLabel, trainingBadge, type RepDetail } from "./api";
import { AllTime } from "./AllTime";
import { CreditShopDialog } from "./CreditShop";
import { LeadList } from "./LeadList";
import { InviteDialog, RepForm } from "./RepForm";

const HOW: Record<string, string> = { code: "Rep's link or code", phone: "Phone number matched", admin: "Credited by an admin" };
const moduleTitle = (id: string) => (id === "final" ? "Final exam" : (repTrainingModules.find((m) => m.id === id)?.title.en ?? id));

export function RepPage({ id }: { id: string }) {
  const me = useMe();
  const period = nairobiToday().slice(0, 7);
  const q = useAdminQuery(["rep", id, period], () => repsApi.rep(id, period));
  const [editing, setEditing] = useState(false);
  const [invite, setInvite] = useState<string | null>(null);
  const [confirm, setConfirm] = useState<"reset" | "left" | null>(null);
  const [crediting, setCrediting] = useState(false);
  const [removing, setRemoving] = useState<{ id: string; name: string } | null>(null);
  const back = (
    <Link className="back-arrow" to="/admin/reps">
      ← Sales team
    </Link>
  );
  if (q.error && !q.data) return <PageFrame title="Sales rep" back={back}><ErrorBox error={q.error} onRetry={q.refetch} /></PageFrame>;
  if (q.data === undefined) return <PageFrame title="Sales rep" back={back}><Loading /></PageFrame>;
  const r = q.data;
  if (!r) return <PageFrame title="Sales rep" back={back}><EmptyBox>This rep is not on the team.</EmptyBox></PageFrame>;
  const support = adminCan(me, "support");
  const everything = adminCan(me, "everything");
  const newLink = async (reset: boolean) => {
    const answer = await repsApi.repInvite(r.id, reset);
    setInvite(answer.invite_token);
  };
  const setStatus = (status: RepDetail["status"], toastText: string) => adminAction(() => repsApi.saveRep(r.id, { name: r.name, status }), toastText);

  return (
    <PageFrame
      title={r.name}
      back={back}
      description={[r.area, `Code ${r.code}`, phoneDisplay(r.phone)].filter(Boolean).join(" · ")}
      actions={
        support ? (
          <>
            <Button kind="secondary" className="btn-small" onClick={() => setEditing(true)}>Edit</Button>
            {r.has_account ? (
              <Button kind="secondary" className="btn-small" onClick={() => setConfirm("reset")}>Reset sign-in</Button>
            ) : (
              <Button kind="secondary" className="btn-small" onClick={() => void adminAction(() => newLink(false), "New invite link made")}>
                {r.invite_open ? "New invite link" : "Make invite link"}
              </Button>
            )}
            {r.status === "active" ? <Button kind="secondary" className="btn-small" onClick={() => void setStatus("paused", "Rep paused")}>Pause</Button> : null}
            {r.status === "paused" ? <Button kind="secondary" className="btn-small" onClick={() => void setStatus("active", "Rep is active again")}>Resume</Button> : null}
            {r.status !== "left" ? <Button kind="danger" className="btn-small" onClick={() => setConfirm("left")}>Has left</Button> : null}
          </>
        ) : null
      }
    >
      <p>
        <Badge tone={r.status === "active" ? "good" : r.status === "paused" ? "warn" : "neutral"}>{statusLabel[r.status]}</Badge>{" "}
        <span className="hint">
          {r.status === "invited" ? (r.invite_open ? "Waiting for them to open the invite link." : "The invite link has expired. Make a new one.") : r.status === "paused" ? "Can see their numbers but not add shops. Their link stops crediting new shops." : ""}
        </span>
      </p>
      <div className="tiles">
        <StatCard label="Shops talked to" value={r.month.leads} hint={r.target_leads == null ? "Team target" : `Target ${r.target_leads}`} />
        <StatCard label="Demos shown" value={r.month.demos} />
        <StatCard label="Sign-ups" value={r.month.signups} hint={`${percent(r.month.signups, r.month.leads)} of shops`} />
        <StatCard label="Using it" value={r.month.using} hint={`${percent(r.month.using, r.month.signups)} of sign-ups`} />
      </div>
      <Section title="Details">
        <dl className="admin-details">
          <dt>Phone</dt><dd>{phoneDisplay(r.phone) || "—"}</dd>
          <dt>Email</dt><dd>{r.email || "—"}</dd>
          <dt>Sign-up link</dt><dd>{`${window.location.origin}/join/${r.code}`}</dd>
          <dt>Added</dt><dd>{formatDate(r.created_at)}</dd>
          <dt>Signed in first</dt><dd>{r.joined_at ? formatDate(r.joined_at) : "—"}</dd>
          <dt>Last opened the portal</dt><dd>{r.last_seen_at ? formatDateTime(r.last_seen_at) : "Never"}</dd>
          <dt>Account</dt><dd>{r.user_id ? <Link to={`/admin/users/${r.user_id}`}>Open the account (sign-in help)</Link> : "None yet"}</dd>
          <dt>Note</dt><dd>{r.admin_note || "—"}</dd>
        </dl>
      </Section>
      <AllTime rep={r} />
      <TrainingPanel rep={r} support={support} />
      <Section title="Last 6 months">
        <div className="admin-table-wrap">
          <table className="admin-table">
            <thead><tr><th>Month</th><th>Talked to</th><th>Demos</th><th>Sign-ups</th><th>Using it</th><th>Sign-up rate</th></tr></thead>
            <tbody>
              {(r.months ?? []).map((m) => (
                <tr key={m.period}>
                  <td>{new Intl.DateTimeFormat("en-KE", { month: "long", year: "numeric", timeZone: "UTC" }).format(Date.parse(`${m.period}-15T00:00:00Z`))}</td>
                  <td>{m.leads}</td>
                  <td>{m.demos}</td>
                  <td>{m.signups}</td>
                  <td>{m.using}</td>
                  <td>{m.leads ? percent(m.signups, m.leads) : "–"}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </Section>
      <Section title={`Shops signed up (${r.shops.length})`}>
        {everything ? (
          <Button kind="secondary" className="btn-small" onClick={() => setCrediting(true)}>
            Credit a shop by hand
          </Button>
        ) : null}
        {r.shops.length === 0 ? (
          <EmptyBox>No confirmed sign-ups yet.</EmptyBox>
        ) : (
          <div className="admin-table-wrap">
            <table className="admin-table">
              <thead><tr><th>Shop</th><th>Joined</th><th>How it was counted</th><th>Sales recorded</th>{everything ? <th /> : null}</tr></thead>
              <tbody>
                {r.shops.map((s) => (
                  <tr key={s.business_id}>
                    <td><Link to={`/admin/businesses/${encodeURIComponent(s.business_id)}`}>{s.name || "Unnamed shop"}</Link></td>
                    <td>{formatDate(s.signed_at)}</td>
                    <td>{ownValue(HOW, s.how) ?? s.how}</td>
                    <td>{s.sales}</td>
                    {everything ? (
                      <td>
                        <Button kind="danger" className="btn-small" onClick={() => setRemoving({ id: s.business_id, name: s.name || "Unnamed shop" })}>
                          Remove
                        </Button>
                      </td>
                    ) : null}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </Section>
      <Section title="Shops on their list">
        <LeadList reps={[]} rep={r.id} />
      </Section>
      {editing ? <RepForm rep={r} settings={undefined} onClose={() => setEditing(false)} onInvite={() => undefined} /> : null}
      {invite ? <InviteDialog name={r.name} phone={r.phone} token={invite} onClose={() => setInvite(null)} /> : null}
      {crediting ? <CreditShopDialog repId={r.id} repName={r.name} onClose={() => setCrediting(false)} /> : null}
      <ConfirmDialog
        open={!!removing}
        onOpenChange={(o) => !o && setRemoving(null)}
        title={`Take ${removing?.name ?? ""} off ${r.name}?`}
        body="The shop no longer counts as this rep's sign-up."
        cancelLabel="Keep"
        confirmLabel="Remove"
        onConfirm={() => adminAction(() => repsApi.setRepSignup(removing!.id, null), "Shop removed from this rep")}
      />
      <ConfirmDialog
        open={confirm === "reset"}
        onOpenChange={(o) => !o && setConfirm(null)}
        title={`Reset ${r.name}'s sign-in?`}
        body="The current account stops working as this rep and a new invite link is made. Their shops stay."
        cancelLabel="Keep as is"
        confirmLabel="Reset and make a link"
        onConfirm={() => adminAction(() => newLink(true), "Sign-in reset. Send the new link.")}
      />
      <ConfirmDialog
        open={confirm === "left"}
        onOpenChange={(o) => !o && setConfirm(null)}
        title={`Mark ${r.name} as having left?`}
        body="They can no longer open the portal and their link stops crediting shops. Their shops and history stay; open shops can be moved from the team page."
        confirmLabel="Has left"
        onConfirm={() => setStatus("left", "Marked as left")}
      />
    </PageFrame>
  );
}

function TrainingPanel({ rep, support }: { rep: RepDetail; support: boolean }) {
  const s = rep.training;
  const unlock = () => {
    if (!window.confirm(`Let ${rep.name} sell without passing the exam? Their code and "Add shop" open straight away. This is written to the activity log.`)) return;
    void adminAction(() => repsApi.waiveRepTraining(rep.id, true), `${rep.name} can sell now`);
  };
  const lines = [...repTrainingModules.map((m) => [m.id, s.modules[m.id]] as const), ["final", s.final] as const];
  return (
    <Section title="Training">
      <p>
        <Badge tone={s.trained ? "good" : "neutral"}>{trainingBadge(s)}</Badge>
        {s.passed_at ? <span className="hint"> on {formatDate(s.passed_at)}</span> : null}
        {!s.passed_at && s.waived_at ? <span className="hint"> Unlocked {formatDate(s.waived_at)}{rep.waived_by ? ` by ${rep.waived_by}` : ""}</span> : null}
      </p>
      <p className="hint">
        {s.required ? `The rep's code, link and "Add shop" open once they pass the final exam (${s.pass_mark}% or more) or you unlock them.` : "Training is switched off in settings, so every rep can sell without it."}
      </p>
      <ul className="admin-list">
        {lines.map(([id, score]) => (
          <li key={id}>
            {moduleTitle(id)}: {score?.attempts ? `best ${score.best}% · ${score.attempts} ${score.attempts === 1 ? "try" : "tries"}` : "not tried"} {score?.passed ? <Badge tone="good">Passed</Badge> : null}
          </li>
        ))}
      </ul>
      {rep.attempts.length ? (
        <>
          <h3>Latest tries</h3>
          <ul className="admin-list">
            {rep.attempts.map((a, i) => (
              <li key={i}>
                {formatDateTime(a.created_at)} · {moduleTitle(a.module)} · {a.score}/{a.total} {a.passed ? "✓" : "✗"}
              </li>
            ))}
          </ul>
        </>
      ) : null}
      {support && s.required && !s.passed_at ? (
        s.waived_at ? (
          <Button kind="secondary" className="btn-small" onClick={() => void adminAction(() => repsApi.waiveRepTraining(rep.id, false), `${rep.name} must pass training again before selling`)}>
            Take back the unlock
          </Button>
        ) : (
          <Button kind="secondary" className="btn-small" onClick={unlock}>
            Unlock without the exam
          </Button>
        )
      ) : null}
    </Section>
  );
}
