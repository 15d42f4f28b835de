// A bar per day, with its value on hover or touch and every point again as a table.
import { useState } from "react";
import { dayLabel, formatCount, niceCeiling } from "../format";

/** Grid lines at the top, the middle and zero; the middle one only when it falls on a whole count
 *  (with a top of 1 it would read "1" halfway up). */
export function gridSteps(top: number): number[] {
  return Number.isInteger(top / 2) ? [1, 0.5, 0] : [1, 0];
}

export function DayBarChart({ points, label }: { points: { day: string; value: number }[]; label: string }) {
  const [shown, setShown] = useState<number | null>(null);
  const top = niceCeiling(Math.max(0, ...points.map((p) => p.value)));
  const empty = points.every((p) => !p.value);
  return (
    <figure className="admin-chart" aria-label={label}>
      {empty ? (
        <p className="hint">Nothing recorded in this period yet</p>
      ) : (
        <div className="admin-chart-plot">
          {gridSteps(top).map((f) => (
            <span key={f} className="admin-chart-grid" style={{ bottom: `${f * 100}%` }}>
              {formatCount(top * f)}
            </span>
          ))}
          {points.map((p, i) => (
            <button
              key={p.day}
              type="button"
              className="admin-chart-bar"
              style={{ height: `${(p.value / top) * 100}%` }}
              aria-label={`${dayLabel(p.day)}: ${formatCount(p.value)}`}
              onMouseEnter={() => setShown(i)}
              onFocus={() => setShown(i)}
              onClick={() => setShown(i)}
            />
          ))}
        </div>
      )}
      {shown !== null && points[shown] ? (
        <figcaption className="hint">
          {dayLabel(points[shown].day)}: {formatCount(points[shown].value)}
        </figcaption>
      ) : null}
      <details>
        <summary>Show as a table</summary>
        <table className="admin-table">
          <tbody>
            {points.map((p) => (
              <tr key={p.day}>
                <td>{dayLabel(p.day)}</td>
                <td>{formatCount(p.value)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </details>
    </figure>
  );
}
