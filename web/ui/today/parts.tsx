// Pieces both Today layouts share: the counting sales figure, the comparison with yesterday
// and the list of things to do.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { Banknote, CalendarClock, CloudAlert, CloudUpload, Gift, MessageCircleWarning, PackageX, ReceiptText, ScanBarcode, Truck, Undo2, Wallet } from "lucide-react";
import { formatTimeWith } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { AppLink as Link } from "../app-link";
import { useReducedMotion } from "../kit";
import { memberRefusalGroups } from "../../data/member-refusals";
import { refusedFromName } from "../sync/MemberRefusals";
import { WHAT } from "../sync/RefusedRecords";
import { dateFormat } from "./remembered";
import type { TodayFigures } from "./use-today-figures";

/** The figure counting up from 0 the first time it is above 0 (600 ms, ease-out cubic). */
export function CountUp({ value, format }: { value: number | undefined; format: (x: number) => string }) {
  const reduced = useReducedMotion();
  const [shown, setShown] = useState<number | undefined>(value);
  const counted = useRef(false);
  useEffect(() => {
    if (value === undefined) return;
    if (counted.current || reduced || value === 0) {
      if (value !== 0) counted.current = true;
      setShown(value);
      return;
    }
    counted.current = true;
    const start = performance.now();
    let frame = 0;
    const step = (t: number) => {
      const k = Math.min(1, (t - start) / 600);
      setShown(k >= 1 ? value : value * (1 - (1 - k) ** 3));
      if (k < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [value, reduced]);
  return <span data-value={value ?? ""}>{shown === undefined ? "–" : format(shown)}</span>;
}

/** Whole percent from yesterday to today; undefined when yesterday sold nothing. */
export function changePercent(today: number, yesterday: number): number | undefined {
  return yesterday > 0 ? Math.round(((today - yesterday) / yesterday) * 100) : undefined;
}

export function ChangeText({ percent, hideZero = false }: { percent: number | undefined; hideZero?: boolean }) {
  const t = useT();
  if (percent === undefined) return hideZero ? null : <>{t("last7Days")}</>;
  if (percent > 0) return <span className="today-up">{t("moreThanYesterday", { percent })}</span>;
  if (percent < 0) return <>{t("lessThanYesterday", { percent: -percent })}</>;
  return hideZero ? null : <>{t("sameAsYesterday")}</>;
}

interface Card {
  key: string;
  to: string;
  text: string;
  tone?: "warn" | "bad";
  icon: typeof Wallet;
}

/** The action cards, in their fixed order, each only when it has something to say. */
export function actionCards(f: TodayFigures, t: ReturnType<typeof useT>): Card[] {
  const cards: Card[] = [];
  const time = (at: number) => new Date(at).toTimeString().slice(0, 5);
  if (f.features.mpesaInbox && f.waiting > 0) cards.push({ key: "money", to: "/money", text: t("monTodayCard", { count: f.waiting }), icon: Banknote });
  if (f.features.deliveries && f.toDeliver > 0) cards.push({ key: "deliveries", to: "/deliveries", text: t("todayDeliveries", { count: f.toDeliver }), icon: Truck });
  if (f.features.bookings && f.bookedToday.length > 0) {
    const next = f.nextBooking;
    const text = next ? t("todayBookingsNext", { count: f.bookedToday.length, time: time(next.starts_at as number) }) : t("todayBookings", { count: f.bookedToday.length });
    cards.push({ key: "bookings", to: "/bookings", text, icon: CalendarClock });
  }
  if (f.showCashUp) cards.push({ key: "cashup", to: "/more/cashup", text: t("todayCashUp"), icon: Wallet });
  if (f.owner && f.overspent.length > 0) {
    const [one] = f.overspent;
    cards.push(
      f.overspent.length === 1
        ? { key: "gift-overspent", to: `/more/gift-cards?card=${encodeURIComponent(one.id)}`, text: t("todayGiftOverspent", { code: one.code, amount: f.money(Number(one.overspent)) }), tone: "bad", icon: Gift }
        : { key: "gift-overspent", to: "/more/gift-cards?state=used", text: t("todayGiftsOverspent", { count: f.overspent.length }), tone: "bad", icon: Gift },
    );
  }
  if (f.owner && f.overReturned.length > 0) {
    // The sales list cannot pick these out, so several open the newest, the count telling how many.
    const [one] = f.overReturned;
    const text =
      f.overReturned.length === 1
        ? t("todaySaleOverReturned", { number: String(one.number ?? ""), amount: f.money(Number(one.returned_over)) })
        : t("todaySalesOverReturned", { count: f.overReturned.length });
    cards.push({ key: "over-returned", to: `/sales/${encodeURIComponent(one.id)}`, text, tone: "bad", icon: Undo2 });
  }
  if (f.owner && f.serialsTwice.length > 0) {
    // One number opens the lookup, which lists the sales that hold it; several open the newest sale.
    const serials = [...new Set(f.serialsTwice.flatMap((s) => (Array.isArray(s.serials_twice) ? s.serials_twice.map(String) : [])))];
    const [one] = f.serialsTwice;
    cards.push(
      serials.length === 1
        ? { key: "serials-twice", to: `/stock/serials?q=${encodeURIComponent(serials[0])}`, text: t("todaySerialTwice", { serial: serials[0] }), tone: "bad", icon: ScanBarcode }
        : { key: "serials-twice", to: `/sales/${encodeURIComponent(one.id)}`, text: t("todaySerialsTwice", { count: serials.length }), tone: "bad", icon: ScanBarcode },
    );
  }
  if (f.owner && f.memberRefused.length > 0) {
    // One helper's one kind of record is named; more are counted. Either opens the backup screen,
    // where each has its way to be settled.
    const groups = memberRefusalGroups(f.memberRefused);
    const text =
      groups.length === 1
        ? t("todayMemberRefusedFrom", { name: refusedFromName(t, f.business, groups[0]), what: t(WHAT[groups[0].table], { count: groups[0].count }) })
        : t("todayMemberRefused", { count: f.memberRefused.length });
    cards.push({ key: "member-refused", to: "/more/account", text, tone: "bad", icon: CloudAlert });
  }
  if (f.owner && f.features.reminders && f.reminders > 0) cards.push({ key: "reminders", to: "/more/reminders", text: t("todayReminders", { count: f.reminders }), tone: "bad", icon: MessageCircleWarning });
  if (f.expiring > 0) cards.push({ key: "expiring", to: "/stock/expiry", text: t("todayExpiring", { count: f.expiring }), tone: "warn", icon: PackageX });
  if (f.owner && f.features.summary) cards.push({ key: "summary", to: "/more/reports", text: t("todaySummary"), icon: ReceiptText });
  return cards;
}

export function ActionCards({ cards }: { cards: Card[] }) {
  return (
    <div className="today-cards">
      {cards.map((c) => (
        <Link key={c.key} to={c.to} className={`card today-card${c.tone ? ` tone-${c.tone}` : ""}`} data-card={c.key}>
          <c.icon aria-hidden="true" />
          <span>{c.text}</span>
        </Link>
      ))}
    </div>
  );
}

export function BackupCard(): ReactNode {
  const t = useT();
  return (
    <Link to="/more/account" className="card today-card today-backup" data-card="backup">
      <CloudUpload aria-hidden="true" />
      <span>
        <strong>{t("backupTitle")}</strong>
        <span className="hint">{t("backupBody")}</span>
      </span>
    </Link>
  );
}

const LONG_DAY: Intl.DateTimeFormatOptions = { weekday: "long", day: "numeric", month: "long" };

/** "Tuesday 10 March" in the interface language. */
export function longDay(time: number, language: string): string {
  return formatTimeWith(dateFormat(language, LONG_DAY), time);
}
