// The partners of the referral programme: who applied, their codes and the shops they brought,
// pending ones first.
import { useState } from "react";
import { adminApi } from "../api";
import { phoneDisplay } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { Badge, EmptyBox, ErrorBox, Loading, Section, StatCard, type AdminTone } from "../ui/blocks";
import { PartnerReview, type PartnerRow } from "./PartnerReview";

interface Overview {
  active: number;
  pending: number;
  partners: PartnerRow[];
}

const tones: Record<PartnerRow["status"], AdminTone> = { pending: "warn", active: "good", paused: "neutral", rejected: "bad" };
const labels: Record<PartnerRow["status"], string> = { pending: "Pending", active: "Active", paused: "Paused", rejected: "Rejected" };

export function PartnerList() {
  const me = useMe();
  const canEdit = adminCan(me, "everything");
  const q = useAdminQuery(["referral-overview"], () => adminApi.referralOverview() as Promise<unknown> as Promise<Overview>);
  const [open, setOpen] = useState<PartnerRow | null>(null);
  const partners = q.data?.partners ?? [];
  return (
    <Section title={`Partners (${partners.length})`}>
      <p className="hint">
        Partners apply at {window.location.origin}/partners with the code they want. Their code works only while they are Active.
      </p>
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : (
        <>
          <div className="admin-stats">
            <StatCard label="Active partners" value={q.data.active} tone="good" />
            <StatCard label="Waiting for review" value={q.data.pending} tone={q.data.pending > 0 ? "warn" : "neutral"} />
          </div>
          {partners.length === 0 ? (
            <EmptyBox>No partner has applied yet.</EmptyBox>
          ) : (
            <div className="admin-table-wrap">
              <table className="admin-table">
                <thead>
                  <tr>
                    <th>Partner</th>
                    <th>Code</th>
                    <th>Where they post</th>
                    <th>Shops</th>
                    <th>Status</th>
                    {/* No hidden text here: taken out of the flow, it would widen the page past the table's scroll box. */}
                    <th aria-label="Review" />
                  </tr>
                </thead>
                <tbody>
                  {partners.map((p) => (
                    <tr key={p.id}>
                      <td>
                        <strong>{p.name}</strong>
                        <div className="hint">{[p.email, p.phone ? phoneDisplay(p.phone) : ""].filter(Boolean).join(" · ")}</div>
                      </td>
                      <td>{p.code}</td>
                      <td>{p.channel || "–"}</td>
                      <td>{p.signups} joined</td>
                      <td>
                        <Badge tone={tones[p.status]}>{labels[p.status]}</Badge>
                      </td>
                      <td>
                        <button type="button" className="btn btn-secondary btn-small" onClick={() => setOpen(p)}>
                          {canEdit ? "Review" : "View"}
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </>
      )}
      <PartnerReview partner={open} canEdit={canEdit} onClose={() => setOpen(null)} />
    </Section>
  );
}
