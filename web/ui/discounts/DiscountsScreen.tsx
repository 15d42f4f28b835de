// The owner's discounts: how far a helper may go on their own, and the saved discounts the till
// offers on their days.
import { useState } from "react";
import { BadgePercent, Plus } from "lucide-react";
import { useBusiness, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatDate } from "../../lib/i18n/format";
import { formatMoney, parseAmount } from "../../lib/money";
import {
  discountLabel,
  helperDiscountCap,
  isDiscountLive,
  newSavedDiscount,
  saveHelperDiscountCap,
  type SavedDiscount,
} from "../../lib/sale-screen";
import { Button, EmptyState, Field, ListSkeleton, RowList, StatusPill, toast, type Tone } from "../kit";
import { PageGateView } from "../page-gate";
import { FloatingAction, PageHeader } from "../page-header";
import { SavedDiscountSheet } from "./SavedDiscountSheet";
import "./discounts.css";

/** A local day "yyyy-mm-dd" as a date, read at noon so no time zone moves it a day. */
export function dayShown(day: string, language: string): string {
  const [y, m, d] = day.split("-").map(Number);
  return formatDate(new Date(y, m - 1, d, 12), language);
}

export function savedState(d: SavedDiscount, now: number): { key: string; tone: Tone } {
  if (isDiscountLive(d, now)) return { key: "discLive", tone: "good" };
  if (d.on) return { key: "discNotNow", tone: "warn" };
  return { key: "discOffState", tone: "neutral" };
}

export function DiscountsScreen() {
  const t = useT();
  const language = useLanguage();
  const role = useRole();
  const on = useFeature("discounts");
  const business = useBusiness();
  const [editing, setEditing] = useState<{ discount: SavedDiscount; isNew: boolean } | null>(null);
  const gate = pageGate({ role, ownerOnly: true, partOn: on });
  if (gate !== "open" && gate !== "loading") return <PageGateView gate={gate} title={t("headMoreDiscounts")} back="/more" />;

  const list = (business?.settings?.discounts ?? []) as unknown as SavedDiscount[];
  const money = (x: number) => formatMoney(x, business?.currency);
  const now = Date.now();
  const dates = (d: SavedDiscount) =>
    d.starts && d.ends
      ? t("discDates", { from: dayShown(d.starts, language), to: dayShown(d.ends, language) })
      : d.starts
        ? t("discFromDay", { date: dayShown(d.starts, language) })
        : d.ends
          ? t("discUntilDay", { date: dayShown(d.ends, language) })
          : "";
  const scope = (d: SavedDiscount) =>
    d.applies_to === "items" ? t("discSomeItems", { count: (d.product_ids ?? []).length + (d.categories ?? []).length }) : t("discWholeSale");

  return (
    <section className="page discounts-page">
      <PageHeader title={t("headMoreDiscounts")} back="/more" />
      {gate === "loading" || !business ? (
        <ListSkeleton />
      ) : (
        <>
          <p className="hint">{t("discIntro")}</p>
          <HelperLimit key={String(business.settings?.helper_max_discount_pct)} cap={helperDiscountCap(business.settings)} />
          <h2 className="discounts-heading">{t("discSavedTitle")}</h2>
          {list.length === 0 ? (
            <EmptyState icon={BadgePercent} title={t("discNone")} hint={t("discNoneHint")} />
          ) : (
            <RowList label={t("discSavedTitle")}>
              {list.map((d) => {
                const state = savedState(d, now);
                return (
                  <button type="button" key={d.id} className="row-link discount-row" onClick={() => setEditing({ discount: d, isNew: false })}>
                    <BadgePercent className="row-icon" aria-hidden="true" />
                    <span className="row-text">
                      <span className="row-title">{d.name}</span>
                      <span className="row-subtitle">{[discountLabel(d, money, t), scope(d), dates(d)].filter(Boolean).join(" · ")}</span>
                    </span>
                    <span className="row-trailing">
                      <StatusPill tone={state.tone}>{t(state.key)}</StatusPill>
                    </span>
                  </button>
                );
              })}
            </RowList>
          )}
          <FloatingAction label={t("discAddSaved")} icon={Plus} onClick={() => setEditing({ discount: newSavedDiscount(), isNew: true })} />
        </>
      )}
      {editing && business ? (
        <SavedDiscountSheet discount={editing.discount} isNew={editing.isNew} currency={business.currency ?? ""} onClose={() => setEditing(null)} />
      ) : null}
    </section>
  );
}

function HelperLimit({ cap }: { cap: number }) {
  const t = useT();
  const [text, setText] = useState(String(cap));
  const [error, setError] = useState("");
  const save = async () => {
    const value = parseAmount(text);
    if (!text.trim() || !Number.isFinite(value) || value < 0 || value > 100) return setError(t("discLimitError"));
    setError("");
    try {
      await saveHelperDiscountCap(value);
      toast.success(t("discLimitSaved"));
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    }
  };
  return (
    <section className="discounts-limit" aria-labelledby="disc-limit-title">
      <h2 id="disc-limit-title" className="discounts-heading">
        {t("discLimitTitle")}
      </h2>
      <div className="discounts-limit-row">
        <Field label={t("discLimitLabel")} value={text} onChange={setText} inputMode="decimal" error={error || undefined} hint={t("discLimitHint")} />
        <Button onClick={() => void save()}>{t("save")}</Button>
      </div>
    </section>
  );
}
