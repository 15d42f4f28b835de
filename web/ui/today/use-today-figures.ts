// The Today figures, from the shared live lists. The lists are kept newest first, so today's
// sales and the day series are read from the front and stop at the first older record; the
// figures over all of history (who owes, stock on hand) come from the kept balances and levels.
import { useMemo } from "react";
import type { Balances } from "../../lib/money";
import { useAccount } from "../../data/account";
import {
  useAppointments,
  useBusiness,
  useCashUps,
  useCustomers,
  useDeliveries,
  useGiftCards,
  useMpesaInbox,
  useOverReturnedSales,
  useSerialsTwiceSales,
  useProducts,
  useReturns,
  useRole,
  useSales,
  useStockLevels,
  useUserName,
} from "../../data/live";
import { useBalances } from "../../lib/figures";
import { useFeature, useToolOn } from "../../data/remote-config";
import type { SyncRecord } from "../../data/db";
import { liveStore } from "../../data/live-tables";
import { useLanguage } from "../../lib/i18n/store";
import { moduleOn } from "../../lib/industries";
import { expiringSoon, salesSeries, type DayPoint, DAY_MS } from "../../lib/insights";
import { formatMoney, isLowStock, isRealSale, roundMoney, startOfDay, type SaleLike } from "../../lib/money";
import { overspentCards, type GiftCard } from "../../lib/selling";
import { useMemberRefusals, type MemberRefusal } from "../../data/member-refusals";
import { useDueReminders } from "../reminders/use-due-reminders";
import { useExpiryBatches } from "./use-expiry";
import { useNow } from "./use-now";
import { remembered } from "./remembered";

export { useNow };

/** Real sales since `since` less the returns made since then; the lists newest first. */
const todaySoFar = remembered(sinceMidnight);

// The series depends on the day of `now`, not on the minute: a visit within the day reuses it.
const daySeries = remembered((sales: SyncRecord[], today: number, days: number) => salesSeries(sales as unknown as SaleLike[], today, days));

/** The live products running low with what they have on hand, the least first. */
export const lowStock = remembered((products: SyncRecord[], levels: ReadonlyMap<string, number>) => {
  const low: { p: SyncRecord; onHand: number }[] = [];
  for (const p of products) {
    const onHand = levels.get(p.id) ?? 0;
    if (isLowStock(p as never, onHand)) low.push({ p, onHand });
  }
  return low.sort((a, b) => a.onHand - b.onHand);
});

/** The sales still owed that have a due date, with what is owed, by due date. */
export const owedWithDueDate = remembered((balances: Balances, sales: SyncRecord[] | undefined) => {
  void sales; // a changed due date comes with a changed list
  const rows = liveStore().table("sales").rows;
  const out: { sale: SyncRecord; owed: number }[] = [];
  for (const [id, owed] of balances.outstanding) {
    const sale = rows.get(id);
    if (owed && sale && sale.due_date != null) out.push({ sale, owed });
  }
  return out;
});

const dueFigures = remembered((owed: { sale: SyncRecord; owed: number }[], now: number) => {
  let overdue = 0;
  let dueThisWeek = 0;
  for (const { sale, owed: amount } of owed) {
    const dueDate = sale.due_date as number;
    if (dueDate < now) overdue += amount;
    else if (dueDate <= now + 7 * DAY_MS) dueThisWeek += amount;
  }
  return { overdue: roundMoney(overdue), dueThisWeek: roundMoney(dueThisWeek) };
});

function sinceMidnight(sales: SyncRecord[], returns: SyncRecord[], since: number): { total: number; count: number } {
  let total = 0;
  let count = 0;
  // A row dated past the day, or at no time at all (an older backend let such rows in), is
  // not the day's: sorted first, it would count as today's for ever.
  const until = since + DAY_MS;
  for (const s of sales) {
    if ((s.sold_at as number) < since) break;
    if (!((s.sold_at as number) < until)) continue;
    if (isRealSale(s as unknown as SaleLike)) {
      total += s.total as number;
      count += 1;
    }
  }
  for (const r of returns) {
    if (((r.returned_at as number) ?? 0) < since) break;
    if (!((r.returned_at as number) < until)) continue;
    total -= r.total as number;
  }
  return { total: roundMoney(total), count };
}

