// A rep's figures since they joined, the warnings among them, and why shops said no.
import { BarList, Section, StatCard } from "../ui/blocks";
import { lateText, quietText, unverifiedText } from "./alerts";
import type { RepDetail } from "./api";
import { reasonLabel } from "./labels";

export function AllTime({ rep }: { rep: RepDetail }) {
  const t = rep.totals;
  const warnings = [t.quiet > 0 ? quietText(t.quiet) : "", t.unverified > 0 ? unverifiedText(t.unverified) : "", rep.overdue > 0 ? lateText(rep.overdue) : ""].filter(Boolean);
  const reasons = Object.entries(rep.lost_reasons ?? {})
    .map(([reason, n]) => ({ label: reasonLabel(reason), value: n }))
    .sort((a, b) => b.value - a.value || a.label.localeCompare(b.label));
  return (
    <Section title="All time">
      <div className="tiles">
        <StatCard label="Shops on list" value={t.leads} />
        <StatCard label="Still open" value={t.open} />
        <StatCard label="Said no" value={t.lost} />
        <StatCard label="Sign-ups" value={t.signups} />
        <StatCard label="Using it" value={t.using} />
      </div>
      {warnings.length ? (
        <ul className="admin-list">
          {warnings.map((w) => (
            <li key={w} className="card admin-box">
              {w}
            </li>
          ))}
        </ul>
      ) : null}
      {reasons.length ? (
        <>
          <h3>Why shops said no</h3>
          <BarList items={reasons} empty="" />
        </>
      ) : null}
    </Section>
  );
}
