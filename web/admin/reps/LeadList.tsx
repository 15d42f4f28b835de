// The shops the reps talk to: every rep's, or one rep's (read-only on the rep's page), by
// filter and search, 50 a page, with "Move" for shops the platform has not matched.
import { useEffect, useState } from "react";
import { Link } from "react-router";
import { ownValue } from "../../lib/own";
import { Button } from "../../ui/kit";
import type { RepLead } from "../../portals/rep/types";
import { formatDate, phoneDisplay } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { Badge, EmptyBox, ErrorBox, Loading, OptionPills, Pager } from "../ui/blocks";
import { AdminSearch, useDebounced } from "../ui/search";
import { repsApi, type ConsoleRep, type LeadFilter } from "./api";
import { reasonLabel, stageLabel } from "./labels";
import { MoveLeadDialog, moveTargets } from "./MoveLead";

const PAGE = 50;
const FILTERS: { value: LeadFilter; label: string }[] = [
  { value: "all", label: "All" },
  { value: "open", label: "Open" },
  { value: "overdue", label: "Follow-up late" },
  { value: "stale", label: "Quiet 2 weeks" },
  { value: "unverified", label: "Signed up, not found" },
  { value: "verified", label: "Confirmed sign-ups" },
  { value: "lost", label: "Not interested" },
];

/** `rep` fixes the list to one rep and leaves out the rep choice, the rep column and "Move". */
export function LeadList({ reps, rep }: { reps: ConsoleRep[]; rep?: string }) {
  const me = useMe();
  const [search, setSearch] = useState("");
  const [chosen, setChosen] = useState("");
  const [filter, setFilter] = useState<LeadFilter>("all");
  const [offset, setOffset] = useState(0);
  const [moving, setMoving] = useState<RepLead | null>(null);
  const settled = useDebounced(search.trim());
  const repId = rep ?? (chosen || null);
  useEffect(() => setOffset(0), [settled, filter, repId]);
  const q = useAdminQuery(["rep-leads", repId, filter, settled, offset], () => repsApi.repLeads(repId, filter, settled, PAGE, offset));
  const mayMove = !rep && adminCan(me, "support");

  return (
    <>
      <AdminSearch placeholder="Search shop, owner, area or phone" value={search} onChange={setSearch} />
      {rep ? null : (
        <select className="admin-select" aria-label="Rep" value={chosen} onChange={(e) => setChosen(e.target.value)}>
          <option value="">All reps</option>
          {reps.map((r) => (
            <option key={r.id} value={r.id}>
              {r.name}
            </option>
          ))}
        </select>
      )}
      <OptionPills label="Which shops" options={FILTERS} value={filter} onChange={setFilter} />
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : q.data.rows.length === 0 ? (
        <EmptyBox>No shops here.</EmptyBox>
      ) : (
        <>
          <div className="admin-table-wrap">
            <table className="admin-table reps-leads">
              <thead>
                <tr>
                  <th>Shop</th>
                  <th>Phone</th>
                  {rep ? null : <th>Rep</th>}
                  <th>Stage</th>
                  <th>Follow-up</th>
                  <th>Last update</th>
                  {mayMove ? <th /> : null}
                </tr>
              </thead>
              <tbody>
                {q.data.rows.map((l) => (
                  <tr key={l.id}>
                    <td>
                      {l.verified && l.business_id ? <Link to={`/admin/businesses/${encodeURIComponent(l.business_id)}`}>{l.shop_name}</Link> : l.shop_name}
                      {l.owner_name || l.area ? <div className="hint">{[l.owner_name, l.area].filter(Boolean).join(" · ")}</div> : null}
                      {l.notes ? <div className="hint reps-lead-notes">{l.notes}</div> : null}
                    </td>
                    <td>{phoneDisplay(l.phone) || "—"}</td>
                    {rep ? null : <td>{l.rep_id ? <Link to={`/admin/reps/${l.rep_id}`}>{l.rep_name}</Link> : l.rep_name}</td>}
                    <td>
                      <div className="admin-row">
                        {ownValue(stageLabel, l.stage) ?? l.stage}
                        {l.stage === "lost" ? <span className="hint">{reasonLabel(l.lost_reason)}</span> : null}
                        {l.stage === "signed_up" && !l.verified ? <Badge tone="warn">Not found yet</Badge> : null}
                        {l.already_shop ? <Badge>Had already joined</Badge> : null}
                      </div>
                    </td>
                    <td>{l.next_follow_up ? formatDate(l.next_follow_up) : "—"}</td>
                    <td>{formatDate(l.last_activity_at)}</td>
                    {mayMove ? (
                      <td>
                        {!l.verified && moveTargets(l, reps).length > 0 ? (
                          <Button kind="secondary" className="btn-small" onClick={() => setMoving(l)}>
                            Move
                          </Button>
                        ) : null}
                      </td>
                    ) : null}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <Pager offset={offset} limit={PAGE} total={q.data.total} onOffset={setOffset} />
        </>
      )}
      {moving ? <MoveLeadDialog lead={moving} reps={reps} onClose={() => setMoving(null)} /> : null}
    </>
  );
}