export interface TodayFigures {
  now: number;
  today: number;
  todayTotal: number | undefined;
  todayCount: number | undefined;
  week: DayPoint[] | undefined;
  due: { overdue: number; dueThisWeek: number } | undefined;
  owed: number | undefined;
  lowCount: number;
  expiring: number;
  toDeliver: number;
  bookedToday: SyncRecord[];
  nextBooking: SyncRecord | undefined;
  reminders: number;
  waiting: number;
  /** Gift cards spent past their value across devices, as the backend marked them. */
  overspent: GiftCard[];
  /** Sales whose returns brought back more than they sold across devices, as the backend marked them. */
  overReturned: SyncRecord[];
  /** Sales holding a serial number another sale also sold across devices, as the backend marked them. */
  serialsTwice: SyncRecord[];
  /** What the backup refused from the helpers, as the owner's device last read it. */
  memberRefused: MemberRefusal[];
  showCashUp: boolean;
  owner: boolean;
  customerCount: number;
  stockOn: boolean;
  features: { reminders: boolean; summary: boolean; mpesaInbox: boolean; deliveries: boolean; bookings: boolean; cashUp: boolean; expiry: boolean; giftCards: boolean; returns: boolean };
  business: ReturnType<typeof useBusiness>;
  role: ReturnType<typeof useRole>;
  account: ReturnType<typeof useAccount>;
  money: (x: number) => string;
  language: string;
}

export function useTodayFigures(days = 7): TodayFigures {
  const now = useNow();
  const today = startOfDay(now);
  const business = useBusiness();
  const role = useRole();
  const account = useAccount();
  const language = useLanguage();
  const userName = useUserName();
  const sales = useSales();
  const returns = useReturns();
  const balances = useBalances();
  const products = useProducts();
  const levels = useStockLevels();
  const customers = useCustomers();
  const cashUps = useCashUps();
  const deliveries = useDeliveries();
  const appointments = useAppointments();
  const inbox = useMpesaInbox();
  const giftCards = useGiftCards();
  const overReturnedSales = useOverReturnedSales();
  const serialsTwiceSales = useSerialsTwiceSales();
  const serialsOn = useToolOn("serials");
  const memberRefused = useMemberRefusals();
  const features = {
    reminders: useFeature("auto_reminders"),
    summary: useFeature("owner_summary"),
    mpesaInbox: useFeature("mpesa_inbox"),
    deliveries: useToolOn("deliveries"),
    bookings: useToolOn("bookings"),
    cashUp: useFeature("cash_up"),
    expiry: useFeature("expiry_tracking") && !!business && moduleOn(business, "expiry"),
    giftCards: useFeature("gift_cards"),
    returns: useFeature("returns"),
  };
  const stockOn = business ? moduleOn(business, "stock") : false;
  const reminders = useDueReminders();
  const batches = useExpiryBatches(features.expiry);

  const day = sales && returns ? todaySoFar(sales, returns, today) : undefined;
  const week = sales ? daySeries(sales, today, days) : undefined;
  const due = balances ? dueFigures(owedWithDueDate(balances, sales), now) : undefined;
  const lowCount = products && levels ? lowStock(products, levels).length : 0;
  const bookedToday = useMemo(
    () => (appointments ?? []).filter((a) => a.status === "booked" && (a.starts_at as number) >= today && (a.starts_at as number) < today + DAY_MS),
    [appointments, today],
  );
  const overspent = useMemo(() => (features.giftCards && giftCards ? overspentCards(giftCards as unknown as GiftCard[]) : []), [features.giftCards, giftCards]);
  const cashedUp = cashUps?.some((c) => c.day === today && c.person === userName);
  const currency = business?.currency as string | undefined;

  return {
    now,
    today,
    todayTotal: day?.total,
    todayCount: day?.count,
    week,
    due,
    owed: balances?.totalOwed,
    lowCount,
    expiring: features.expiry && batches ? expiringSoon(batches, now, 14).length : 0,
    toDeliver: (deliveries ?? []).filter((d) => d.status === "pending" || d.status === "out").length,
    bookedToday,
    nextBooking: bookedToday.find((a) => (a.starts_at as number) >= now),
    reminders: reminders?.length ?? 0,
    waiting: features.mpesaInbox ? (inbox ?? []).filter((m) => !m.payment_id).length : 0,
    overspent,
    overReturned: features.returns ? (overReturnedSales ?? []) : [],
    serialsTwice: serialsOn ? (serialsTwiceSales ?? []) : [],
    memberRefused: role === "owner" ? (memberRefused ?? []) : [],
    showCashUp: features.cashUp && cashUps !== undefined && !cashedUp && new Date(now).getHours() >= 17,
    owner: role === "owner",
    customerCount: customers?.length ?? 0,
    stockOn,
    features,
    business,
    role,
    account,
    money: (x: number) => formatMoney(x, currency),
    language,
  };
}
