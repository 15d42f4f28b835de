// The projection's arithmetic: what has been measured so far, the scenarios built on it, and
// the months ahead. Plain functions over the insight answers, so they can be checked by hand.
import type { AnalyticsDay } from "../insights/types";

export const INPUT_KEYS = ["newBusinesses", "signupGrowth", "keepUsing", "salesPerBusiness", "averageSale", "visitors", "visitorGrowth"] as const;
export type InputKey = (typeof INPUT_KEYS)[number];
export type Inputs = Record<InputKey, number>;
export type Mode = "cautious" | "expected" | "ambitious" | "own";

export const PLACEHOLDER = { signupGrowth: 10, keepUsing: 80, visitorGrowth: 10 } as const;

const sum = (xs: number[]) => xs.reduce((t, x) => t + (Number(x) || 0), 0);
const oneDecimal = (n: number) => Math.round(n * 10) / 10;

/** Days from the first day with anything in it to the end of the series; 0 when nothing happened. */
export function historyDays(values: number[]): number {
  const first = values.findIndex((v) => Number(v) > 0);
  return first < 0 ? 0 : values.length - first;
}

/** A count over some days as a count per month: short histories are scaled up, but never from fewer than 7 days. */
export function monthlyRate(count: number, days: number): number {
  if (!(count > 0) || !(days > 0)) return 0;
  if (days >= 30) return count;
  return (count * 30) / Math.max(7, days);
}

/** The last 30 days against the 30 before, in whole percent; null until there are two months and the earlier one reaches the minimum. */
export function monthOnMonthGrowth(values: number[], minimum: number): number | null {
  if (historyDays(values) < 60) return null;
  const recent = sum(values.slice(-30));
  const before = sum(values.slice(-60, -30));
  if (before < minimum || before <= 0) return null;
  return Math.round(((recent - before) / before) * 100);
}

export interface Measured {
  inputs: Inputs;
  history: number;
  joined30: number;
  sales30: number;
  value30: number;
  active30: number;
  visitors30: number;
  visitorHistory: number;
  signupMeasured: boolean;
  visitorMeasured: boolean;
}

const activity = (series: AnalyticsDay[]) => series.map((d) => Number(d.new_businesses) + Number(d.new_accounts) + Number(d.sales));

/** The inputs as far as they have been measured, placeholders where they have not. */
export function measureInputs(series: AnalyticsDay[], active30: number, visitors30Series: number[], visitors90Series: number[]): Measured {
  const history = historyDays(activity(series));
  const last = series.slice(-30);
  const joined30 = sum(last.map((d) => d.new_businesses));
  const sales30 = sum(last.map((d) => d.sales));
  const value30 = sum(last.map((d) => d.sales_value));
  const visitors30 = sum(visitors30Series);
  const visitorHistory = historyDays(visitors30Series);
  const signup = monthOnMonthGrowth(series.map((d) => Number(d.new_businesses)), 5);
  const visitorGrowth = monthOnMonthGrowth(visitors90Series, 50);
  const active = Number(active30) || 0;
  return {
    inputs: {
      newBusinesses: oneDecimal(monthlyRate(joined30, history)),
      signupGrowth: signup ?? PLACEHOLDER.signupGrowth,
      keepUsing: PLACEHOLDER.keepUsing,
      salesPerBusiness: active > 0 ? oneDecimal(monthlyRate(sales30, history) / active) : 0,
      averageSale: sales30 > 0 ? Math.round(value30 / sales30) : 0,
      visitors: Math.round(monthlyRate(visitors30, visitorHistory)),
      visitorGrowth: visitorGrowth ?? PLACEHOLDER.visitorGrowth,
    },
    history,
    joined30,
    sales30,
    value30,
    active30: active,
    visitors30,
    visitorHistory,
    signupMeasured: signup !== null,
    visitorMeasured: visitorGrowth !== null,
  };
}

/** A scenario's inputs: the measured ones, shifted down or up, or the typed ones over the measured. */
export function scenarioInputs(measured: Inputs, mode: Mode, own: Partial<Record<InputKey, string | null>> | null = null): Inputs {
  const keep = (n: number) => Math.min(100, Math.max(0, Math.round(n)));
  if (mode === "cautious" || mode === "ambitious") {
    const sign = mode === "cautious" ? -1 : 1;
    const grow = (g: number) => Math.round(g + sign * Math.abs(g) * 0.5);
    return {
      ...measured,
      newBusinesses: oneDecimal(measured.newBusinesses * (mode === "cautious" ? 0.6 : 1.5)),
      signupGrowth: grow(measured.signupGrowth),
      visitorGrowth: grow(measured.visitorGrowth),
      keepUsing: keep(measured.keepUsing + (mode === "cautious" ? -10 : 5)),
    };
  }
  if (mode === "own" && own) {
    const out = { ...measured };
    for (const k of INPUT_KEYS) {
      const text = own[k];
      const n = text === null || text === undefined || String(text).trim() === "" ? NaN : Number(String(text).trim());
      if (Number.isFinite(n)) out[k] = n;
    }
    return out;
  }
  return { ...measured };
}

