// Pieces the report screens share: a labelled figure row, the owner-only gate and printing.
import type { ReactNode } from "react";
import { Printer } from "lucide-react";
import { useRole } from "../../data/live";
import { pageGate } from "../../data/rights";
import { cachedDateFormatter, formatTimeWith } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { printPage } from "../../printing/print";
import { Button, PageSkeleton } from "../kit";
import { PageGateView } from "../page-gate";

export function FigureRow({ label, value, strong, tone, figure }: { label: ReactNode; value: ReactNode; strong?: boolean; tone?: "good" | "bad"; figure?: string }) {
  return (
    <div className={`report-row${strong ? " strong" : ""}${tone ? ` tone-${tone}` : ""}`} data-figure={figure}>
      <span className="report-label">{label}</span>
      <span className="report-amount">{value}</span>
    </div>
  );
}

/** The page for the owner; a helper sees its title and that only the owner can see it. */
export function OwnerOnly({ title, back, children }: { title: string; back: string; children: ReactNode }) {
  const gate = pageGate({ role: useRole(), ownerOnly: true });
  if (gate === "loading") return <PageSkeleton />;
  if (gate !== "open") return <PageGateView gate={gate} title={title} back={back} />;
  return <>{children}</>;
}

export function PrintButton() {
  const t = useT();
  return (
    <Button kind="secondary" className="no-print report-print" onClick={printPage}>
      <Printer aria-hidden="true" />
      {t("printOrPdf")}
    </Button>
  );
}

/** "Mar 2026" in the interface language. */
export function shortMonth(time: number, language: string): string {
  return formatTimeWith(cachedDateFormatter("month-short", language, { month: "short", year: "numeric" }), time);
}

/** "March 2026" in the interface language. */
export function longMonth(time: number, language: string): string {
  return formatTimeWith(cachedDateFormatter("month-long", language, { month: "long", year: "numeric" }), time);
}
