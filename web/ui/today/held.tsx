// Money taken today that is held for customers (layaway deposits, gift cards sold) rather than
// sold: shown under the sales figure so the drawer's count makes sense.
import { useCallback, useMemo, useSyncExternalStore } from "react";
import type { SyncRecord } from "../../data/db";
import { liveView, useSales } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { useT } from "../../lib/i18n/useT";
import { daySummary } from "../../lib/insights";

/** The front of a newest-first list, down to `from`. */
function since(list: SyncRecord[], field: string, from: number): SyncRecord[] {
  let n = 0;
  while (n < list.length && (list[n][field] as number) >= from) n++;
  return list.slice(0, n);
}

export function HeldTodayLine({ from, money }: { from: number; money: (x: number) => string }) {
  const t = useT();
  const layaway = useFeature("layaway");
  const giftCards = useFeature("gift_cards");
  const on = layaway || giftCards;
  // The payments are read only in a shop that can hold money at all.
  const view = liveView("usePayments");
  const subscribe = useCallback((l: () => void) => (on ? view.subscribe(l) : () => {}), [on, view]);
  const get = useCallback(() => (on ? view.state.value : undefined), [on, view]);
  const payments = useSyncExternalStore(subscribe, get, get);
  const sales = useSales();
  const held = useMemo(() => {
    if (!on || !payments || !sales) return 0;
    const f = daySummary(from, Number.MAX_SAFE_INTEGER, since(sales, "sold_at", from) as never, since(payments, "paid_at", from) as never, [], []);
    return (layaway ? f.layaway : 0) + (giftCards ? f.giftCardsSold : 0);
  }, [on, payments, sales, from, layaway, giftCards]);
  if (!(held > 0)) return null;
  return <span className="hint today-held">{t("lgHeldToday", { amount: money(held) })}</span>;
}
