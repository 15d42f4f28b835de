// Projections: sign-ups, active businesses, sales and website visits in the months ahead, from
// today's figures and a scenario's assumptions. An estimate, not a promise.
import { useMemo, useState } from "react";
import { adminApi, insightsApi } from "../api";
import { formatCount } from "../format";
import type { Acquisition, Analytics, Overview } from "../insights/types";
import { useAdminQuery } from "../query";
import { ErrorBox, Loading, OptionPills, PageFrame, Section, StatCard } from "../ui/blocks";
import { Assumptions } from "./Assumptions";
import { MonthTable } from "./MonthTable";
import { INPUT_KEYS, measureInputs, monthFrame, pastMonths, projectionModel, scenarioInputs, thisMonthSoFar, type InputKey, type Mode } from "./model";
import { OutlookChart } from "./OutlookChart";
import { inputNotes, longMonth, projectionNumber } from "./texts";
import { loadView, saveView, type Horizon, type OwnNumbers, type ProjectionView } from "./view";
import "./projections.css";

interface Loaded {
  overview: Overview;
  analytics: Analytics;
  acq30: Acquisition;
  acq90: Acquisition;
}

const HORIZONS = [
  { value: "3" as Horizon, label: "3 months" },
  { value: "6" as Horizon, label: "6 months" },
  { value: "12" as Horizon, label: "12 months" },
];

export function ProjectionsPage() {
  const q = useAdminQuery(["projections"], async (): Promise<Loaded> => {
    const [overview, analytics, acq30, acq90] = await Promise.all([adminApi.overview(), adminApi.analytics(90), insightsApi.acquisition(30), insightsApi.acquisition(90)]);
    return { overview, analytics, acq30, acq90 } as unknown as Loaded;
  });
  const [view, setView] = useState<ProjectionView>(() => loadView());
  const change = (next: ProjectionView) => {
    setView(next);
    saveView(next);
  };
  return (
    <PageFrame
      title="Projections"
      description="Projects sign-ups, active businesses, sales and website visits from today's figures and the assumptions below. An estimate, not a promise."
      actions={<OptionPills label="How far ahead to project" options={HORIZONS} value={view.horizon} onChange={(horizon) => change({ ...view, horizon })} />}
    >
      {q.error && !q.data ? <ErrorBox error={q.error} onRetry={q.refetch} /> : !q.data ? <Loading /> : <Projection data={q.data} view={view} onView={change} />}
    </PageFrame>
  );
}

function Projection({ data, view, onView }: { data: Loaded; view: ProjectionView; onView: (v: ProjectionView) => void }) {
  const { overview, analytics, acq30, acq90 } = data;
  const measured = useMemo(
    () => measureInputs(analytics.series, overview.active_30d, acq30.series.map((d) => Number(d.visitors)), acq90.series.map((d) => Number(d.visitors))),
    [analytics, overview, acq30, acq90],
  );
  const now = Date.now();
  const frame = monthFrame(now, Number(view.horizon));
  const soFar = thisMonthSoFar(analytics.series, acq30.series, acq30.visitors, frame.thisMonth);
  const past = pastMonths(analytics.series, analytics.businesses_before, frame.thisMonth);
  const businesses = Number(overview.businesses) || 0;
  const start = { businesses, active: Math.min(businesses, Number(overview.active_30d) || 0), newPerMonth: measured.inputs.newBusinesses };
  const modes: Mode[] = view.own ? ["cautious", "expected", "ambitious", "own"] : ["cautious", "expected", "ambitious"];
  const lines = modes.map((m) => [m, projectionModel(start, scenarioInputs(measured.inputs, m, view.own), frame, soFar)] as [Mode, ReturnType<typeof projectionModel>]);
  const inputs = scenarioInputs(measured.inputs, view.mode, view.own);
  const rows = lines.find(([m]) => m === view.mode)?.[1] ?? lines[1][1];
  const last = rows[rows.length - 1];
  const lastMonth = frame.ahead[frame.ahead.length - 1] ?? frame.thisMonth;

  const type = (key: InputKey, text: string) => {
    // The first keystroke starts from the numbers on screen, so only the typed box changes.
    const base: OwnNumbers = view.mode === "own" && view.own ? view.own : (Object.fromEntries(INPUT_KEYS.map((k) => [k, String(inputs[k])])) as OwnNumbers);
    onView({ ...view, mode: "own", own: { ...base, [key]: text } });
  };
  const visitors = measured.inputs.visitors;
  return (
    <>
      {measured.history < 30 ? (
        <p className="card projection-warning" role="note">
          {measured.history === 0
            ? "Nothing has been recorded yet, so there is nothing to project from. Type the numbers you expect below."
            : `Only ${measured.history} days of real figures so far. Monthly numbers are scaled up from those days and some rates start as placeholders (the note under each box says which). Read these as rough ranges, not forecasts; they correct themselves as more days come in.`}
        </p>
      ) : null}
      <div className="admin-stats">
        <StatCard label={`Businesses by end of ${longMonth(lastMonth)}`} value={projectionNumber(last.businesses)} hint={`${formatCount(businesses)} today`} />
        <StatCard label="Active businesses" value={projectionNumber(last.active)} hint={`${formatCount(start.active)} today`} tone="good" />
      </div>
      <Assumptions
        mode={view.mode}
        own={view.own}
        inputs={inputs}
        notes={inputNotes(measured)}
        firstMonth={frame.ahead[0] ?? frame.thisMonth}
        onMode={(mode) => onView({ ...view, mode })}
        onType={type}
        onClear={() => onView({ ...view, mode: "expected", own: null })}
      />
      <OutlookChart lines={lines} mode={view.mode} past={past} />
      <MonthTable rows={rows} mode={view.mode} />
      <Section title="What this starts from">
        <div className="admin-stats">
          <StatCard
            label="Sign-up pace"
            value={`${projectionNumber(measured.inputs.newBusinesses)} / month`}
            hint={`${formatCount(measured.joined30)} joined in the last 30 days${measured.history < 30 ? `, counted over ${Math.max(7, measured.history)} days` : ""}`}
          />
          <StatCard
            label="Website visitors"
            value={`${formatCount(visitors)} / month`}
            hint={visitors > 0 ? `about ${((measured.inputs.newBusinesses / visitors) * 100).toFixed(1)}% of them start a business` : "No website visit measured yet"}
          />
          <StatCard label="Businesses now" value={formatCount(businesses)} hint={`${formatCount(start.active)} active in the last 30 days`} />
        </div>
      </Section>
    </>
  );
}
