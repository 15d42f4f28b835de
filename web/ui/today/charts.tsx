// Small charts for the staff and admin screens: bars per period with a table to read them out,
// and meters of a share of the largest value.
import { useEffect, useRef, useState, type RefObject } from "react";
import { useT } from "../../lib/i18n/useT";
import "./today.css";

const TOP = 12;
const PLOT = 164;
const LEFT = 40;
const RIGHT = 8;

/** The axis maximum: 4 up to 4, else the first of 2, 4, 6, 8, 10 (or 1, 2, 3, 4, 5, 6, 8, 10) times the power of ten that reaches it. */
export function axisMax(value: number): number {
  if (value <= 4) return 4;
  const power = 10 ** Math.floor(Math.log10(value));
  const steps = power === 1 ? [2, 4, 6, 8, 10] : [1, 2, 3, 4, 5, 6, 8, 10];
  for (const s of steps) if (s * power >= value) return s * power;
  return 10 * power;
}

export function shortAmount(x: number): string {
  if (Math.abs(x) >= 1e6) return `${(x / 1e6).toFixed(1)}M`;
  if (Math.abs(x) >= 1e3) return `${(x / 1e3).toFixed(1)}K`;
  return String(Math.round(x));
}

/** A chart's drawing area and its width, followed as the area is resized. */
export function useChartWidth(): [RefObject<HTMLDivElement | null>, number] {
  const box = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(320);
  useEffect(() => {
    const el = box.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const obs = new ResizeObserver(() => setWidth(el.clientWidth || 320));
    obs.observe(el);
    return () => obs.disconnect();
  }, []);
  return [box, width];
}

export interface ChartPoint {
  label: string;
  value: number;
}

export function BarChart({ title, points, format, empty, tableToggle }: { title: string; points: ChartPoint[]; format: (x: number) => string; empty?: string; tableToggle?: string }) {
  const t = useT();
  const [box, width] = useChartWidth();
  const [pointed, setPointed] = useState<number | null>(null);
  const largest = Math.max(0, ...points.map((p) => p.value));
  const max = axisMax(largest);
  const plotWidth = Math.max(1, width - LEFT - RIGHT);
  const slot = plotWidth / Math.max(1, points.length);
  const barWidth = Math.max(1, Math.min(24, slot - 2));
  const every = Math.ceil(points.length / Math.max(1, Math.floor(plotWidth / 56)));
  return (
    <figure className="bar-chart">
      <figcaption>{title}</figcaption>
      <div ref={box} className="bar-chart-area">
        {largest === 0 ? (
          <p className="hint">{empty ?? t("chartEmpty")}</p>
        ) : (
          <svg width={width} height={200} role="img" aria-label={title} onMouseLeave={() => setPointed(null)}>
            {[0, max / 2, max].map((v) => {
              const y = TOP + PLOT - (v / max) * PLOT;
              return (
                <g key={v}>
                  <line x1={LEFT} x2={width - RIGHT} y1={y} y2={y} className="bar-chart-grid" />
                  <text x={LEFT - 4} y={y + 4} textAnchor="end" className="bar-chart-axis">
                    {shortAmount(v)}
                  </text>
                </g>
              );
            })}
            {points.map((p, i) => {
              const h = p.value > 0 ? Math.max(2, (p.value / max) * PLOT) : 0;
              const x = LEFT + i * slot + (slot - barWidth) / 2;
              return (
                <g key={i} onMouseEnter={() => setPointed(i)}>
                  <rect x={LEFT + i * slot} y={TOP} width={slot} height={PLOT} fill="transparent" />
                  <rect x={x} y={TOP + PLOT - h} width={barWidth} height={h} rx={Math.min(4, barWidth / 2)} className={`bar-chart-bar${pointed !== null && pointed !== i ? " dim" : ""}`} />
                  {i % every === 0 && (
                    <text x={LEFT + i * slot + slot / 2} y={TOP + PLOT + 16} textAnchor="middle" className="bar-chart-axis">
                      {p.label}
                    </text>
                  )}
                </g>
              );
            })}
          </svg>
        )}
        {pointed !== null && points[pointed] && <p className="bar-chart-tip">{`${format(points[pointed].value)} · ${points[pointed].label}`}</p>}
      </div>
      <details className="bar-chart-table">
        <summary>{tableToggle ?? t("chartTable")}</summary>
        <table>
          <tbody>
            {points.map((p, i) => (
              <tr key={i}>
                <td>{p.label}</td>
                <td>{format(p.value)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </details>
    </figure>
  );
}

export function MeterList({ items, format, max }: { items: { label: string; value: number; note?: string }[]; format: (x: number) => string; max?: number }) {
  const top = Math.max(1, max ?? Math.max(0, ...items.map((i) => i.value)));
  return (
    <ul className="meter-list">
      {items.map((item, i) => (
        <li key={i} className="meter-row">
          <span className="meter-label">{item.label}</span>
          <span className="meter-value">{format(item.value)}</span>
          {item.note && <span className="hint meter-note">{item.note}</span>}
          <span className="meter-track">
            <span className="meter-bar" style={{ width: `${Math.min(100, (item.value / top) * 100)}%` }} />
          </span>
        </li>
      ))}
    </ul>
  );
}
