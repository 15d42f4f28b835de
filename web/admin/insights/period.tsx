// The period choice of the insight pages: 7, 30 (the default) or 90 days.
import { useState } from "react";
import { OptionPills } from "../ui/blocks";

export type Period = 7 | 30 | 90;
const OPTIONS = [
  { value: "7", label: "7 days" },
  { value: "30", label: "30 days" },
  { value: "90", label: "90 days" },
];

export function usePeriod(): [Period, (p: Period) => void] {
  return useState<Period>(30);
}

export function PeriodPills({ value, onChange }: { value: Period; onChange: (p: Period) => void }) {
  return <OptionPills label="Period" options={OPTIONS} value={String(value)} onChange={(v) => onChange(Number(v) as Period)} />;
}
