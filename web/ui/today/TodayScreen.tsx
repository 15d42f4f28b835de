// The Today screen on a phone: today's sales for the owner, the quick buttons, what is owed,
// and what needs doing now.
import { Plus, UserPlus } from "lucide-react";
import { useT } from "../../lib/i18n/useT";
import { ButtonLink, StatTile } from "../kit";
import { AppLink as Link } from "../app-link";
import { TodayFirstSteps } from "../onboarding";
import { PageHeader } from "../page-header";
import { BarStrip } from "./BarStrip";
import { HeldTodayLine } from "./held";
import { ActionCards, BackupCard, CountUp, actionCards } from "./parts";
import { useTodayFigures } from "./use-today-figures";
import "./today.css";

export function TodayScreen() {
  const t = useT();
  const f = useTodayFigures(7);
  const cards = actionCards(f, t);
  const lowTile =
    f.stockOn && f.lowCount > 0 ? (
      <Link to="/stock?low=true" className="today-tile-link" data-tile="low">
        <StatTile label={t("lowStockCount", { count: f.lowCount })} value={String(f.lowCount)} tone="warn" />
      </Link>
    ) : null;
  return (
    <section className="page today-page">
      <PageHeader title={t("navToday")} />
      {f.owner && (
        <div className="card today-sales" data-figure="sales-today">
          <span className="tile-label">{t("salesToday")}</span>
          <strong className="today-total">
            <CountUp value={f.todayTotal} format={f.money} />
          </strong>
          {f.todayCount !== undefined && <span className="hint today-count">{f.todayCount === 1 ? t("salesTodayOne") : t("salesTodayCount", { count: f.todayCount })}</span>}
          <HeldTodayLine from={f.today} money={f.money} />
          {f.week && <BarStrip points={f.week} money={f.money} language={f.language} />}
        </div>
      )}
      <div className="today-actions">
        <ButtonLink to="/sales/new">
          <Plus aria-hidden="true" />
          {t("newSale")}
        </ButtonLink>
        <ButtonLink to="/customers?add=true" kind="secondary">
          <UserPlus aria-hidden="true" />
          {t("addCustomer")}
        </ButtonLink>
      </div>
      <TodayFirstSteps />
      {f.owner ? (
        <div className="tiles today-tiles">
          <Link to="/customers" className="today-tile-link" data-tile="owed">
            <StatTile label={t("customersOweYou")} value={f.owed === undefined ? "–" : f.money(f.owed)} tone={(f.owed ?? 0) > 0 ? "warn" : "neutral"} />
          </Link>
          <Link to="/sales" className="today-tile-link" data-tile="overdue">
            <StatTile label={t("overdue")} value={f.due ? f.money(f.due.overdue) : "–"} tone={(f.due?.overdue ?? 0) > 0 ? "bad" : "neutral"} />
          </Link>
          <Link to="/sales" className="today-tile-link" data-tile="week">
            <StatTile label={t("dueThisWeek")} value={f.due ? f.money(f.due.dueThisWeek) : "–"} />
          </Link>
          {lowTile ?? (
            <Link to="/customers" className="today-tile-link" data-tile="customers">
              <StatTile label={t("navCustomers")} value={String(f.customerCount)} />
            </Link>
          )}
        </div>
      ) : (
        lowTile && <div className="tiles today-tiles">{lowTile}</div>
      )}
      {cards.length > 0 && <ActionCards cards={cards} />}
      {f.owner && f.account === null && <BackupCard />}
    </section>
  );
}
