// The expenses list: the owner sees every expense and the month's total; a helper sees their own.
import { useMemo, useState } from "react";
import { Plus, Receipt } from "lucide-react";
import { useBusiness, useExpenses, useMayDo, useRole, useUserName } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { expenseCategoryLabel } from "../../lib/expenses/categories";
import type { Expense } from "../../lib/expenses/records";
import { formatDate } from "../../lib/i18n";
import { getStoredLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, roundMoney } from "../../lib/money";
import { mobileMoneyLabel, useCountry } from "../../lib/region";
import { EmptyState, ListSkeleton, RowList, ShowMore, StatTile, useWindowedRows } from "../kit";
import { PageGateView } from "../page-gate";
import { FloatingAction, PageHeader } from "../page-header";
import { ExpenseSheet } from "./ExpenseSheet";
import "./expenses.css";

/** What a person sees: everything for the owner, their own records for a helper; newest first. */
export function visibleExpenses(expenses: readonly Expense[], owner: boolean, userName: string): Expense[] {
  return expenses.filter((e) => e.deleted_at == null && (owner || e.created_by === userName)).sort((a, b) => b.spent_at - a.spent_at);
}

export function spentThisMonth(expenses: readonly Expense[], now: number): number {
  const d = new Date(now);
  const first = new Date(d.getFullYear(), d.getMonth(), 1).getTime();
  return roundMoney(expenses.reduce((sum, e) => (e.spent_at >= first ? sum + e.amount : sum), 0));
}

export function ExpensesScreen() {
  const t = useT();
  const language = getStoredLanguage() ?? "en";
  useCountry();
  const role = useRole();
  const on = useFeature("expenses");
  const business = useBusiness();
  const userName = useUserName() ?? "";
  const all = useExpenses() as Expense[] | undefined;
  const mayAdd = useMayDo("expenses");
  const owner = role === "owner";
  const [open, setOpen] = useState<Expense | "new" | null>(null);
  const rows = useMemo(() => (all ? visibleExpenses(all, owner, userName) : undefined), [all, owner, userName]);
  const windowed = useWindowedRows(rows, owner);
  const gate = pageGate({ role, partOn: on });
  if (gate === "off") return <PageGateView gate={gate} title={t("expensesTitle")} back="/more" />;

  const money = (x: number) => formatMoney(x, business?.currency);
  const methodLabel = (m: string) => (m === "cash" ? t("methodCash") : m === "bank" ? t("methodBank") : mobileMoneyLabel(t));
  return (
    <section className="page expenses-page">
      <PageHeader title={t("expensesTitle")} back="/more" />
      {role === undefined || rows === undefined ? (
        <ListSkeleton />
      ) : (
        <>
          {owner && (
            <div className="expenses-total">
              <StatTile label={t("expensesThisMonth")} value={money(spentThisMonth(rows, Date.now()))} />
            </div>
          )}
          {!mayAdd && <p className="hint">{t("helperNotAllowed")}</p>}
          {rows.length === 0 ? (
            <EmptyState icon={Receipt} title={t("expensesNone")} hint={t("expensesHint")} />
          ) : (
            <RowList>
              {windowed.visible.map((e) => {
                const title = `${t(expenseCategoryLabel(e.category))}${e.note ? ` · ${e.note}` : ""}`;
                const below = [formatDate(e.spent_at, language), methodLabel(e.method), ...(owner ? [e.created_by] : [])].filter(Boolean).join(" · ");
                const body = (
                  <>
                    <Receipt className="row-icon" aria-hidden="true" />
                    <span className="row-text">
                      <span className="row-title">{title}</span>
                      <span className="row-subtitle">{below}</span>
                    </span>
                    <span className="row-trailing">{money(e.amount)}</span>
                  </>
                );
                return owner ? (
                  <button type="button" key={e.id} className="row-link expense-row" onClick={() => setOpen(e)}>
                    {body}
                  </button>
                ) : (
                  <div key={e.id} className="row-link expense-row">
                    {body}
                  </div>
                );
              })}
            </RowList>
          )}
          <ShowMore windowed={windowed} />
          {mayAdd && <FloatingAction label={t("expenseAdd")} icon={Plus} onClick={() => setOpen("new")} />}
        </>
      )}
      {open && <ExpenseSheet expense={open === "new" ? undefined : open} onClose={() => setOpen(null)} />}
    </section>
  );
}
