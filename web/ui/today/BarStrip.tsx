// The seven-day strip of the narrow Today screen: tap a bar for its day and amount.
import { useState } from "react";
import type { DayPoint } from "../../lib/insights";
import { useT } from "../../lib/i18n/useT";
import { ChangeText, changePercent, longDay } from "./parts";

export function BarStrip({ points, money, language }: { points: DayPoint[]; money: (x: number) => string; language: string }) {
  const t = useT();
  const [picked, setPicked] = useState<number | null>(null);
  const max = Math.max(1, ...points.map((p) => p.value));
  const last = points.length - 1;
  const chosen = picked === null ? undefined : points[picked];
  return (
    <div className="bar-strip">
      <div className="bar-strip-bars" role="group" aria-label={t("last7Days")}>
        {points.map((p, i) => (
          <button
            key={p.start}
            type="button"
            className={`bar-strip-slot${i === last ? " today" : ""}${picked === i ? " picked" : ""}`}
            aria-pressed={picked === i}
            aria-label={`${longDay(p.label, language)} · ${money(p.value)}`}
            data-value={p.value}
            onClick={() => setPicked((was) => (was === i ? null : i))}
          >
            <span className="bar-strip-bar" style={{ height: `${Math.max(8, (p.value / max) * 100)}%` }} />
            <span className="bar-strip-day">{new Date(p.label).getDate()}</span>
          </button>
        ))}
      </div>
      <p className="bar-strip-caption hint">
        {chosen ? `${longDay(chosen.label, language)} · ${money(chosen.value)}` : <ChangeText percent={changePercent(points[last]?.value ?? 0, points[last - 1]?.value ?? 0)} />}
      </p>
    </div>
  );
}
