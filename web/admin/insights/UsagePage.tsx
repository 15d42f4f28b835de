// Who has the app, how long they spend in it and what they do there, counted per device.
import { Link } from "react-router";
import { insightsApi } from "../api";
import { actionLabel, durationText, formatCount, languageName, percent, relativeDays, screenLabels, visitorCountryName } from "../format";
import { useAdminQuery } from "../query";
import { BarList, EmptyBox, ErrorBox, Loading, PageFrame, Section, StatCard } from "../ui/blocks";
import { DayBarChart } from "../ui/charts";
import { average } from "./average";
import { PeriodPills, usePeriod } from "./period";
import { shares } from "./shares";
import type { LabelValue, Usage } from "./types";

export function UsagePage() {
  const [days, setDays] = usePeriod();
  const q = useAdminQuery(["usage", days], () => insightsApi.usage(days) as Promise<unknown> as Promise<Usage>);
  return (
    <PageFrame
      title="App usage"
      description="Who has the app, how long they spend in it, and what they do there. Counted per device; days are in Nairobi time."
      actions={<PeriodPills value={days} onChange={setDays} />}
    >
      {q.error && !q.data ? <ErrorBox error={q.error} onRetry={q.refetch} /> : !q.data ? <Loading /> : <Figures u={q.data} />}
    </PageFrame>
  );
}

function Figures({ u }: { u: Usage }) {
  if (Number(u.devices_total) === 0)
    return (
      <EmptyBox>
        Nothing has been measured yet. Counting starts when a phone opens the newly published version of the app; phones that are offline report when they next get a network.
      </EmptyBox>
    );
  const per = (k: "devices" | "new_devices" | "installs") => u.series.map((d) => ({ day: d.date, value: Number(d[k]) }));
  const devicesNote = (n: number) => `${formatCount(n)} · ${percent(n, u.active_devices)}`;
  const hourly = Array.from({ length: 24 }, (_, h) => ({ label: `${h}:00`, value: Number(u.hours.find((x) => Number(x.hour) === h)?.sessions ?? 0) }));
  const breakdowns: [string, LabelValue[], string, ((l: string) => string)?][] = [
    ["Installed or in the browser", u.by_install, "Nothing recorded yet."],
    ["Kind of device", u.by_type, "Nothing recorded yet."],
    ["Operating system", u.by_os, "Nothing recorded yet."],
    ["Phone model", u.by_model.filter((m) => m.label), "Phones have not reported a model yet."],
    ["Browser", u.by_browser, "Nothing recorded yet."],
    ["Language", u.by_language, "Nothing recorded yet.", languageName],
    ["Country", u.by_country, "Nothing recorded yet.", visitorCountryName],
    ["App version", u.by_build, "Nothing recorded yet."],
  ];
  return (
    <>
      <div className="admin-stats">
        <StatCard label="Devices with the app" value={formatCount(u.devices_total)} hint={`${formatCount(u.installed_total)} installed on the home screen`} />
        <StatCard label="Active devices" value={formatCount(u.active_devices)} hint={`${formatCount(u.active_today)} today`} tone="good" />
        <StatCard label="New devices" value={formatCount(u.new_devices)} hint={`${formatCount(u.installs)} installs in this period`} />
        <StatCard label="Businesses using it" value={formatCount(u.businesses_active)} hint={`${formatCount(u.signed_in_devices)} devices signed in`} />
        <StatCard label="Time in the app" value={durationText(u.seconds)} hint="All devices together" />
        <StatCard label="Per device, per day used" value={durationText(average(u.seconds, u.device_days))} hint="Average on days the app was opened" />
        <StatCard label="Times opened" value={formatCount(u.sessions)} hint="A new visit after 30 quiet minutes" />
        <StatCard label="Per visit" value={durationText(average(u.seconds, u.sessions))} hint="Average length of one visit" />
      </div>
      <div className="admin-columns">
        <Section title="Active devices per day">
          <DayBarChart label="Active devices per day" points={per("devices")} />
        </Section>
        <Section title="Time in the app per day (minutes)">
          <DayBarChart label="Time in the app per day (minutes)" points={u.series.map((d) => ({ day: d.date, value: Math.round(Number(d.seconds) / 60) }))} />
        </Section>
        <Section title="New devices per day">
          <DayBarChart label="New devices per day" points={per("new_devices")} />
        </Section>
        <Section title="Installs per day">
          <DayBarChart label="Installs per day" points={per("installs")} />
        </Section>
      </div>
      <Section title="What people do">
        <div className="admin-columns">
          <UseTable title="Screens opened" count="Opened" empty="No screen has been opened in this period." rows={u.screens.map((s) => ({ what: screenLabels(s.name), n: s.views, devices: devicesNote(s.devices), businesses: s.businesses }))} />
          <UseTable title="Records saved" count="Times" empty="Nothing has been saved in this period." rows={u.actions.map((s) => ({ what: actionLabel(s.name), n: s.times, devices: devicesNote(s.devices), businesses: s.businesses }))} />
        </div>
        <h3>When the app is opened (hour of day, Nairobi)</h3>
        <BarList items={hourly} empty="Nothing recorded yet." />
      </Section>
      <Section title="Devices">
        <div className="admin-columns">
          {breakdowns.map(([title, items, empty, name]) => (
            <div key={title}>
              <h3>{title}</h3>
              <BarList items={shares(items, name)} empty={empty} />
            </div>
          ))}
        </div>
      </Section>
      <Section title="Most active businesses">
        {u.businesses.length === 0 ? (
          <EmptyBox>No signed-in business has used the app in this period.</EmptyBox>
        ) : (
          <div className="admin-table-wrap">
            <table className="admin-table">
              <thead>
                <tr>
                  <th>Business</th>
                  <th>Time in app</th>
                  <th>Times opened</th>
                  <th>Devices</th>
                  <th>Last used</th>
                </tr>
              </thead>
              <tbody>
                {u.businesses.map((b) => (
                  <tr key={b.id}>
                    <td>
                      <Link to={`/admin/businesses/${encodeURIComponent(b.id)}`}>{b.name || "Unnamed"}</Link>
                    </td>
                    <td>{durationText(b.seconds)}</td>
                    <td>{formatCount(b.sessions)}</td>
                    <td>{formatCount(b.devices)}</td>
                    <td>{relativeDays(b.last_at)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </Section>
    </>
  );
}

function UseTable({ title, count, empty, rows }: { title: string; count: string; empty: string; rows: { what: string; n: number; devices: string; businesses: number }[] }) {
  return (
    <div>
      <h3>{title}</h3>
      {rows.length === 0 ? (
        <EmptyBox>{empty}</EmptyBox>
      ) : (
        <div className="admin-table-wrap">
          <table className="admin-table">
            <thead>
              <tr>
                <th>What</th>
                <th>{count}</th>
                <th>Devices</th>
                <th>Businesses</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((r, i) => (
                <tr key={`${r.what}-${i}`}>
                  <td>{r.what}</td>
                  <td>{formatCount(r.n)}</td>
                  <td>{r.devices}</td>
                  <td>{formatCount(r.businesses)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}
