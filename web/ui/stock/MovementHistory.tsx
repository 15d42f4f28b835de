import { StatusPill } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { formatDate } from "../../lib/i18n/format";
import { useLanguage } from "../../lib/i18n/store";
import { formatAmount } from "../../lib/money";
import type { Product } from "../../lib/products";
import { reasonLabelKey, stockHistory, type StockMovement } from "../../lib/stock";
import { plainList, spreadRow, stackedText } from "./layout";

export function MovementHistory({ product, movements }: { product: Product; movements: StockMovement[] }) {
  const t = useT();
  const language = useLanguage();
  const rows = stockHistory(movements, product.id);
  return (
    <section className="stock-history" aria-labelledby="stock-history-title">
      <h2 id="stock-history-title">{t("stockHistory")}</h2>
      {rows.length === 0 ? (
        <p className="hint">{t("noStockHistory")}</p>
      ) : (
        <ul className="movement-list" style={plainList}>
          {rows.map((m) => (
            <li key={m.id} className="movement-row" data-reason={m.reason} style={spreadRow}>
              <span className="movement-text" style={stackedText}>
                <span className="movement-reason">
                  {t(reasonLabelKey(m.reason))}
                  {m.note ? ` · ${m.note}` : ""}
                </span>
                <span className="hint">{formatDate(m.moved_at, language)}</span>
              </span>
              <StatusPill tone={m.qty > 0 ? "good" : "neutral"}>
                {m.qty > 0 ? "+" : "−"}
                {formatAmount(Math.abs(m.qty))} {product.base_unit}
              </StatusPill>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
