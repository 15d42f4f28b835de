// The Today screen on the desk: the same figures as a dashboard, with a 14-day chart, the
// latest sales, who owes and what runs low.
import { useMemo, useState } from "react";
import { Plus, UserPlus } from "lucide-react";
import type { SyncRecord } from "../../data/db";
import { useCustomers, useProducts, useReturns, useSales, useStockLevels } from "../../data/live";
import { useBalances } from "../../lib/figures";
import { formatTimeWith } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { formatAmount, saleBadge, salePaymentState, startOfDay, type Balances } from "../../lib/money";
import type { DayPoint } from "../../lib/insights";
import { formatTime } from "../../lib/region/dates";
import { AppLink as Link } from "../app-link";
import { ButtonLink, StatTile, StatusPill } from "../kit";
import { TodayFirstSteps } from "../onboarding";
import { PageHeader } from "../page-header";
import { HeldTodayLine } from "./held";
import { ActionCards, BackupCard, ChangeText, CountUp, actionCards, changePercent, longDay } from "./parts";
import { dateFormat, remembered } from "./remembered";
import { lowStock, useTodayFigures, type TodayFigures } from "./use-today-figures";
import "./today.css";

export function TodayDashboard() {
  const t = useT();
  const f = useTodayFigures(14);
  const cards = actionCards(f, t);
  const yesterday = f.week?.[f.week.length - 2]?.value ?? 0;
  return (
    <section className="page today-page today-dashboard">
      <PageHeader
        title={t("navToday")}
        action={
          <div className="today-head-actions">
            <ButtonLink to="/customers?add=true" kind="secondary">
              <UserPlus aria-hidden="true" />
              {t("addCustomer")}
            </ButtonLink>
            <ButtonLink to="/sales/new">
              <Plus aria-hidden="true" />
              {t("newSale")}
              <kbd className="key-hint">F2</kbd>
            </ButtonLink>
          </div>
        }
      />
      <p className="hint today-date">{longDay(f.now, f.language)}</p>
      <TodayFirstSteps />
      {f.owner && (
        <div className="tiles today-tiles">
          <div className="tile" data-figure="sales-today">
            <span className="tile-label">{t("salesToday")}</span>
            <span className="tile-value today-total">
              <CountUp value={f.todayTotal} format={f.money} />
            </span>
            <span className="hint today-count">
              {f.todayCount === undefined ? "" : f.todayCount === 1 ? t("salesTodayOne") : t("salesTodayCount", { count: f.todayCount })}{" "}
              {f.todayTotal !== undefined && <ChangeText percent={changePercent(f.todayTotal, yesterday)} hideZero />}
            </span>
            <HeldTodayLine from={f.today} money={f.money} />
          </div>
          <Link to="/customers" className="today-tile-link" data-tile="owed">
            <StatTile label={t("customersOweYou")} value={f.owed === undefined ? "–" : f.money(f.owed)} tone={(f.owed ?? 0) > 0 ? "warn" : "neutral"} />
          </Link>
          <Link to="/sales" className="today-tile-link" data-tile="overdue">
            <StatTile label={t("overdue")} value={f.due ? f.money(f.due.overdue) : "–"} tone={(f.due?.overdue ?? 0) > 0 ? "bad" : "neutral"} />
          </Link>
          {f.stockOn && f.lowCount > 0 ? (
            <Link to="/stock?low=true" className="today-tile-link" data-tile="low">
              <StatTile label={t("dkRunningLow")} value={String(f.lowCount)} tone="warn" />
            </Link>
          ) : (
            <Link to="/sales" className="today-tile-link" data-tile="week">
              <StatTile label={t("dueThisWeek")} value={f.due ? f.money(f.due.dueThisWeek) : "–"} />
            </Link>
          )}
        </div>
      )}
      <div className={`today-grid${f.owner ? "" : " helper"}`}>
        {f.owner && f.week && <SalesChart points={f.week} money={f.money} language={f.language} />}
        <div className="card today-panel">
          <h2>{t("dkToDo")}</h2>
          {cards.length > 0 ? <ActionCards cards={cards} /> : <p className="hint">{t("dkNothingToDo")}</p>}
          {f.owner && f.account === null && <BackupCard />}
        </div>
        <LatestSales f={f} />
        {f.owner && <WhoOwes money={f.money} />}
        {f.owner && f.stockOn && <RunningLow />}
      </div>
    </section>
  );
}

