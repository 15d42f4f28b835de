// Bar-list rows of the insight pages: each value with its share of the list's total.
import { percent } from "../format";
import type { LabelValue } from "./types";

export function shares(items: LabelValue[], name: (label: string) => string = (l) => l): { label: string; value: number; note: string }[] {
  const total = items.reduce((t, i) => t + Number(i.value), 0);
  if (total === 0) return [];
  return items.map((i) => ({ label: name(i.label) || "Unknown", value: Number(i.value), note: percent(Number(i.value), total) }));
}
