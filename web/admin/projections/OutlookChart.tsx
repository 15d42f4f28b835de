// The outlook: one line per scenario (the chosen one solid, the others dashed for range) and,
// for businesses and sales, the last months as they really were.
import { useState } from "react";
import { formatCount, niceCeiling } from "../format";
import { OptionPills, Section } from "../ui/blocks";
import { gridSteps } from "../ui/charts";
import type { Mode, MonthRow, PastMonth } from "./model";
import { MODE_LABELS, shortMonth } from "./texts";

type Measure = "businesses" | "active" | "sales" | "visitors";
const MEASURES: { value: Measure; label: string; title: string }[] = [
  { value: "businesses", label: "Businesses", title: "Businesses registered" },
  { value: "active", label: "Active", title: "Active businesses" },
  { value: "sales", label: "Sales", title: "Sales recorded per month" },
  { value: "visitors", label: "Website visitors", title: "Website visitors per month" },
];

// A narrow drawing keeps its labels readable once a phone scales it down.
const W = 480;
const H = 220;
const PAD = { left: 44, right: 24, top: 12, bottom: 28 };
const MAX_LABELS = 7;

export function OutlookChart({ lines, mode, past }: { lines: [Mode, MonthRow[]][]; mode: Mode; past: PastMonth[] }) {
  const [measure, setMeasure] = useState<Measure>("businesses");
  const title = MEASURES.find((m) => m.value === measure)!.title;
  const actual = measure === "businesses" || measure === "sales" ? past.slice(-3).map((p) => ({ month: p.month, value: measure === "businesses" ? p.businesses : p.sales })) : [];
  const months = [...actual.map((a) => a.month), ...(lines[0]?.[1].map((r) => r.month) ?? [])];
  const series = lines.map(([m, rows]) => {
    const points = rows.map((r, i) => ({ i: actual.length + i, value: r[measure] }));
    // Every scenario starts from the last real figure, so the lines read as going on from it.
    if (actual.length) points.unshift({ i: actual.length - 1, value: actual[actual.length - 1].value });
    return { mode: m, points };
  });
  const top = niceCeiling(Math.max(0, ...actual.map((a) => a.value), ...series.flatMap((s) => s.points.map((p) => p.value))));
  const x = (i: number) => PAD.left + (months.length <= 1 ? 0 : (i / (months.length - 1)) * (W - PAD.left - PAD.right));
  const y = (v: number) => PAD.top + (1 - v / top) * (H - PAD.top - PAD.bottom);
  const path = (pts: { i: number; value: number }[]) => pts.map((p, k) => `${k ? "L" : "M"}${x(p.i).toFixed(1)},${y(p.value).toFixed(1)}`).join(" ");
  // Labels count back from the last month, so the horizon's end is always named.
  const labelEvery = Math.ceil(months.length / MAX_LABELS);
  const ordered = [...series.filter((s) => s.mode !== mode), ...series.filter((s) => s.mode === mode)];
  return (
    <Section title="Outlook">
      <p className="hint">The solid line is the scenario selected above; dashed lines are the other scenarios, for range.</p>
      <OptionPills label="What to chart" options={MEASURES.map(({ value, label }) => ({ value, label }))} value={measure} onChange={setMeasure} />
      <figure className="admin-chart projection-chart" aria-label={title}>
        <figcaption className="hint">{title}</figcaption>
        <svg viewBox={`0 0 ${W} ${H}`} role="img" aria-label={title}>
          {gridSteps(top).map((f) => (
            <g key={f}>
              <line className="projection-grid" x1={PAD.left} x2={W - PAD.right} y1={y(top * f)} y2={y(top * f)} />
              <text className="projection-axis" x={PAD.left - 6} y={y(top * f) + 4} textAnchor="end">
                {formatCount(top * f)}
              </text>
            </g>
          ))}
          {months.map((m, i) =>
            (months.length - 1 - i) % labelEvery === 0 ? (
              <text key={m} className="projection-axis" x={x(i)} y={H - 8} textAnchor="middle">
                {shortMonth(m)}
              </text>
            ) : null,
          )}
          {actual.length > 1 ? <path className="projection-line projection-actual" d={path(actual.map((a, i) => ({ i, value: a.value })))} /> : null}
          {ordered.map((s) => (
            <path key={s.mode} className={`projection-line${s.mode === mode ? " projection-chosen" : " projection-other"}`} d={path(s.points)}>
              <title>{MODE_LABELS[s.mode]}</title>
            </path>
          ))}
        </svg>
        <ul className="projection-legend">
          {actual.length ? <li className="projection-key-actual">Actual</li> : null}
          {lines.map(([m]) => (
            <li key={m} className={m === mode ? "projection-key-chosen" : "projection-key-other"}>
              {MODE_LABELS[m]}
            </li>
          ))}
        </ul>
      </figure>
    </Section>
  );
}
