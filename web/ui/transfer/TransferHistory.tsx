// The shop's ten latest moves of stock, sent and received.
import { ArrowDownLeft, ArrowUpRight } from "lucide-react";
import { useT } from "../../lib/i18n/useT";
import { formatDateTime } from "../../lib/i18n/format";
import { useLanguage } from "../../lib/i18n/store";
import { formatAmount } from "../../lib/money";
import type { MoveEntry } from "../../lib/transfer";

export const HISTORY_MOVES = 10;

export function TransferHistory({ moves, names }: { moves: MoveEntry[]; names: Map<string, string> }) {
  const t = useT();
  const language = useLanguage();
  if (!moves.length) return null;
  return (
    <section className="transfer-history" aria-labelledby="transfer-history-title">
      <h2 id="transfer-history-title">{t("trfHistory")}</h2>
      <ul className="transfer-moves">
        {moves.slice(0, HISTORY_MOVES).map((m) => {
          const Arrow = m.out ? ArrowUpRight : ArrowDownLeft;
          const what = m.lines.length === 1 ? `${formatAmount(m.lines[0].qty)} × ${names.get(m.lines[0].product_id) ?? ""}` : t("trfLines", { count: m.lines.length });
          return (
            <li key={m.id} className="transfer-move">
              <Arrow aria-hidden="true" className={m.out ? "transfer-arrow-out" : "transfer-arrow-in"} />
              <span className="transfer-move-text">
                <strong>
                  {m.out ? t("trfOut") : t("trfIn")} {m.note}
                </strong>
                <span className="hint">
                  {what} · {formatDateTime(m.moved_at, language)}
                </span>
              </span>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
