// The lines of the purchase being written: each opens its editor, each can be removed.
import { X } from "lucide-react";
import { formatDate } from "../../lib/i18n/format";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatAmount } from "../../lib/money";
import type { PurchaseLine } from "../../lib/purchasing";

export function PurchaseLines({ lines, money, onOpen, onRemove }: { lines: PurchaseLine[]; money: (x: number) => string; onOpen: (i: number) => void; onRemove: (i: number) => void }) {
  const t = useT();
  const language = useLanguage();
  if (lines.length === 0) return null;
  return (
    <div className="purchase-lines" role="list" aria-label={t("itemsBought")}>
      {lines.map((line, i) => {
        let sub = `${formatAmount(line.qty)} ${line.unit} × ${money(line.cost)}`;
        if (line.expires_at != null) sub += ` · ${t("expiresOn", { date: formatDate(line.expires_at, language) })}`;
        return (
          <div key={`${line.product_id}-${i}`} className="purchase-line" role="listitem" data-line={line.name}>
            <button type="button" className="purchase-line-main" onClick={() => onOpen(i)}>
              <span className="purchase-line-name">{line.name}</span>
              <span className="purchase-line-sub">{sub}</span>
            </button>
            <span className="purchase-line-total">{money(line.line_total)}</span>
            <button type="button" className="icon-button" aria-label={t("removeItem")} title={t("removeItem")} onClick={() => onRemove(i)}>
              <X aria-hidden="true" />
            </button>
          </div>
        );
      })}
    </div>
  );
}
