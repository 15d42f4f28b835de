// How the platform is doing right now: businesses, who is active, what shops have recorded and
// the newest shops.
import { Link } from "react-router";
import { adminApi } from "../api";
import { formatCount, formatDate, formatMoney, ownerContactLine, percent } from "../format";
import { useAdminQuery } from "../query";
import { Badge, EmptyBox, ErrorBox, Loading, PageFrame, Section, StatCard } from "../ui/blocks";
import type { Overview } from "./types";

export function OverviewPage() {
  const q = useAdminQuery(["overview"], () => adminApi.overview() as Promise<unknown> as Promise<Overview>);
  return (
    <PageFrame title="Overview" description="How the platform is doing right now.">
      {q.error && !q.data ? <ErrorBox error={q.error} onRetry={q.refetch} /> : !q.data ? <Loading /> : <Figures o={q.data} />}
    </PageFrame>
  );
}

function Figures({ o }: { o: Overview }) {
  return (
    <>
      <div className="admin-stats">
        <StatCard label="Businesses" value={formatCount(o.businesses)} hint={`${formatCount(o.new_businesses_7d)} new this week`} />
        <StatCard label="Active in the last 7 days" value={formatCount(o.active_7d)} hint={`${percent(o.active_7d, o.businesses)} of all businesses`} tone="good" />
      </div>
      <Link to="/admin/businesses?filter=suspended" className="card admin-row">
        <span>Suspended businesses</span>
        <Badge tone={o.suspended > 0 ? "warn" : "neutral"}>{formatCount(o.suspended)}</Badge>
      </Link>
      <Section title="What shops have recorded">
        <div className="admin-stats">
          <StatCard label="Customers" value={formatCount(o.customers)} />
          <StatCard label="Products" value={formatCount(o.products)} />
          <StatCard label="Sales" value={formatCount(o.sales)} />
          <StatCard label="Value of sales" value={formatMoney(o.sales_value)} />
          <StatCard label="Accounts" value={formatCount(o.accounts)} />
        </div>
      </Section>
      <Section title="Newest businesses">
        <p>
          <Link to="/admin/businesses">See all</Link>
        </p>
        {o.recent_businesses.length === 0 ? (
          <EmptyBox>Nothing yet.</EmptyBox>
        ) : (
          <ul className="admin-list">
            {o.recent_businesses.map((b) => (
              <li key={b.id} className="card admin-row">
                <span>
                  <Link to={`/admin/businesses/${encodeURIComponent(b.id)}`}>{b.name || "Unnamed"}</Link>
                  <span className="hint"> {ownerContactLine(b)}</span>
                </span>
                <span className="hint">{formatDate(b.registered_at)}</span>
              </li>
            ))}
          </ul>
        )}
      </Section>
    </>
  );
}
