// Every change made from the console, newest first, 50 a page.
import { useState } from "react";
import { Link } from "react-router";
import { adminApi } from "../api";
import { formatDateTime } from "../format";
import { useAdminQuery } from "../query";
import { EmptyBox, ErrorBox, Loading, PageFrame, Pager } from "../ui/blocks";
import { auditActionLabel, detailsLine } from "./rules";
import "./settings.css";

interface Entry {
  id: number;
  at: string;
  admin_email: string;
  action: string;
  target_type: string;
  target_id: string;
  target_label: string;
  details: Record<string, unknown>;
}

const PAGE = 50;

export function ActivityPage() {
  const [offset, setOffset] = useState(0);
  const q = useAdminQuery(["audit", offset], () => adminApi.audit(PAGE, offset) as Promise<unknown> as Promise<{ total: number; rows: Entry[] }>);
  return (
    <PageFrame title="Activity log" description="Every change made from this console, newest first. Entries cannot be edited or removed here.">
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : q.data.rows.length === 0 ? (
        <EmptyBox>No changes have been made yet.</EmptyBox>
      ) : (
        <>
          <div className="admin-table-wrap">
            <table className="admin-table">
              <thead>
                <tr>
                  <th>When</th>
                  <th>Who</th>
                  <th>What</th>
                  <th>On</th>
                </tr>
              </thead>
              <tbody>
                {q.data.rows.map((e) => {
                  const line = detailsLine(e.details);
                  return (
                    <tr key={e.id}>
                      <td>{formatDateTime(e.at)}</td>
                      <td>{e.admin_email || "–"}</td>
                      <td>
                        {auditActionLabel(e.action)}
                        {line ? <span className="hint admin-line">{line}</span> : null}
                      </td>
                      <td>
                        {e.target_type === "business" && e.target_id ? (
                          <Link to={`/admin/businesses/${encodeURIComponent(e.target_id)}`}>{e.target_label || "Business"}</Link>
                        ) : (
                          e.target_label || "–"
                        )}
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
          <Pager offset={offset} limit={PAGE} total={q.data.total} onOffset={setOffset} />
        </>
      )}
    </PageFrame>
  );
}
