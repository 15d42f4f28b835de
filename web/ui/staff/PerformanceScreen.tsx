// The owner's staff performance: each person's sales value for a period, best first, with their
// details and day-by-day chart; across the owner's shops on this device when asked.
import { useMemo, useState } from "react";
import { Trophy } from "lucide-react";
import { useBusiness, useReturns, useRole, useSales } from "../../data/live";
import { useFeature, useToolOn } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { formatDay } from "../../lib/region/dates";
import { personSeries, staffFigures, type PayReturn, type PaySale, type PersonFigures, type ShopRecords, type StaffMember } from "../../lib/staff/pay";
import { ChoiceGroup, EmptyState, ListSkeleton, Sheet, StatTile } from "../kit";
import { PageHeader } from "../page-header";
import { PageGateView } from "../page-gate";
import { BarChart } from "../today/charts";
import { usePeriodPicker } from "../today/period-picker";
import { useOtherShops } from "./other-shops";
import "./staff.css";

const DAY = 86_400_000;
const percent = (share: number) => Math.round(share * 100);

export function PerformanceScreen() {
  const t = useT();
  const language = useLanguage();
  const role = useRole();
  const on = useFeature("staff_performance");
  const multi = useFeature("multi_shop");
  const servedBy = useToolOn("staff");
  const business = useBusiness();
  const sales = useSales() as PaySale[] | undefined;
  const returns = useReturns() as PayReturn[] | undefined;
  const owner = role === "owner";
  const others = useOtherShops(owner && on && multi);
  const [shop, setShop] = useState<string>("open");
  const [person, setPerson] = useState<PersonFigures | null>(null);
  const { from, to, picker } = usePeriodPicker("month");
  const money = (x: number) => formatMoney(x, business?.currency || undefined);

  const records = useMemo((): ShopRecords[] | undefined => {
    if (!sales || !returns) return undefined;
    const mine: ShopRecords = { sales, returns, staff: (business?.settings?.staff ?? []) as StaffMember[], servedBy };
    if (shop === "open") return [mine];
    if (shop === "all") return [mine, ...(others ?? []).map((o) => o.records)];
    const other = others?.find((o) => o.db === shop);
    return other ? [other.records] : [mine];
  }, [sales, returns, business, servedBy, shop, others]);
  const figures = useMemo(() => (records ? staffFigures(records, from, to) : undefined), [records, from, to]);
  const series = useMemo(() => {
    if (!person || !records || to - from <= DAY) return null;
    const days = personSeries(records, person.key, from, to);
    return days.map((d) => ({ label: days.length > 14 ? String(new Date(d.day).getDate()) : formatDay(d.day, language), value: d.value }));
  }, [person, records, from, to, language]);

  const gate = pageGate({ role, ownerOnly: true, partOn: on });
  if (gate !== "open" && gate !== "loading")
    return (
      <section className="page performance-page">
        <PageGateView gate={gate} title={t("otPerfTitle")} back="/more" />
      </section>
    );
  const largest = Math.max(0, ...(figures?.rows ?? []).map((r) => r.value));
  return (
    <section className="page performance-page" data-ready={figures ? "" : undefined}>
      <PageHeader title={t("otPerfTitle")} back="/more" />
      <p className="hint">{t("otPerfHint")}</p>
      {multi && others && others.length > 0 ? (
        <ChoiceGroup
          label={t("otPerfShop")}
          options={[
            { value: "open", label: business?.name || t("otShopNoName") },
            ...others.map((o) => ({ value: o.db, label: o.name || t("otShopNoName") })),
            { value: "all", label: t("otAllShops") },
          ]}
          value={shop}
          onChange={setShop}
        />
      ) : null}
      {picker}
      {!figures ? (
        <ListSkeleton />
      ) : figures.rows.length === 0 ? (
        <EmptyState icon={Trophy} title={t("otPerfEmpty")} hint={t("otPerfEmptyHint")} />
      ) : (
        <>
          <div className="tiles">
            <StatTile label={t("otPerfTotal")} value={money(figures.total)} />
            <StatTile label={t("otPerfSalesCount")} value={figures.sales} />
          </div>
          <div className="perf-list" role="list">
            {figures.rows.map((r, i) => (
              <div role="listitem" key={r.key} className="row-item">
                <button type="button" className="card perf-row" data-person={r.name} onClick={() => setPerson(r)}>
                  <span className="perf-row-head">
                    <span>{`${i + 1}. ${r.name || t("otPerfNoName")}`}</span>
                    <span>{money(r.value)}</span>
                  </span>
                  <span className="perf-bar" aria-hidden="true">
                    <span style={{ width: `${largest > 0 ? Math.max(0, (r.value / largest) * 100) : 0}%` }} />
                  </span>
                  <span className="hint">
                    {t("otPerfShare", { percent: percent(r.share) })} · {t("otPerfCountLine", { count: r.sales, average: money(r.average) })}
                  </span>
                </button>
              </div>
            ))}
          </div>
        </>
      )}
      <p className="hint">{t("otPerfNote")}</p>
      {person ? (
        <Sheet open onOpenChange={(o) => !o && setPerson(null)} title={person.name || t("otPerfNoName")}>
          <dl className="perf-details">
            <Detail label={t("otPerfValueAfter")} value={money(person.value)} />
            <Detail label={t("otPerfSalesCount")} value={String(person.sales)} />
            <Detail label={t("otPerfAverage")} value={money(person.average)} />
            <Detail label={t("otPerfItemsPerSale")} value={String(Math.round(person.items_per_sale * 10) / 10)} />
            <Detail label={t("otPerfReturns")} value={`${person.returns} · ${money(person.returns_value)}`} />
            <Detail label={t("otPerfDiscounts")} value={money(person.discounts)} />
            <Detail label={t("otPerfCancelled")} value={`${person.cancelled} · ${money(person.cancelled_value)}`} />
            <Detail label={t("otPerfShareLabel")} value={`${percent(person.share)}%`} />
          </dl>
          {series ? <BarChart title={t("otPerfTrend")} points={series} format={money} /> : null}
        </Sheet>
      ) : null}
    </section>
  );
}

function Detail({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}
