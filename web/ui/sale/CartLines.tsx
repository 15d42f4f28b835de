// The cart's lines as the till shows them: each opens its sheet, steps up and down, and warns
// when the shop holds less than it sells (none at all, or a count below nothing, is said as out
// of stock rather than as "only 0" or "only -3").
import { memo } from "react";
import { Minus, Plus } from "lucide-react";
import { stepDown, stepUp, stockShortfall, type CartLine } from "../../lib/sale-screen";
import type { Cart } from "./cart";
import type { Till } from "./till";

export function CartLines({ till, cart, onOpen }: { till: Till; cart: Cart; onOpen: (index: number) => void }) {
  const { t } = till;
  return (
    <ul className="sale-lines" aria-label={t("items")}>
      {cart.lines.map((line, i) => {
        const product = line.product_id ? till.productMap.get(line.product_id) : undefined;
        const short = till.isSale ? stockShortfall(line, product, till.stock) : null;
        return (
          <LineRow
            key={line.product_id ? `${line.product_id}:${line.unit}` : `typed:${i}`}
            line={line}
            index={i}
            shortfall={short == null || !product ? "" : short > 0 ? t("notEnoughStock", { count: short, unit: product.base_unit }) : t("stockNoneLeft")}
            money={till.money}
            t={t}
            onOpen={onOpen}
            onLines={cart.setLines}
          />
        );
      })}
    </ul>
  );
}

// One cart line; a scan redraws only the line it changed.
const LineRow = memo(function LineRow(props: {
  line: CartLine;
  index: number;
  shortfall: string;
  money: (x: number) => string;
  t: (key: string, vars?: Record<string, unknown>) => string;
  onOpen: (index: number) => void;
  onLines: (change: (lines: CartLine[]) => CartLine[]) => void;
}) {
  const { line, index, money, t } = props;
  return (
    <li className="sale-line" data-line={line.name}>
      <button type="button" className="sale-line-main" onClick={() => props.onOpen(index)}>
        <span className="sale-line-name">{line.name}</span>
        <span className="hint">
          {line.qty} {line.unit} × {money(line.price)}
        </span>
        {line.discount ? <span className="hint">{t("discLineShown", { reason: line.off?.reason || t("discLabel"), amount: money(line.discount) })}</span> : null}
        {props.shortfall ? <span className="warn">{props.shortfall}</span> : null}
      </button>
      <span className="sale-line-total">{money(line.line_total)}</span>
      <span className="sale-line-steps">
        <button type="button" aria-label={t("lineLess")} onClick={() => props.onLines((l) => stepDown(l, index))}>
          <Minus aria-hidden="true" />
        </button>
        <button type="button" aria-label={t("lineMore")} onClick={() => props.onLines((l) => stepUp(l, index))}>
          <Plus aria-hidden="true" />
        </button>
      </span>
    </li>
  );
});