export interface MonthFrame {
  thisMonth: string;
  ahead: string[];
  /** The part of this month still to come. */
  left: number;
}

const monthKey = (y: number, m: number) => `${y}-${String(m + 1).padStart(2, "0")}`;

/** This month and the months ahead, in Nairobi time (UTC + 3 h). */
export function monthFrame(now: number, horizon: number): MonthFrame {
  const d = new Date(now + 3 * 3_600_000);
  const y = d.getUTCFullYear();
  const m = d.getUTCMonth();
  const days = new Date(Date.UTC(y, m + 1, 0)).getUTCDate();
  const ahead = Array.from({ length: horizon }, (_, i) => {
    const at = new Date(Date.UTC(y, m + 1 + i, 1));
    return monthKey(at.getUTCFullYear(), at.getUTCMonth());
  });
  return { thisMonth: monthKey(y, m), ahead, left: (days - d.getUTCDate()) / days };
}

export interface SoFar {
  newBusinesses: number;
  sales: number;
  value: number;
  visitors: number;
}

/** What this month has brought so far; visitors are the 30-day count shared out by this month's part of the days. */
export function thisMonthSoFar(series: AnalyticsDay[], visitorDays: { date: string; visitors: number }[], visitors30: number, month: string): SoFar {
  const days = series.filter((d) => d.date.startsWith(month));
  const all = sum(visitorDays.map((d) => d.visitors));
  const mine = sum(visitorDays.filter((d) => d.date.startsWith(month)).map((d) => d.visitors));
  return {
    newBusinesses: sum(days.map((d) => d.new_businesses)),
    sales: sum(days.map((d) => d.sales)),
    value: sum(days.map((d) => d.sales_value)),
    visitors: all > 0 ? Math.round(Number(visitors30) * (mine / all)) : 0,
  };
}

export interface PastMonth {
  month: string;
  businesses: number;
  sales: number;
}

/** Complete months before this one inside the series: businesses registered by their last day and their sales. */
export function pastMonths(series: AnalyticsDay[], businessesBefore: number, month: string): PastMonth[] {
  const out: PastMonth[] = [];
  let businesses = Number(businessesBefore) || 0;
  let started = false;
  let current: PastMonth | null = null;
  for (const d of series) {
    businesses += Number(d.new_businesses) || 0;
    const key = d.date.slice(0, 7);
    if (!started && d.date.endsWith("-01")) started = true;
    if (!started || key >= month) continue;
    if (!current || current.month !== key) {
      current = { month: key, businesses, sales: 0 };
      out.push(current);
    }
    current.businesses = businesses;
    current.sales += Number(d.sales) || 0;
  }
  const first = out.findIndex((m) => m.businesses > 0 || m.sales > 0);
  return first < 0 ? [] : out.slice(first);
}

export interface Start {
  businesses: number;
  active: number;
  newPerMonth: number;
}

export interface MonthRow {
  month: string;
  inProgress: boolean;
  newBusinesses: number;
  businesses: number;
  active: number;
  sales: number;
  value: number;
  visitors: number;
}

/** This month (in progress) and each month ahead under one set of inputs. */
export function projectionModel(start: Start, raw: Inputs, frame: MonthFrame, soFar: SoFar): MonthRow[] {
  const input = Object.fromEntries(INPUT_KEYS.map((k) => [k, Number(raw[k]) > 0 ? Number(raw[k]) : 0])) as Inputs;
  const growth = (g: number) => Math.max(0, 1 + g / 100);
  const keep = Math.min(1, Math.max(0, input.keepUsing / 100));
  const signup = growth(input.signupGrowth);
  const visits = growth(input.visitorGrowth);
  const f = frame.left;
  const p = Math.max(0, Number(start.newPerMonth) || 0) * f;
  let businesses = Math.max(0, Number(start.businesses) || 0) + p;
  let active = Math.min(businesses, Math.max(0, Number(start.active) || 0) * keep ** f + p);
  const added = active * input.salesPerBusiness * f;
  const rows: MonthRow[] = [
    {
      month: frame.thisMonth,
      inProgress: true,
      newBusinesses: soFar.newBusinesses + p,
      businesses,
      active,
      sales: soFar.sales + added,
      value: Math.round(soFar.value + added * input.averageSale),
      visitors: soFar.visitors + input.visitors * f,
    },
  ];
  frame.ahead.forEach((month, n) => {
    const fresh = input.newBusinesses * signup ** n;
    businesses += fresh;
    active = Math.min(businesses, active * keep + fresh);
    const sales = active * input.salesPerBusiness;
    rows.push({ month, inProgress: false, newBusinesses: fresh, businesses, active, sales, value: Math.round(sales * input.averageSale), visitors: input.visitors * visits ** n });
  });
  return rows;
}
