// Growth and use over a period: sign-ups, selling, the road from account to active shop, which
// parts of the app shops use, how their customers paid and the busiest shops.
import { Link } from "react-router";
import { ownValue } from "../../lib/own";
import { adminApi } from "../api";
import { formatCount, formatMoney, percent } from "../format";
import { useAdminQuery } from "../query";
import { BarList, EmptyBox, ErrorBox, Loading, PageFrame, Section, StatCard } from "../ui/blocks";
import { DayBarChart } from "../ui/charts";
import { PeriodPills, usePeriod } from "./period";
import type { Analytics } from "./types";

const METHODS: Record<string, string> = { cash: "Cash", mpesa: "M-Pesa", bank: "Bank" };

export function AnalyticsPage() {
  const [days, setDays] = usePeriod();
  const q = useAdminQuery(["analytics", days], () => adminApi.analytics(days) as Promise<unknown> as Promise<Analytics>);
  return (
    <PageFrame title="Analytics" description="Growth and use of the app. Days are counted in Nairobi time." actions={<PeriodPills value={days} onChange={setDays} />}>
      {q.error && !q.data ? <ErrorBox error={q.error} onRetry={q.refetch} /> : !q.data ? <Loading /> : <Figures a={q.data} />}
    </PageFrame>
  );
}

/** Funnel and adoption rows: each count with its share of a whole. */
export function shareRows(rows: [string, number][], whole: number): { label: string; value: number; note: string }[] {
  return rows.map(([label, value]) => ({ label, value, note: percent(value, whole) }));
}

/** Customer payments by method, most used first. */
export function methodRows(methods: Record<string, number>): { label: string; value: number; note: string }[] {
  const total = Object.values(methods).reduce((t, n) => t + Number(n), 0);
  return Object.entries(methods)
    .sort((a, b) => Number(b[1]) - Number(a[1]) || a[0].localeCompare(b[0]))
    .map(([m, n]) => ({ label: ownValue(METHODS, m) ?? m, value: Number(n), note: percent(Number(n), total) }));
}

function Figures({ a }: { a: Analytics }) {
  const sum = (k: "new_businesses" | "sales" | "sales_value") => a.series.reduce((t, d) => t + Number(d[k]), 0);
  const per = (k: "new_businesses" | "selling_businesses" | "sales") => a.series.map((d) => ({ day: d.date, value: Number(d[k]) }));
  const f = a.funnel;
  const top = Math.max(f.accounts, f.businesses);
  const funnel = [
    { label: "Accounts created", value: f.accounts },
    { label: "Backed up a business", value: f.businesses },
    ...shareRows([["Added a customer", f.with_customers], ["Recorded a sale", f.with_sales], ["Active in the last 7 days", f.active_7d]], f.businesses),
  ];
  const ad = a.adoption;
  const adoption = shareRows(
    [["Products and stock", ad.products], ["Credit sales (deni)", ad.credit_sales], ["Quotes", ad.quotes], ["Suppliers and purchases", ad.purchases], ["Helpers", ad.helpers], ["VAT on documents", ad.vat]],
    ad.businesses,
  );
  return (
    <>
      <div className="admin-stats">
        <StatCard label="New businesses" value={formatCount(sum("new_businesses"))} />
        <StatCard label="Sales recorded" value={formatCount(sum("sales"))} />
        <StatCard label="Value of sales" value={formatMoney(sum("sales_value"))} />
      </div>
      <div className="admin-columns">
        <Section title="New businesses per day">
          <DayBarChart label="New businesses per day" points={per("new_businesses")} />
        </Section>
        <Section title="Businesses that made a sale, per day">
          <DayBarChart label="Businesses that made a sale, per day" points={per("selling_businesses")} />
        </Section>
        <Section title="Sales recorded per day">
          <DayBarChart label="Sales recorded per day" points={per("sales")} />
        </Section>
        <Section title="From account to active shop">
          <BarList items={funnel} max={Math.max(1, top)} empty="Nothing recorded yet." />
        </Section>
        <Section title="Which parts of the app businesses use">
          <BarList items={adoption} max={Math.max(1, ad.businesses)} empty="Nothing recorded yet." />
        </Section>
        <Section title="How shops' customers paid">
          <BarList items={methodRows(a.payment_methods)} empty="No customer payment recorded in this period." />
        </Section>
      </div>
      <Section title="Busiest businesses (all time)">
        {a.top_businesses.length === 0 ? (
          <EmptyBox>No sales recorded yet.</EmptyBox>
        ) : (
          <div className="admin-table-wrap">
            <table className="admin-table">
              <thead>
                <tr>
                  <th>Business</th>
                  <th>Sales</th>
                  <th>Value</th>
                </tr>
              </thead>
              <tbody>
                {a.top_businesses.map((b) => (
                  <tr key={b.id}>
                    <td>
                      <Link to={`/admin/businesses/${encodeURIComponent(b.id)}`}>{b.name || "Unnamed"}</Link>
                    </td>
                    <td>{formatCount(b.sales)}</td>
                    <td>{formatMoney(b.sales_value)}</td>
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
