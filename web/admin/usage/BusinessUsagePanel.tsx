// How one business uses the app, from its usage reports. Every text a device sent (error
// messages, screen names, device models) is drawn as text, never as markup.
import { insightsApi, type BusinessUsage } from "../api";
import { actionLabel, deviceLine, durationText, formatDateTime, relativeDays, screenLabels, visitorCountryName } from "../format";
import { useAdminQuery } from "../query";
import { Badge, BarList, EmptyBox, ErrorBox, Loading, Section, StatCard } from "../ui/blocks";

export function BusinessUsagePanel({ businessId }: { businessId: string }) {
  const q = useAdminQuery(["business-usage", businessId], () => insightsApi.businessUsage(businessId));
  if (q.error && !q.data) return <ErrorBox error={q.error} onRetry={q.refetch} />;
  if (!q.data) return <Loading />;
  return <UsageSections usage={q.data} />;
}

function UsageSections({ usage }: { usage: BusinessUsage }) {
  return (
    <div className="admin-usage">
      <Section title="Use of the app">
        <div className="admin-stats">
          <StatCard label="Time in app, 7 days" value={durationText(usage.seconds_7d)} />
          <StatCard label="Time in app, 30 days" value={durationText(usage.seconds_30d)} />
          <StatCard label="Visits, 30 days" value={usage.sessions_30d} />
          <StatCard label="Days used, of 30" value={usage.days_active_30d} />
          <StatCard label="Last used" value={usage.last_at ? formatDateTime(usage.last_at) : "not yet"} />
        </div>
        <div className="admin-columns">
          <div>
            <h3>Screens opened most, 30 days</h3>
            <BarList items={usage.screens.map((s) => ({ label: screenLabels(s.name), value: s.views }))} empty="No screen recorded yet." />
          </div>
          <div>
            <h3>Records saved most, 30 days</h3>
            <BarList items={usage.actions.map((a) => ({ label: actionLabel(a.name), value: a.times }))} empty="Nothing saved yet." />
          </div>
        </div>
      </Section>

      <Section title="Devices">
        {usage.devices.length === 0 ? (
          <EmptyBox>No device has reported in yet. A phone appears here after it opens the app with a network while signed in.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {usage.devices.map((d) => (
              <li key={d.device_id} className="card">
                <strong>{deviceLine(d) || "Unknown device"}</strong> <Badge tone={d.installed ? "good" : "neutral"}>{d.installed ? "Installed" : "Browser"}</Badge>
                <p className="hint">
                  {[d.screen, d.app_build ? `· version ${d.app_build}` : "", d.email ?? ""].filter(Boolean).join(" ")}
                </p>
                <p className="hint">
                  {d.ip || "–"} · {visitorCountryName(d.country)}
                </p>
                <p className="hint">
                  Last seen {relativeDays(d.last_seen)} · first {relativeDays(d.first_seen)} · {durationText(d.seconds_total)}
                </p>
              </li>
            ))}
          </ul>
        )}
      </Section>

      <Section title="Signed in now">
        {usage.sign_ins.length === 0 ? (
          <EmptyBox>Not signed in anywhere at the moment.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {usage.sign_ins.map((s, i) => (
              <li key={i} className="card">
                <strong>{s.email || "No email"}</strong>
                <p className="hint">
                  {deviceLine(s) || "Unknown device"} · {s.ip || "–"}
                </p>
                <p className="hint">
                  Signed in {formatDateTime(s.created_at)} · last used {formatDateTime(s.last_used)}
                </p>
              </li>
            ))}
          </ul>
        )}
      </Section>

      <Section title="Latest visits">
        {usage.sessions.length === 0 ? (
          <EmptyBox>No visit recorded yet.</EmptyBox>
        ) : (
          <div className="admin-table-wrap">
            <table className="admin-table">
              <thead>
                <tr>
                  <th>Started</th>
                  <th>Who and device</th>
                  <th>Internet address</th>
                  <th>Time</th>
                  <th>Screens</th>
                  <th>Saves</th>
                </tr>
              </thead>
              <tbody>
                {usage.sessions.map((s, i) => (
                  <tr key={i}>
                    <td>{formatDateTime(s.started_at)}</td>
                    <td>
                      {s.email || "Not signed in"}
                      <br />
                      <span className="hint">
                        {deviceLine(s) || "Unknown device"}
                        {s.installed ? " · installed app" : " · browser"}
                      </span>
                    </td>
                    <td>
                      {s.ip || "–"}
                      <br />
                      <span className="hint">{visitorCountryName(s.country)}</span>
                    </td>
                    <td>{durationText(s.seconds)}</td>
                    <td>{s.pages}</td>
                    <td>{s.actions}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </Section>

      <Section title={`Faults, last 30 days · ${usage.errors_30d}`}>
        {usage.errors.length === 0 ? (
          <EmptyBox>No fault reported in the last 30 days.</EmptyBox>
        ) : (
          <ul className="admin-list" data-faults>
            {usage.errors.map((e, i) => (
              <li key={i} className="card">
                <code className="admin-fault">{e.message}</code>
                <p className="hint">
                  {formatDateTime(e.at)} · {e.route ? screenLabels(e.route) : "unknown screen"}
                  {deviceLine(e) ? ` · ${deviceLine(e)}` : ""} · version {e.app_build || "unknown"}
                </p>
              </li>
            ))}
          </ul>
        )}
      </Section>
    </div>
  );
}
