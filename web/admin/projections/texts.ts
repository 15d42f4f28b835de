// How the projection page writes its numbers, months, notes and the CSV export.
import { csvCell, formatCount } from "../format";
import type { InputKey, Measured, Mode, MonthRow } from "./model";

export const MODE_LABELS: Record<Mode, string> = { cautious: "Cautious", expected: "Expected", ambitious: "Ambitious", own: "Your numbers" };

/** Small numbers that are not whole keep one decimal; everything else is rounded and grouped. */
export function projectionNumber(n: number): string {
  const v = Number(n) || 0;
  if (v > 0 && v < 10 && Math.round(v * 10) / 10 !== Math.round(v)) return (Math.round(v * 10) / 10).toFixed(1);
  return formatCount(Math.round(v));
}

const monthDate = (key: string) => {
  const [y, m] = key.split("-").map(Number);
  return Date.UTC(y, m - 1, 1);
};

/** "Jan '27" */
export function shortMonth(key: string): string {
  const d = new Date(monthDate(key));
  return `${new Intl.DateTimeFormat("en-US", { timeZone: "UTC", month: "short" }).format(d)} '${String(d.getUTCFullYear()).slice(-2)}`;
}

/** "January 2027" */
export function longMonth(key: string): string {
  return new Intl.DateTimeFormat("en-GB", { timeZone: "UTC", month: "long", year: "numeric" }).format(new Date(monthDate(key)));
}

/** What has been measured behind each box. */
export function inputNotes(m: Measured): Record<InputKey, string> {
  const growth = (measured: boolean, what: string) =>
    measured ? "Measured: the last 30 days against the 30 days before." : `Needs two months of ${what} to measure. 10% is a placeholder.`;
  return {
    newBusinesses:
      m.joined30 > 0
        ? `${formatCount(m.joined30)} joined in the last 30 days.${m.history < 30 ? ` Counted over ${Math.max(7, m.history)} days and scaled up to a month.` : ""}`
        : "No business has joined in the last 30 days. Type the number you expect.",
    signupGrowth: growth(m.signupMeasured, "sign-ups"),
    keepUsing: "Not measured yet. 80% is a placeholder: 8 of every 10 active businesses still use the app the next month.",
    salesPerBusiness: m.sales30 > 0 ? `${formatCount(m.sales30)} sales by ${formatCount(m.active30)} active businesses in the last 30 days.` : "No sale recorded in the last 30 days.",
    averageSale: m.sales30 > 0 ? "Measured from sales recorded in the last 30 days." : "No sale recorded in the last 30 days.",
    visitors: m.visitors30 > 0 ? `${formatCount(m.visitors30)} visitors in the last 30 days.` : "No website visit measured yet.",
    visitorGrowth: growth(m.visitorMeasured, "visits"),
  };
}

const decimal = (n: number) => String(Math.round((Number(n) || 0) * 10) / 10);

export function projectionCsv(rows: MonthRow[]): string {
  const head = ["Month", "Status", "New businesses", "Businesses", "Active businesses", "Sales recorded", "Value of sales (KES)", "Website visitors"];
  const lines = rows.map((r) =>
    [shortMonth(r.month), r.inProgress ? "in progress" : "projected", decimal(r.newBusinesses), decimal(r.businesses), decimal(r.active), decimal(r.sales), String(r.value), decimal(r.visitors)]
      .map(csvCell)
      .join(","),
  );
  return [head.map(csvCell).join(","), ...lines].join("\r\n") + "\r\n";
}

export function csvName(mode: Mode, now: number): string {
  const d = new Date(now + 3 * 3_600_000).toISOString().slice(0, 10);
  return `tellimoro-projections-${mode}-${d}.csv`;
}
