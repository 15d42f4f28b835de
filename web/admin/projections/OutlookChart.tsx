// The outlook: one line per scenario (the chosen one solid, the others dashed for range) and,
// for businesses and sales, the last months as they really were.
import { useState } from "react";
import { LineChart, type LineSeries } from "../../ui/today/line-chart";
import { OptionPills, Section } from "../ui/blocks";
import type { Mode, MonthRow, PastMonth } from "./model";
import { MODE_LABELS, projectionNumber, shortMonth } from "./texts";

type Measure = "businesses" | "active" | "sales" | "visitors";
const MEASURES: { value: Measure; label: string; title: string }[] = [
  { value: "businesses", label: "Businesses", title: "Businesses registered" },
  { value: "active", label: "Active", title: "Active businesses" },
  { value: "sales", label: "Sales", title: "Sales recorded per month" },
  { value: "visitors", label: "Website visitors", title: "Website visitors per month" },
];

const COLOURS = { chosen: "var(--primary)", other: "var(--muted)", actual: "var(--fg)" };

export function OutlookChart({ lines, mode, past }: { lines: [Mode, MonthRow[]][]; mode: Mode; past: PastMonth[] }) {
  const [measure, setMeasure] = useState<Measure>("businesses");
  const title = MEASURES.find((m) => m.value === measure)!.title;
  const actual = measure === "businesses" || measure === "sales" ? past.slice(-3).map((p) => ({ month: p.month, value: measure === "businesses" ? p.businesses : p.sales })) : [];
  const months = [...actual.map((a) => a.month), ...(lines[0]?.[1].map((r) => r.month) ?? [])];
  const series: LineSeries[] = [];
  if (actual.length) series.push({ name: "Actual", values: months.map((_, i) => (i < actual.length ? actual[i].value : null)), colour: COLOURS.actual });
  // The chosen scenario last, so that it is drawn over the others.
  for (const [m, rows] of [...lines.filter(([m]) => m !== mode), ...lines.filter(([m]) => m === mode)]) {
    const values: (number | null)[] = months.map(() => null);
    rows.forEach((r, i) => (values[actual.length + i] = r[measure]));
    // Every scenario starts from the last real figure, so the lines read as going on from it.
    if (actual.length) values[actual.length - 1] = actual[actual.length - 1].value;
    series.push({ name: MODE_LABELS[m], values, colour: m === mode ? COLOURS.chosen : COLOURS.other, strong: m === mode, dash: m === mode ? undefined : "6 5" });
  }
  return (
    <Section title="Outlook">
      <p className="hint">The solid line is the scenario selected above; dashed lines are the other scenarios, for range.</p>
      <OptionPills label="What to chart" options={MEASURES.map(({ value, label }) => ({ value, label }))} value={measure} onChange={setMeasure} />
      <div className="projection-chart">
        <LineChart title={title} labels={months.map(shortMonth)} series={series} format={projectionNumber} labelHeader="Month" tableToggle="Show as a table" />
      </div>
    </Section>
  );
}
