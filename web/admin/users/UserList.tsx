// Everyone with an account: search by e-mail or business name, 25 a page.
import { useEffect, useState } from "react";
import { Link } from "react-router";
import { adminApi } from "../api";
import { formatDate, relativeDays } from "../format";
import { roleLabels } from "../me";
import { useAdminQuery } from "../query";
import { Badge, EmptyBox, ErrorBox, Loading, PageFrame, Pager } from "../ui/blocks";
import { AdminSearch, useDebounced } from "../ui/search";

export interface UserRow {
  id: string;
  email: string | null;
  confirmed: boolean;
  admin_role: "super_admin" | "support" | null;
  is_test: boolean;
  businesses: { business_id: string; name: string | null; role: "owner" | "helper" }[];
  last_sign_in_at: string | null;
  created_at: string;
}

const PAGE = 25;

export function UserList() {
  const [search, setSearch] = useState("");
  const [offset, setOffset] = useState(0);
  const settled = useDebounced(search.trim());
  useEffect(() => setOffset(0), [settled]);
  const q = useAdminQuery(["users", settled, offset], () => adminApi.users(settled, PAGE, offset) as Promise<unknown> as Promise<{ rows: UserRow[]; total: number }>);
  return (
    <PageFrame title="Users" description="Everyone with an account: shop owners, their helpers, and admins. Open one for devices, sign-ins and sign-in help.">
      <AdminSearch placeholder="Search by email or business name" value={search} onChange={setSearch} />
      {q.error && !q.data ? (
        <ErrorBox error={q.error} onRetry={q.refetch} />
      ) : !q.data ? (
        <Loading />
      ) : q.data.rows.length === 0 ? (
        <EmptyBox>No account matches.</EmptyBox>
      ) : (
        <>
          <div className="admin-table-wrap">
            <table className="admin-table">
              <thead>
                <tr>
                  <th>Account</th>
                  <th>Businesses</th>
                  <th>Last signed in</th>
                  <th>Created</th>
                </tr>
              </thead>
              <tbody>
                {q.data.rows.map((u) => (
                  <tr key={u.id}>
                    <td>
                      <Link to={`/admin/users/${encodeURIComponent(u.id)}`}>{u.email || "No email"}</Link>
                      <div className="admin-row">
                        {!u.confirmed ? <Badge tone="warn">Email not confirmed</Badge> : null}
                        {u.admin_role ? <Badge tone="good">{roleLabels[u.admin_role]}</Badge> : null}
                        {u.is_test ? <Badge tone="warn">Test</Badge> : null}
                      </div>
                    </td>
                    <td>
                      {u.businesses.length === 0
                        ? "None"
                        : u.businesses.map((b) => (
                            <div key={b.business_id}>
                              <Link to={`/admin/businesses/${encodeURIComponent(b.business_id)}`}>{b.name || "Unnamed"}</Link>
                              {b.role === "owner" ? " · owner" : " · helper"}
                            </div>
                          ))}
                    </td>
                    <td>{relativeDays(u.last_sign_in_at)}</td>
                    <td>{formatDate(u.created_at)}</td>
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
