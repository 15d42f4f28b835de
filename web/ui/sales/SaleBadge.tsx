import { useT } from "../../lib/i18n/useT";
import { formatMoney, saleBadge, type SalePaymentState } from "../../lib/money";
import type { Sale } from "../../lib/selling/types";
import { StatusPill } from "../kit";

const toneOf = { good: "good", warning: "warn", neutral: "neutral" } as const;

export function SaleBadge({ sale, state, currency }: { sale: Sale; state: SalePaymentState; currency?: string }) {
  const t = useT();
  const badge = saleBadge(sale, state);
  if (!badge) return null;
  return <StatusPill tone={toneOf[badge.tone]}>{t(badge.key, badge.amount !== undefined ? { amount: formatMoney(badge.amount, currency) } : undefined)}</StatusPill>;
}
