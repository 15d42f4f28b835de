// The sales team: the month's figures, what is worth a look, every rep with their training,
// adding a rep, the shops they talk to, and the team's targets, counting rules and training
// settings.
import "./reps.css";
import { useState } from "react";
import { Link } from "react-router";
import { Button } from "../../ui/kit";
import { nairobiToday } from "../../portals/rep/dates";
import { percent, relativeDays } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { Badge, EmptyBox, ErrorBox, Loading, PageFrame, Section, StatCard } from "../ui/blocks";
import { repsApi, statusLabel, trainingBadge, type ConsoleRep } from "./api";
import { InviteDialog, RepForm } from "./RepForm";
import { RepSettingsForm } from "./RepSettingsForm";
import { repTrainingModules } from "../../portals/rep/course";
import { repAlerts } from "./alerts";
import { LeadList } from "./LeadList";
import { RepAlerts } from "./RepAlerts";

const shiftMonth = (period: string, by: number) => {
  const [y, m] = period.split("-").map(Number);
  const d = new Date(Date.UTC(y, m - 1 + by, 1));
  return d.toISOString().slice(0, 7);
};
const monthName = (period: string) => new Intl.DateTimeFormat("en-KE", { month: "long", year: "numeric", timeZone: "UTC" }).format(Date.parse(`${period}-15T00:00:00Z`));

export function RepTeam() {
  const me = useMe();
  const current = nairobiToday().slice(0, 7);
  const [period, setPeriod] = useState(current);
  const [form, setForm] = useState<{ rep: ConsoleRep | null } | null>(null);
  const [invite, setInvite] = useState<{ name: string; phone: string; token: string } | null>(null);
  const q = useAdminQuery(["reps", period], () => repsApi.reps(period));
  const reps = q.data?.reps ?? [];
  const working = reps.filter((r) => r.status !== "left");
  const sum = (k: keyof ConsoleRep["month"]) => working.reduce((n, r) => n + r.month[k], 0);

  return (
    <PageFrame
      title="Sales team"
      description="Reps, the shops they talk to and the shops they sign up."
      actions={adminCan(me, "support") ? <Button className="btn-small" onClick={() => setForm({ rep: null })}>Add a rep</Button> : null}
    >
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : (
        <>
          <Section title={`Team (${working.length})`}>
            <div className="admin-actions">
              <Button kind="secondary" className="btn-small" onClick={() => setPeriod(shiftMonth(period, -1))}>
                Previous month
              </Button>
              <strong>{monthName(period)}</strong>
              <Button kind="secondary" className="btn-small" disabled={period >= current} onClick={() => setPeriod(shiftMonth(period, 1))}>
                Next month
              </Button>
            </div>
            <div className="tiles">
              <StatCard label="Active reps" value={reps.filter((r) => r.status === "active").length} />
              <StatCard label="Shops talked to" value={sum("leads")} />
              <StatCard label="Sign-ups" value={sum("signups")} hint={`${percent(sum("signups"), sum("leads"))} of shops talked to`} />
              <StatCard label="Using it" value={sum("using")} hint={`${percent(sum("using"), sum("signups"))} of sign-ups`} />
            </div>
            <RepAlerts alerts={repAlerts(q.data)} />
            {reps.length === 0 ? (
              <EmptyBox>No sales reps yet. Add a rep and send them the invite link; they sign in at /rep.</EmptyBox>
            ) : (
              <div className="admin-table-wrap">
                <table className="admin-table">
                  <thead>
                    <tr>
                      <th>Rep</th>
                      <th>Status</th>
                      <th>Training</th>
                      <th>Talked to</th>
                      <th>Demos</th>
                      <th>Sign-ups</th>
                      <th>Using it</th>
                      <th>Sign-up rate</th>
                      <th>Late follow-ups</th>
                      <th>Last active</th>
                    </tr>
                  </thead>
                  <tbody>
                    {reps.map((r) => {
                      const targetLeads = r.target_leads ?? q.data!.settings.rep_target_leads;
                      const targetSignups = r.target_signups ?? q.data!.settings.rep_target_signups;
                      return (
                        <tr key={r.id}>
                          <td>
                            <Link to={`/admin/reps/${r.id}`}>{r.name}</Link>
                            <div className="hint">{[r.area, r.code].filter(Boolean).join(" · ")}</div>
                          </td>
                          <td>
                            <Badge tone={r.status === "active" ? "good" : r.status === "paused" ? "warn" : "neutral"}>{statusLabel[r.status]}</Badge>
                          </td>
                          <td>{trainingBadge(r.training)}</td>
                          <td>
                            <Badge tone={r.month.leads >= targetLeads ? "good" : "neutral"}>{r.month.leads}</Badge> <span className="hint">of {targetLeads}</span>
                          </td>
                          <td>{r.month.demos}</td>
                          <td>
                            {r.month.signups} <span className="hint">of {targetSignups}</span>
                          </td>
                          <td>{r.month.using}</td>
                          <td>{r.month.leads ? percent(r.month.signups, r.month.leads) : "–"}</td>
                          <td>{r.overdue > 0 ? <Badge tone="bad">{r.overdue}</Badge> : 0}</td>
                          <td>{r.last_lead_at ? relativeDays(r.last_lead_at) : r.has_account ? "No shops yet" : "Not signed in yet"}</td>
                        </tr>
                      );
                    })}
                  </tbody>
                </table>
              </div>
            )}
          </Section>
          <Section title="Shops they are talking to">
            <LeadList reps={reps} />
          </Section>
          <Section title="Targets and settings">
            <RepSettingsForm settings={q.data.settings} moduleCount={repTrainingModules.length} mayChange={adminCan(me, "everything")} />
          </Section>
        </>
      )}
      {form ? <RepForm rep={form.rep} settings={q.data?.settings} onClose={() => setForm(null)} onInvite={(name, phone, token) => setInvite({ name, phone, token })} /> : null}
      {invite ? <InviteDialog {...invite} onClose={() => setInvite(null)} /> : null}
    </PageFrame>
  );
}
