// The owner's activity log: who cancelled, refunded, discounted, changed or deleted what, and
// when, also on a helper's phone. Entries are grouped by day, newest first.
import { useMemo, useState } from "react";
import {
  Ban,
  Calculator,
  CalendarCheck,
  CalendarX,
  CircleX,
  ClipboardCheck,
  Gift,
  History,
  Package,
  PenLine,
  Pencil,
  Percent,
  RotateCcw,
  Tag,
  Trash2,
  Undo2,
  Users,
  type LucideIcon,
} from "lucide-react";
import { useActivityLog, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import type { ActivityEntry } from "../../lib/activity";
import { actionLabel, activityFacets, filterActivity, groupByDay } from "../../lib/activity/browse";
import { dateLocale, formatDate, formatTimeWith } from "../../lib/i18n";
import { getStoredLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { EmptyState, ListSkeleton, RowList, SearchBox, ShowMore, useWindowedRows } from "../kit";
import { PageGateView } from "../page-gate";
import { PageHeader } from "../page-header";
import { ActivityEntrySheet } from "./ActivityEntrySheet";
import "./activity.css";
import { ownValue } from "../../lib/own";

const ICONS: Record<string, LucideIcon> = {
  sale_void: Ban,
  sale_edit: Pencil,
  refund: Undo2,
  return: RotateCcw,
  discount: Percent,
  price_change: Tag,
  stock_adjust: Package,
  stocktake_approved: ClipboardCheck,
  product_delete: Trash2,
  customer_delete: Trash2,
  payment_delete: CircleX,
  payment_edit: PenLine,
  expense_delete: Trash2,
  helper_change: Users,
  cash_up_difference: Calculator,
  layaway_cancel: CalendarX,
  layaway_cancel_undone: CalendarCheck,
  gift_card_void: Gift,
};

export const actionIcon = (action: string): LucideIcon => ownValue(ICONS, action) ?? History;

const timeFormat = new Intl.DateTimeFormat("en-GB", { hour: "2-digit", minute: "2-digit", hourCycle: "h23" });

function FilterSelect({ id, label, value, onChange, options }: { id: string; label: string; value: string; onChange: (v: string) => void; options: { value: string; label: string }[] }) {
  return (
    <div className="field">
      <label htmlFor={id}>{label}</label>
      <div className="input-wrap">
        <select id={id} value={value} onChange={(e) => onChange(e.target.value)}>
          {options.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </select>
      </div>
    </div>
  );
}

function ActivityList({ entries }: { entries: readonly ActivityEntry[] }) {
  const t = useT();
  const language = getStoredLanguage() ?? "en";
  const [query, setQuery] = useState("");
  const [person, setPerson] = useState("");
  const [action, setAction] = useState("");
  const [open, setOpen] = useState<ActivityEntry | null>(null);

  const facets = useMemo(() => activityFacets(entries, dateLocale(language)), [entries, language]);
  const found = useMemo(() => filterActivity(entries, { query, person, action }), [entries, query, person, action]);
  const windowed = useWindowedRows(found, `${query}\u0000${person}\u0000${action}`);
  const groups = groupByDay(windowed.visible);

  const kinds = facets.actions.map((a) => ({ value: a, label: actionLabel(t, a) }));
  return (
    <>
      <div className="activity-filters">
        <SearchBox placeholder={t("otActSearch")} value={query} onChange={setQuery} />
        <FilterSelect id="activity-person" label={t("otActPerson")} value={person} onChange={setPerson} options={[{ value: "", label: t("otActEveryone") }, ...facets.people.map((p) => ({ value: p, label: p }))]} />
        <FilterSelect id="activity-kind" label={t("otActKind")} value={action} onChange={setAction} options={[{ value: "", label: t("otActAllKinds") }, ...kinds]} />
      </div>
      {found.length === 0 ? (
        <p className="hint activity-no-match">{t("otActNoMatch")}</p>
      ) : (
        groups.map((group) => (
          <section key={group.day} className="activity-day" aria-label={formatDate(group.day, language)}>
            <h2 className="activity-day-title">{formatDate(group.day, language)}</h2>
            <RowList>
              {group.entries.map((entry) => {
                const Icon = actionIcon(entry.action);
                const who = entry.created_by?.trim() || t("otActNoName");
                return (
                  <button type="button" key={entry.id} className="row-link activity-row" data-action={entry.action} onClick={() => setOpen(entry)}>
                    <Icon className="row-icon" aria-hidden="true" />
                    <span className="row-text">
                      <span className="row-title">{entry.summary || actionLabel(t, entry.action)}</span>
                      <span className="row-subtitle">
                        {formatTimeWith(timeFormat, entry.at)} · {who}
                      </span>
                    </span>
                  </button>
                );
              })}
            </RowList>
          </section>
        ))
      )}
      <ShowMore windowed={windowed} />
      {open && <ActivityEntrySheet entry={open} onClose={() => setOpen(null)} />}
    </>
  );
}

export function ActivityScreen() {
  const t = useT();
  const role = useRole();
  const on = useFeature("shop_activity_log");
  const entries = useActivityLog() as ActivityEntry[] | undefined;
  const gate = pageGate({ role, ownerOnly: true, partOn: on });
  if (gate !== "open" && gate !== "loading") return <PageGateView gate={gate} title={t("otActTitle")} back="/more" />;
  return (
    <section className="page">
      <PageHeader title={t("otActTitle")} back="/more" />
      <p className="hint">{t("otActHint")}</p>
      {gate === "loading" || entries === undefined ? (
        <ListSkeleton />
      ) : entries.length === 0 ? (
        <EmptyState icon={History} title={t("otActEmpty")} hint={t("otActEmptyHint")} />
      ) : (
        <ActivityList entries={entries} />
      )}
    </section>
  );
}
