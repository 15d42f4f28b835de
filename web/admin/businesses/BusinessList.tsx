// Every shop that has backed up: search, filters kept in the address, 25 a page.
import { useEffect, useState } from "react";
import { Link, useSearchParams } from "react-router";
import { industryPreset } from "../../lib/industries/presets";
import { adminApi } from "../api";
import { formatCount, formatDate, ownerContactLine, relativeDays } from "../format";
import { useAdminQuery } from "../query";
import { Badge, EmptyBox, ErrorBox, Loading, OptionPills, PageFrame, Pager } from "../ui/blocks";
import { AdminSearch, useDebounced } from "../ui/search";

export const BUSINESS_FILTERS = [
  { value: "all", label: "All" },
  { value: "new", label: "New this week" },
  { value: "inactive", label: "Quiet for 30 days" },
  { value: "suspended", label: "Suspended" },
  { value: "helper", label: "Set up by a helper" },
  { value: "test", label: "Test / internal" },
] as const;
type Filter = (typeof BUSINESS_FILTERS)[number]["value"];
const PAGE = 25;

export function readFilter(value: string | null): Filter {
  return BUSINESS_FILTERS.some((f) => f.value === value) ? (value as Filter) : "all";
}

export function BusinessList() {
  const [params, setParams] = useSearchParams();
  const filter = readFilter(params.get("filter"));
  const [search, setSearch] = useState("");
  const [offset, setOffset] = useState(0);
  const settled = useDebounced(search.trim());
  useEffect(() => setOffset(0), [settled, filter]);
  const q = useAdminQuery(["businesses", settled, filter, offset], () => adminApi.businesses(settled, filter, PAGE, offset));

  const chooseFilter = (next: Filter) => {
    const p = new URLSearchParams(params);
    if (next === "all") p.delete("filter");
    else p.set("filter", next);
    setParams(p, { replace: true });
  };

  return (
    <PageFrame title="Businesses" description="Every shop that has backed up to the platform. Shops that never created an account stay on their own phone and are not listed.">
      <AdminSearch placeholder="Search by business, owner, WhatsApp or email" value={search} onChange={setSearch} />
      <OptionPills label="Filter businesses" options={[...BUSINESS_FILTERS]} value={filter} onChange={chooseFilter} />
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : q.data.rows.length === 0 ? (
        <EmptyBox>No business matches.</EmptyBox>
      ) : (
        <>
          <div className="admin-table-wrap">
            <table className="admin-table">
              <thead>
                <tr>
                  <th>Business</th>
                  <th>Type</th>
                  <th>Customers</th>
                  <th>Sales</th>
                  <th>Last active</th>
                  <th>Joined</th>
                </tr>
              </thead>
              <tbody>
                {q.data.rows.map((b) => (
                  <tr key={b.id}>
                    <td>
                      <Link to={`/admin/businesses/${encodeURIComponent(b.id)}`}>{b.name || "Unnamed"}</Link>
                      <div className="admin-row">
                        {b.suspended ? <Badge tone="bad">Suspended</Badge> : null}
                        {b.is_test ? <Badge tone="warn">Test</Badge> : null}
                        {b.set_up_by_helper ? <Badge tone="warn">Helper set up: {b.set_up_by_helper}</Badge> : null}
                      </div>
                      <span className="hint">{ownerContactLine(b)}</span>
                    </td>
                    <td>{b.preset ? industryPreset(b.preset).name.en : "–"}</td>
                    <td>{formatCount(b.customers)}</td>
                    <td>{formatCount(b.sales)}</td>
                    <td>{relativeDays(b.last_activity)}</td>
                    <td>{formatDate(b.registered_at)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <Pager offset={offset} limit={PAGE} total={q.data.total} onOffset={setOffset} />
        </>
      )}
    </PageFrame>
  );
}
