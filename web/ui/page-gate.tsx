// What a page shows instead of its content when the person may not use it or its part of the
// application is off.
import { Lock, PowerOff } from "lucide-react";
import type { PageGate } from "../data/rights";
import { useT } from "../lib/i18n/useT";
import { EmptyState } from "./kit/display";
import { PageHeader } from "./page-header";

export function PageGateView({ gate, title, back }: { gate: PageGate; title: string; back?: string }) {
  const t = useT();
  if (gate === "open") return null;
  return (
    <>
      <PageHeader title={title} back={back} />
      {gate === "owner-only" && <EmptyState icon={Lock} title={t("ownerOnly")} />}
      {gate === "off" && <EmptyState icon={PowerOff} title={t("partOff")} hint={t("partOffHint")} />}
    </>
  );
}
