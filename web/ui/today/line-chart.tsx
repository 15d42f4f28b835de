// Lines of several series over the same labels (months), with a guide and a tip at the pointed
// label, a key, and every value again as a table. A missing value breaks its line.
import { useState, type PointerEvent } from "react";
import { useT } from "../../lib/i18n/useT";
import { shortAmount, useChartWidth } from "./charts";
import "./today.css";

const HEIGHT = 280;
const TOP = 12;
const PLOT = 244;
const LEFT = 40;
const RIGHT = 24;
const LABEL_GAP = 56;

export interface LineSeries {
  name: string;
  /** One value per label; null or undefined where there is none. */
  values: (number | null | undefined)[];
  colour: string;
  /** Drawn thicker, on top of the others. */
  strong?: boolean;
  /** An SVG dash pattern such as "6 5"; solid without one. */
  dash?: string;
}

const STEPS = [1, 1.2, 1.6, 2, 3, 4, 5, 6, 8, 10];

/** The axis maximum: the first of 1, 1.2, 1.6, 2, 3, 4, 5, 6, 8, 10 times the power of ten that reaches the value; 4 when nothing is above 0. */
export function lineAxisMax(value: number): number {
  if (!(value > 0)) return 4;
  const power = 10 ** Math.floor(Math.log10(value));
  for (const s of STEPS) if (Number((s * power).toPrecision(12)) >= value) return Number((s * power).toPrecision(12));
  return 10 * power;
}

/** An axis label: two decimals below 10, else shortened to K and M. */
export function lineAxisLabel(value: number): string {
  if (value === 0) return "0";
  return Math.abs(value) < 10 ? value.toFixed(2) : shortAmount(value);
}

const present = (v: number | null | undefined): v is number => typeof v === "number" && Number.isFinite(v);

/** The runs of a series between its gaps, each a list of label positions and values. */
export function lineRuns(values: LineSeries["values"]): { i: number; value: number }[][] {
  const runs: { i: number; value: number }[][] = [];
  let run: { i: number; value: number }[] = [];
  values.forEach((v, i) => {
    if (present(v)) run.push({ i, value: v });
    else if (run.length) {
      runs.push(run);
      run = [];
    }
  });
  if (run.length) runs.push(run);
  return runs;
}

export function LineChart(props: {
  title: string;
  labels: string[];
  series: LineSeries[];
  format: (x: number) => string;
  /** The head of the table's first column; "Month" in the interface language by default. */
  labelHeader?: string;
  tableToggle?: string;
}) {
  const { title, labels, series, format } = props;
  const t = useT();
  const [box, width] = useChartWidth();
  const [pointed, setPointed] = useState<number | null>(null);

  const max = lineAxisMax(Math.max(0, ...series.flatMap((s) => s.values.filter(present))));
  const plotWidth = Math.max(1, width - LEFT - RIGHT);
  const n = labels.length;
  const x = (i: number) => LEFT + (n <= 1 ? plotWidth / 2 : (i / (n - 1)) * plotWidth);
  const y = (v: number) => TOP + PLOT - (Math.min(v, max) / max) * PLOT;
  // Labels count back from the last, so the end of the range is always named.
  const every = Math.ceil(n / Math.max(1, Math.floor(plotWidth / LABEL_GAP)));
  const drawn = [...series.filter((s) => !s.strong), ...series.filter((s) => s.strong)];

  const point = (e: PointerEvent<SVGSVGElement>) => {
    if (!n) return;
    const left = e.currentTarget.getBoundingClientRect().left;
    const at = n <= 1 ? 0 : Math.round(((e.clientX - left - LEFT) / plotWidth) * (n - 1));
    setPointed(Math.min(n - 1, Math.max(0, at)));
  };
  const shown = pointed !== null && pointed < n ? pointed : null;

  return (
    <figure className="line-chart">
      <figcaption>{title}</figcaption>
      <div ref={box} className="line-chart-area">
        <svg width={width} height={HEIGHT} role="img" aria-label={title} onPointerMove={point} onPointerDown={point} onPointerLeave={() => setPointed(null)}>
          {[0, max / 2, max].map((v) => (
            <g key={v}>
              <line x1={LEFT} x2={width - RIGHT} y1={y(v)} y2={y(v)} className="line-chart-grid" />
              <text x={LEFT - 4} y={y(v) + 4} textAnchor="end" className="line-chart-axis">
                {lineAxisLabel(v)}
              </text>
            </g>
          ))}
          {labels.map((label, i) =>
            (n - 1 - i) % every === 0 ? (
              <text key={i} x={x(i)} y={TOP + PLOT + 18} textAnchor="middle" className="line-chart-axis">
                {label}
              </text>
            ) : null,
          )}
          {shown !== null ? <line x1={x(shown)} x2={x(shown)} y1={TOP} y2={TOP + PLOT} className="line-chart-guide" data-guide={shown} /> : null}
          {drawn.map((s) => (
            <g key={s.name} data-series={s.name}>
              {lineRuns(s.values).map((run) =>
                run.length === 1 ? (
                  <circle key={run[0].i} cx={x(run[0].i)} cy={y(run[0].value)} r={s.strong ? 3 : 2.5} fill={s.colour} />
                ) : (
                  <path
                    key={run[0].i}
                    d={run.map((p, k) => `${k ? "L" : "M"}${x(p.i).toFixed(1)},${y(p.value).toFixed(1)}`).join(" ")}
                    className="line-chart-line"
                    stroke={s.colour}
                    strokeWidth={s.strong ? 3 : 2}
                    strokeDasharray={s.dash}
                  />
                ),
              )}
              {shown !== null && present(s.values[shown]) ? <circle cx={x(shown)} cy={y(s.values[shown] as number)} r={4} fill={s.colour} /> : null}
            </g>
          ))}
        </svg>
        {shown !== null ? (
          <div className="line-chart-tip" role="status">
            <strong>{labels[shown]}</strong>
            {series.map((s) => (
              <span key={s.name}>{`${s.name}: ${present(s.values[shown]) ? format(s.values[shown] as number) : "–"}`}</span>
            ))}
          </div>
        ) : null}
      </div>
      <ul className="line-chart-legend">
        {series.map((s) => (
          <li key={s.name} className={s.strong ? "strong" : undefined}>
            <svg width="24" height="8" aria-hidden="true">
              <line x1="0" x2="24" y1="4" y2="4" stroke={s.colour} strokeWidth={s.strong ? 3 : 2} strokeDasharray={s.dash} />
            </svg>
            {s.name}
          </li>
        ))}
      </ul>
      <details className="bar-chart-table">
        <summary>{props.tableToggle ?? t("chartTable")}</summary>
        <table>
          <thead>
            <tr>
              <th>{props.labelHeader ?? t("chartMonth")}</th>
              {series.map((s) => (
                <th key={s.name}>{s.name}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {labels.map((label, i) => (
              <tr key={i}>
                <td>{label}</td>
                {series.map((s) => (
                  <td key={s.name}>{present(s.values[i]) ? format(s.values[i] as number) : "–"}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </details>
    </figure>
  );
}
