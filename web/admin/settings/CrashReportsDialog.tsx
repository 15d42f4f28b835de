// The reports behind one fault: where in the code, and each report's device and business.
import { Link } from "react-router";
import { Button, Dialog } from "../../ui/kit";
import { insightsApi, type DeviceFields } from "../api";
import { deviceLine, formatDateTime, screenLabels, visitorCountryName } from "../format";
import { useAdminQuery } from "../query";
import { ErrorBox, Loading } from "../ui/blocks";
import type { CrashGroup } from "./rules";

interface Report extends DeviceFields {
  at: string;
  route: string | null;
  app_build: string;
  online: boolean;
  business_id: string | null;
  business_name: string | null;
  ip: string | null;
  country: string | null;
}

export function CrashReportsDialog({ group, onClose }: { group: CrashGroup; onClose: () => void }) {
  const q = useAdminQuery(["crash", group.fingerprint], () => insightsApi.crashDetail(group.fingerprint) as Promise<unknown> as Promise<{ reports: Report[] }>);
  return (
    <Dialog open onOpenChange={(o) => (o ? undefined : onClose())} title="Fault reports" className="admin-dialog admin-dialog-scroll">
      <h2>Fault reports</h2>
      <p className="hint">
        <code>{group.message}</code>
      </p>
      <div className="admin-stack">
        <strong>Where in the code (latest report)</strong>
        {group.stack ? <pre>{group.stack}</pre> : <p className="hint">No detail was sent with this report.</p>}
        <p className="hint">A fault that comes back after being marked fixed shows as not fixed again.</p>
        {q.error && !q.data ? (
          <ErrorBox error={q.error} onRetry={q.refetch} />
        ) : !q.data ? (
          <Loading />
        ) : (
          <ul className="admin-list">
            {q.data.reports.map((r, i) => (
              <li key={`${r.at}-${i}`} className="card">
                <strong>
                  {formatDateTime(r.at)} · {r.route ? screenLabels(r.route) : "unknown screen"}
                </strong>
                <span className="hint admin-line">
                  {deviceLine(r) || "Unknown device"} · version {r.app_build || "unknown"}
                  {r.online === false ? " · was offline" : ""}
                </span>
                <span className="hint admin-line">
                  {r.business_id ? <Link to={`/admin/businesses/${encodeURIComponent(r.business_id)}`}>{r.business_name || "Business"}</Link> : "Not signed in"}
                  {r.ip ? ` · ${r.ip}${r.country ? ` (${visitorCountryName(r.country)})` : ""}` : ""}
                </span>
              </li>
            ))}
          </ul>
        )}
      </div>
      <div className="admin-actions">
        <Button kind="secondary" className="btn-small" onClick={onClose}>
          Close
        </Button>
      </div>
    </Dialog>
  );
}
