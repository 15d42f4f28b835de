// Money taken today that is held for customers (layaway deposits, gift cards sold) rather than
// sold: shown under the sales figure so the drawer's count makes sense.
import type { SyncRecord } from "../../data/db";
import { useSales } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { useT } from "../../lib/i18n/useT";
import { daySummary } from "../../lib/insights";
import { usePaymentsSince } from "./payments-since";
import { remembered } from "./remembered";

/** The front of a newest-first list, down to `from`. */
function since(list: SyncRecord[], field: string, from: number): SyncRecord[] {
  let n = 0;
  while (n < list.length && (list[n][field] as number) >= from) n++;
  return list.slice(0, n);
}

const heldSince = remembered((from: number, sales: SyncRecord[], payments: SyncRecord[], layaway: boolean, giftCards: boolean) => {
  const f = daySummary(from, Number.MAX_SAFE_INTEGER, since(sales, "sold_at", from) as never, payments as never, [], []);
  return (layaway ? f.layaway : 0) + (giftCards ? f.giftCardsSold : 0);
});

export function HeldTodayLine({ from, money }: { from: number; money: (x: number) => string }) {
  const t = useT();
  const layaway = useFeature("layaway");
  const giftCards = useFeature("gift_cards");
  const on = layaway || giftCards;
  // The payments are read only in a shop that can hold money at all.
  const payments = usePaymentsSince(from, on);
  const sales = useSales();
  const held = on && payments && sales ? heldSince(from, sales, payments, layaway, giftCards) : 0;
  if (!(held > 0)) return null;
  return <span className="hint today-held">{t("lgHeldToday", { amount: money(held) })}</span>;
}