function SalesChart({ points, money, language }: { points: DayPoint[]; money: (x: number) => string; language: string }) {
  const t = useT();
  const [pointed, setPointed] = useState<number | null>(null);
  const max = Math.max(1, ...points.map((p) => p.value));
  const shown = points[pointed ?? points.length - 1];
  return (
    <div className="card today-panel today-chart">
      <h2>{t("dkSales14")}</h2>
      <p className="hint today-chart-tip">
        {longDay(shown.label, language)} · <strong>{money(shown.value)}</strong>
      </p>
      <div className="today-chart-bars" onMouseLeave={() => setPointed(null)}>
        {points.map((p, i) => (
          <button
            key={p.start}
            type="button"
            className={`today-chart-slot${i === points.length - 1 ? " today" : ""}`}
            aria-label={`${longDay(p.label, language)} · ${money(p.value)}`}
            data-value={p.value}
            onMouseEnter={() => setPointed(i)}
            onFocus={() => setPointed(i)}
            onBlur={() => setPointed(null)}
          >
            <span className="bar-strip-bar" style={{ height: `${Math.max(3, (p.value / max) * 100)}%` }} />
            <span className="bar-strip-day">{new Date(p.label).getDate()}</span>
          </button>
        ))}
      </div>
    </div>
  );
}

const SHORT_DAY: Intl.DateTimeFormatOptions = { day: "numeric", month: "short" };

function LatestSales({ f }: { f: TodayFigures }) {
  const t = useT();
  const sales = useSales();
  const balances = useBalances();
  const returns = useReturns();
  const latest = useMemo(() => {
    const out: SyncRecord[] = [];
    for (const s of sales ?? []) {
      if (s.kind !== "sale") continue;
      out.push(s);
      if (out.length === 8) break;
    }
    return out;
  }, [sales]);
  const shortDay = dateFormat(f.language, SHORT_DAY);
  const state = balances && returns ? salePaymentState(balances, returns as never) : undefined;
  const today = startOfDay(f.now);
  const time = (at: number) => (at >= today ? formatTime(at, f.language) : formatTimeWith(shortDay, at));
  return (
    <div className="card today-panel today-latest">
      <div className="today-panel-head">
        <h2>{t("dkLatestSales")}</h2>
        <Link to="/sales">{t("dkSeeAll")}</Link>
      </div>
      {sales && latest.length === 0 ? (
        <p className="hint">{t("noSalesHint")}</p>
      ) : (
        <ul className="today-rows">
          {latest.map((s) => {
            const badge = state ? saleBadge(s as never, state(s as never)) : undefined;
            return (
              <li key={s.id}>
                <Link to={`/sales/${s.id}`} className="today-row" data-sale={s.number as string}>
                  <span className="today-row-time">{time(s.sold_at as number)}</span>
                  <span className="today-row-name">{(s.customer_name as string) || t("walkIn")}</span>
                  <span className="today-row-items hint">{((s.items as { name: string }[]) ?? []).map((l) => l.name).join(", ")}</span>
                  <span className={`today-row-total${s.status === "void" ? " struck" : ""}`}>{f.money(s.total as number)}</span>
                  {badge && <StatusPill tone={badge.tone === "warning" ? "warn" : badge.tone}>{t(badge.key, badge.amount !== undefined ? { amount: f.money(badge.amount) } : undefined)}</StatusPill>}
                </Link>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}

const largestDebts = remembered((balances: Balances, customers: SyncRecord[]) => {
  const names = new Map(customers.map((c) => [c.id, c.name as string]));
  return [...balances.customers]
    .filter(([id, b]) => b.balance > 0 && names.has(id))
    .sort((a, b) => b[1].balance - a[1].balance)
    .slice(0, 6)
    .map(([id, b]) => ({ id, name: names.get(id)!, balance: b.balance }));
});

function WhoOwes({ money }: { money: (x: number) => string }) {
  const t = useT();
  const balances = useBalances();
  const customers = useCustomers();
  const top = balances && customers ? largestDebts(balances, customers) : undefined;
  return (
    <div className="card today-panel">
      <h2>{t("dkWhoOwes")}</h2>
      {top && top.length === 0 ? (
        <p className="hint">{t("dkNoDebts")}</p>
      ) : (
        <ul className="today-rows">
          {(top ?? []).map((c) => (
            <li key={c.id}>
              <Link to={`/customers/${c.id}`} className="today-row" data-owes={c.name}>
                <span className="today-row-name">{c.name}</span>
                <span className="today-row-total">{money(c.balance)}</span>
              </Link>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function RunningLow() {
  const t = useT();
  const products = useProducts();
  const levels = useStockLevels();
  const low = products && levels ? lowStock(products, levels).slice(0, 6) : undefined;
  return (
    <div className="card today-panel">
      <h2>{t("dkRunningLow")}</h2>
      {low && low.length === 0 ? (
        <p className="hint">{t("dkStockFine")}</p>
      ) : (
        <ul className="today-rows">
          {(low ?? []).map(({ p, onHand }) => (
            <li key={p.id}>
              <Link to={`/stock/${p.id}`} className="today-row" data-low={p.name as string}>
                <span className="today-row-name">{p.name as string}</span>
                <span className={`today-row-total${onHand <= 0 ? " today-none" : ""}`}>
                  {formatAmount(onHand)} {p.base_unit as string}
                </span>
              </Link>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
