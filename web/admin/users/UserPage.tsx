// One account: its businesses (with view-as for a Super Admin), sign-in help and its use of
// the app over the last 30 days.
import { Link } from "react-router";
import { viewAsLink } from "../../data/view-copy";
import { insightsApi, type BusinessUsage } from "../api";
import { actionLabel, deviceLine, durationText, formatDate, formatDateTime, relativeDays, screenLabels } from "../format";
import { adminCan, roleLabels, useMe } from "../me";
import { useAdminQuery } from "../query";
import { Back } from "../businesses/BusinessPage";
import { Badge, BarList, EmptyBox, ErrorBox, Loading, PageFrame, Section, StatCard } from "../ui/blocks";
import { SignInHelp, type HelpUser } from "./SignInHelp";

interface UserDetail {
  user: HelpUser & { created_at: string; admin_role: "super_admin" | "support" | null };
  businesses: { business_id: string; name: string | null; joined_at: string; display_name: string; role: "owner" | "helper" }[];
  seconds_30d: number;
  sessions_30d: number;
  devices: BusinessUsage["devices"];
  sign_ins: BusinessUsage["sign_ins"];
  screens: BusinessUsage["screens"];
  actions: BusinessUsage["actions"];
  errors: BusinessUsage["errors"];
}

export function UserPage({ id }: { id: string }) {
  const me = useMe();
  const q = useAdminQuery(["user", id], () => insightsApi.userDetail(id) as Promise<unknown> as Promise<UserDetail>);
  const back = <Back to="/admin/users" label="Users" />;
  if (q.error && !q.data)
    return (
      <PageFrame title="User" back={back}>
        <ErrorBox error={q.error} onRetry={q.refetch} />
      </PageFrame>
    );
  if (!q.data)
    return (
      <PageFrame title="User" back={back}>
        <Loading />
      </PageFrame>
    );
  const d = q.data;
  const u = d.user;
  return (
    <PageFrame back={back} title={u.email || "No email"} description={`Account created ${formatDate(u.created_at)} · last signed in ${relativeDays(u.last_sign_in_at)}`}>
      <Section title="Account">
        <div className="admin-row">
          <Badge tone={u.confirmed ? "good" : "warn"}>{u.confirmed ? "Email confirmed" : "Email not confirmed"}</Badge>
          {u.admin_role ? <Badge tone="good">{roleLabels[u.admin_role]}</Badge> : null}
        </div>
        <h3>Businesses</h3>
        {d.businesses.length === 0 ? (
          <EmptyBox>None. This person has an account but has not backed up a business or joined one.</EmptyBox>
        ) : (
          <>
            <ul className="admin-list">
              {d.businesses.map((b) => (
                <li key={b.business_id} className="card admin-row">
                  <span>
                    <Link to={`/admin/businesses/${encodeURIComponent(b.business_id)}`}>{b.name || "Unnamed"}</Link>
                    <span className="hint">
                      {" "}
                      Joined {formatDate(b.joined_at)}
                      {b.display_name ? ` · known there as ${b.display_name}` : ""}
                    </span>
                  </span>
                  <Badge>{b.role === "owner" ? "Owner" : "Helper"}</Badge>
                  {adminCan(me, "everything") ? (
                    <a href={viewAsLink(u.id, b.business_id)} target="_blank" rel="noopener noreferrer">
                      View as
                    </a>
                  ) : null}
                </li>
              ))}
            </ul>
            <p className="hint">View as opens their app in a new tab, on a copy of the business. Nothing you do there changes their records. Each view is written to the activity log.</p>
          </>
        )}
      </Section>

      <SignInHelp user={u} signedInDevices={d.sign_ins.length} />

      <Section title="Use of the app, last 30 days">
        <div className="admin-stats">
          <StatCard label="Time in app" value={durationText(d.seconds_30d)} />
          <StatCard label="Visits" value={d.sessions_30d} />
          <StatCard label="Devices" value={d.devices.length} />
          <StatCard label="Last signed in" value={formatDateTime(u.last_sign_in_at)} />
        </div>
        <div className="admin-columns">
          <div>
            <h3>Screens opened most</h3>
            <BarList items={d.screens.map((s) => ({ label: screenLabels(s.name), value: s.views }))} empty="No screen recorded yet." />
          </div>
          <div>
            <h3>Records saved most</h3>
            <BarList items={d.actions.map((a) => ({ label: actionLabel(a.name), value: a.times }))} empty="Nothing saved yet." />
          </div>
        </div>
        <h3>Devices</h3>
        {d.devices.length === 0 ? (
          <EmptyBox>No device has reported in yet. A phone appears here after it opens the app with a network while signed in.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {d.devices.map((x) => (
              <li key={x.device_id} className="card">
                <strong>{deviceLine(x) || "Unknown device"}</strong> <Badge tone={x.installed ? "good" : "neutral"}>{x.installed ? "Installed" : "Browser"}</Badge>
                <p className="hint">
                  Last seen {relativeDays(x.last_seen)} · {durationText(x.seconds_total)}
                </p>
              </li>
            ))}
          </ul>
        )}
        <h3>Signed in now</h3>
        {d.sign_ins.length === 0 ? (
          <EmptyBox>Not signed in anywhere at the moment.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {d.sign_ins.map((s, i) => (
              <li key={i} className="card">
                {deviceLine(s) || "Unknown device"} · signed in {formatDateTime(s.created_at)} · last used {formatDateTime(s.last_used)}
              </li>
            ))}
          </ul>
        )}
        <h3>Faults this person met, last 30 days</h3>
        {d.errors.length === 0 ? (
          <EmptyBox>No fault reported in the last 30 days.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {d.errors.map((e, i) => (
              <li key={i} className="card">
                <code className="admin-fault">{e.message}</code>
                <p className="hint">
                  {formatDateTime(e.at)} · {e.route ? screenLabels(e.route) : "unknown screen"} · version {e.app_build || "unknown"}
                </p>
              </li>
            ))}
          </ul>
        )}
      </Section>
    </PageFrame>
  );
}
