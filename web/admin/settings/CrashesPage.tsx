// Faults that the app and the website report by themselves, grouped by kind and message. Every
// text here came from a device, so it is drawn as text, never as markup.
import { useState } from "react";
import { insightsApi } from "../api";
import { formatCount, relativeDays, screenLabels } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { PeriodPills, usePeriod } from "../insights/period";
import { adminAction, Badge, EmptyBox, ErrorBox, Loading, OptionPills, PageFrame, Section, StatCard } from "../ui/blocks";
import { DayBarChart } from "../ui/charts";
import { CrashReportsDialog } from "./CrashReportsDialog";
import { crashKindLabel, visitsWithoutFault, type CrashGroup } from "./rules";
import "./settings.css";

interface Crashes {
  open: number;
  kinds: number;
  errors: number;
  devices: number;
  sessions: number;
  sessions_with_errors: number;
  series: { date: string; errors: number }[];
  groups: CrashGroup[];
}

type Show = "open" | "all";
const SHOW: { value: Show; label: string }[] = [
  { value: "open", label: "Not fixed" },
  { value: "all", label: "All" },
];

export function CrashesPage() {
  const [days, setDays] = usePeriod();
  const [show, setShow] = useState<Show>("open");
  const q = useAdminQuery(["crashes", days, show], () => insightsApi.crashes(days, show) as Promise<unknown> as Promise<Crashes>);
  return (
    <PageFrame
      title="Crash reports"
      description="Faults the app and website report by themselves. Reports made offline arrive when the phone next has a network."
      actions={
        <>
          <PeriodPills value={days} onChange={setDays} />
          <span className="hint">Show</span>
          <OptionPills label="Show" options={SHOW} value={show} onChange={setShow} />
        </>
      }
    >
      {q.error && !q.data ? <ErrorBox error={q.error} onRetry={q.refetch} /> : !q.data ? <Loading /> : <Loaded c={q.data} show={show} />}
    </PageFrame>
  );
}

function Loaded({ c, show }: { c: Crashes; show: Show }) {
  const may = adminCan(useMe(), "support");
  const [open, setOpen] = useState<CrashGroup | null>(null);
  return (
    <>
      <div className="admin-stats">
        <StatCard label="Kinds of fault not fixed" value={formatCount(c.open)} tone={c.open > 0 ? "bad" : "good"} hint={`${formatCount(c.kinds)} kinds seen in this period`} />
        <StatCard label="Reports" value={formatCount(c.errors)} />
        <StatCard label="Devices affected" value={formatCount(c.devices)} />
        <StatCard label="Visits without a fault" value={visitsWithoutFault(c.sessions, c.sessions_with_errors)} hint={`${formatCount(c.sessions)} visits measured`} />
      </div>
      <Section title="Reports per day">
        <DayBarChart label="Reports per day" points={(c.series ?? []).map((d) => ({ day: d.date, value: Number(d.errors) }))} />
      </Section>
      <Section title="Faults">
        {c.groups.length === 0 ? (
          <EmptyBox>{show === "open" ? "No unfixed faults in this period." : "No faults reported in this period."}</EmptyBox>
        ) : (
          <ul className="admin-list">
            {c.groups.map((g) => (
              <li key={g.fingerprint} className="card admin-row">
                <span className="admin-grow">
                  <code className="admin-line">{g.message}</code>
                  <span className="hint admin-line">
                    {crashKindLabel(g.kind)} · on {g.route ? screenLabels(g.route) : "unknown screen"} · last {relativeDays(g.last_at)} · first {relativeDays(g.ever_first_at)}
                  </span>
                  <span className="hint admin-line">
                    {formatCount(g.businesses)} businesses · versions {g.builds.length ? g.builds.join(", ") : "unknown"}
                  </span>
                </span>
                <Badge tone={g.resolved ? "good" : "bad"}>{g.resolved ? "Marked fixed" : "Not fixed"}</Badge>
                <Badge>{`${formatCount(g.times)} reports`}</Badge>
                <Badge>{`${formatCount(g.devices)} devices`}</Badge>
                <button type="button" className="admin-link" onClick={() => setOpen(g)}>
                  See reports
                </button>
                {may ? (
                  <button
                    type="button"
                    className="admin-link"
                    onClick={() => void adminAction(() => insightsApi.resolveCrash(g.fingerprint, !g.resolved, ""), g.resolved ? "Opened again" : "Marked as fixed")}
                  >
                    {g.resolved ? "Open again" : "Mark as fixed"}
                  </button>
                ) : null}
              </li>
            ))}
          </ul>
        )}
      </Section>
      {open ? <CrashReportsDialog group={open} onClose={() => setOpen(null)} /> : null}
    </>
  );
}
