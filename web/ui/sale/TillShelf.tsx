// The wide till's product shelf: the search box that is also the barcode box, category chips and
// tiles of what the shop sells.
import { memo, useMemo, useState } from "react";
import { SearchBox, ToggleChip, Button } from "../kit";
import { ScanButton } from "../scanning";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, hasBarcode, levelPrice, productUnits } from "../../lib/money";
import { inCart, type CartLine, type CartProduct } from "../../lib/sale-screen";

export const SHELF_TILES = 120;

export function shelfEntries(products: CartProduct[], category: string, text: string): CartProduct[] {
  const key = text.trim().toLowerCase();
  const code = text.trim();
  return products.filter(
    (p) =>
      (!category || p.category === category) &&
      (!key || String(p.name).toLowerCase().includes(key) || hasBarcode(p, code)),
  );
}

export function TillShelf(props: {
    products: CartProduct[];
    lines: CartLine[];
    stock: Map<string, number> | undefined;
    level: string;
    currency: string;
    showStock: boolean;
    onPick: (p: CartProduct) => void;
    /** Enter in the box: true when the text was a barcode it added. */
    onCode: (code: string) => boolean;
    onScan: () => void;
    onOtherItem: () => void;
}) {
  const t = useT();
  const [text, setText] = useState("");
  const [category, setCategory] = useState("");
  const categories = useMemo(
    () => [...new Set(props.products.map((p) => String(p.category ?? "").trim()).filter(Boolean))].sort(),
    [props.products],
  );
  const shown = useMemo(() => shelfEntries(props.products, category, text), [props.products, category, text]);
  const tiles = shown.slice(0, SHELF_TILES);
  return (
    <section className="till-shelf">
      <div className="till-search">
      <SearchBox
        placeholder={t("deskSearchProducts")}
        value={text}
        onChange={setText}
        scanBox
        autoFocus
        onKeyDown={(e) => {
          if (e.key !== "Enter") return;
          e.preventDefault();
          const code = text.trim();
          if (!code) return;
          if (!props.onCode(code) && tiles[0]) props.onPick(tiles[0]);
          setText("");
        }}
      />
      <ScanButton onPress={props.onScan} />
      </div>
      {categories.length > 1 ? (
        <div className="chip-row" role="group">
          <ToggleChip pressed={!category} onChange={() => setCategory("")}>
            {t("dkAllCategories")}
          </ToggleChip>
          {categories.map((c) => (
            <ToggleChip key={c} pressed={category === c} onChange={() => setCategory(category === c ? "" : c)}>
              {c}
            </ToggleChip>
          ))}
        </div>
      ) : null}
      {tiles.length === 0 ? <p className="hint">{t("dkNothingFound")}</p> : null}
      <div className="till-tiles">
        {tiles.map((p) => (
          <Tile
            key={p.id}
            product={p}
            count={inCart(props.lines, p.id)}
            price={formatMoney(levelPrice(p, productUnits(p)[0], props.level), props.currency)}
            stock={props.showStock && p.track_stock ? (props.stock?.get(p.id) ?? 0) : null}
            onPick={props.onPick}
            badge={t}
          />
        ))}
      </div>
      {shown.length > SHELF_TILES ? <p className="hint">{t("deskShelfMore", { shown: SHELF_TILES, count: shown.length })}</p> : null}
      <Button kind="secondary" onClick={props.onOtherItem}>
        {t("otherItem")}
      </Button>
    </section>
  );
}

// A scan changes one tile's badge; the other tiles keep their last drawing.
const Tile = memo(function Tile(props: {
  product: CartProduct;
  count: number;
  price: string;
  stock: number | null;
  onPick: (p: CartProduct) => void;
  badge: (key: string, vars: Record<string, unknown>) => string;
}) {
  const { product, count } = props;
  return (
    <button type="button" className="till-tile" onClick={() => props.onPick(product)}>
      <span className="till-tile-name">{product.name}</span>
      <span className="till-tile-price">{props.price}</span>
      {props.stock != null ? <span className="hint">{props.stock}</span> : null}
      {count > 0 ? (
        <span className="till-badge" aria-label={props.badge("inCartBadge", { count })}>
          {count}
        </span>
      ) : null}
    </button>
  );
});
