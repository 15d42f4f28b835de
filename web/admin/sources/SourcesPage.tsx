// Website and sources: who visits the site, where new visitors come from and how many of them
// go on to open the app, make an account and back up a shop.
import { insightsApi } from "../api";
import { durationText, formatCount, percent, screenLabels, visitorCountryName } from "../format";
import { average } from "../insights/average";
import { PeriodPills, usePeriod } from "../insights/period";
import { shares } from "../insights/shares";
import type { Acquisition, Landed } from "../insights/types";
import { useAdminQuery } from "../query";
import { BarList, ErrorBox, Loading, PageFrame, Section, StatCard } from "../ui/blocks";
import { DayBarChart } from "../ui/charts";
import { ReachTable, type ReachRow } from "./ReachTable";

export function SourcesPage() {
  const [days, setDays] = usePeriod();
  const q = useAdminQuery(["acquisition", days], () => insightsApi.acquisition(days) as Promise<unknown> as Promise<Acquisition>);
  return (
    <PageFrame title="Website and sources" actions={<PeriodPills value={days} onChange={setDays} />}>
      {q.error && !q.data ? <ErrorBox error={q.error} onRetry={q.refetch} /> : !q.data ? <Loading /> : <Figures a={q.data} />}
    </PageFrame>
  );
}

/** The funnel from a new visitor to a backed-up shop, each step after the first with its share of new visitors. */
export function visitorFunnel(a: Pick<Acquisition, "new_devices" | "opened_app" | "accounts" | "businesses">) {
  const whole = Number(a.new_devices);
  return [
    { label: "New visitors (website or app)", value: whole },
    ...([["Opened the app", a.opened_app], ["Created an account", a.accounts], ["Backed up a business", a.businesses]] as const).map(([label, n]) => ({
      label,
      value: Number(n),
      note: percent(Number(n), whole),
    })),
  ];
}

const landedRows = (rows: Landed[]): ReachRow[] => rows.map((r) => ({ key: r.path, what: r.path, visitors: r.visitors, opened_app: r.opened_app, businesses: r.businesses }));

function Figures({ a }: { a: Acquisition }) {
  const per = (k: "visitors" | "app_opens") => a.series.map((d) => ({ day: d.date, value: Number(d[k]) }));
  const sourceRows = (list: Acquisition["sources"]): ReachRow[] =>
    list.map((s) => ({
      key: `${s.source}|${s.channel}`,
      what: (
        <>
          {s.source}
          <br />
          <span className="hint">{s.channel}</span>
        </>
      ),
      ...s,
    }));
  return (
    <>
      <div className="admin-stats">
        <StatCard label="Website visitors" value={formatCount(a.visitors)} hint={`${formatCount(a.page_views)} pages viewed`} />
        <StatCard label="Time on the website" value={durationText(average(a.site_seconds, a.site_sessions))} hint="Average per visit" />
        <StatCard label="Went on to open the app" value={formatCount(a.opened_app)} hint={`${percent(a.opened_app, a.new_devices)} of new visitors`} tone="good" />
      </div>
      <div className="admin-columns">
        <Section title="Website visitors per day">
          <DayBarChart label="Website visitors per day" points={per("visitors")} />
        </Section>
        <Section title="Devices opening the app for the first time, per day">
          <DayBarChart label="Devices opening the app for the first time, per day" points={per("app_opens")} />
        </Section>
        <Section title="From new visitor to business">
          <BarList items={visitorFunnel(a)} max={Math.max(1, Number(a.new_devices))} empty="Nothing recorded yet." />
        </Section>
        <Section title="All visits by channel">
          <BarList items={shares(a.visits_by_channel)} empty="No visits recorded in this period." />
        </Section>
      </div>
      <Section title="Where new visitors came from">
        <p className="hint">
          Each device is counted once, under the way it first arrived. "Direct" means the address was typed, a saved link or the installed app was opened, or the source could not be
          told.
        </p>
        <ReachTable head="Channel" rows={a.channels.map((c) => ({ key: c.channel, what: c.channel, ...c }))} empty="No new visitors in this period." />
      </Section>
      <Section title="Sources in detail">
        <ReachTable head="Source" rows={sourceRows(a.sources)} empty="No new visitors in this period." />
      </Section>
      <Section title="AI search">
        <ReachTable
          head="Source"
          rows={sourceRows(a.sources.filter((s) => s.channel === "AI search"))}
          empty="No visitor has arrived from an AI assistant (ChatGPT, Perplexity, Gemini, Copilot, Claude and others) in this period."
        />
      </Section>
      <div className="admin-columns">
        <Section title="Blog posts">
          <ReachTable head="Post" rows={landedRows(a.blog)} accounts={false} empty="No visitor has landed on a blog post. Posts are counted here once the blog exists at /blog." />
        </Section>
        <Section title="First page people landed on">
          <ReachTable head="Page" rows={landedRows(a.landings)} accounts={false} empty="No visits recorded in this period." />
        </Section>
      </div>
      {a.campaigns.length > 0 ? (
        <Section title="Campaign links">
          <ReachTable
            head="Campaign"
            extraHead="Source and medium"
            visitorsHead="Visitors"
            accounts={false}
            rows={a.campaigns.map((c) => ({ key: `${c.campaign}|${c.source}|${c.medium}`, what: c.campaign, extra: `${c.source} · ${c.medium}`, ...c }))}
            empty=""
          />
        </Section>
      ) : null}
      <Section title="More detail">
        <div className="admin-columns">
          <div>
            <h3>Website pages viewed</h3>
            <BarList items={a.pages.map((p) => ({ label: screenLabels(p.name), value: Number(p.views), note: `${formatCount(p.visitors)} visitors` }))} empty="No page views in this period." />
          </div>
          <div>
            <h3>Sites that linked here</h3>
            <BarList items={shares(a.referrers)} empty="No visitor arrived from another site." />
          </div>
          <div>
            <h3>Country</h3>
            <BarList items={shares(a.countries, visitorCountryName)} empty="Nothing recorded yet." />
          </div>
        </div>
      </Section>
    </>
  );
}
