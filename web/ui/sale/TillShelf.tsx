// The wide till's product shelf: the search box that is also the barcode box, category chips and
// tiles of what the shop sells.
import { memo, useMemo, useState } from "react";
import { SearchBox, ToggleChip, Button } from "../kit";
import { ScanButton } from "../scanning";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, hasBarcode, levelPrice, productUnits } from "../../lib/money";
import { inCart, type CartLine, type CartProduct } from "../../lib/sale-screen";
import "../variants/variants.css";
import { colourSwatch, describeVariantGroup, priceRangeText, variantPickerRows, type PickerRow } from "../../lib/variants";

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

type ShelfRow = PickerRow<CartProduct>;

/** The shelf's entries with sizes and colours gathered: a group shows when one of its products would. */
export function shelfRows(products: CartProduct[], category: string, text: string, grouped: boolean): ShelfRow[] {
  if (!grouped) return shelfEntries(products, category, text).map((product) => ({ kind: "product", product }));
  const key = text.trim().toLowerCase();
  return variantPickerRows(products).filter((row) => {
    if (row.kind === "product") return shelfEntries([row.product], category, text).length > 0;
    if (category && !row.products.some((p) => p.category === category)) return false;
    return !key || row.name.toLowerCase().includes(key) || shelfEntries(row.products, "", text).length > 0;
  });
}

export function TillShelf(props: {
    products: CartProduct[];
    lines: CartLine[];
    stock: ReadonlyMap<string, number> | undefined;
    level: string;
    currency: string;
    showStock: boolean;
    onPick: (p: CartProduct) => void;
    /** Sizes and colours gathered into one tile each, which opens the variant sheet. */
    variantsOn?: boolean;
    onPickGroup?: (products: CartProduct[]) => void;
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
  const grouped = Boolean(props.variantsOn && props.onPickGroup);
  const shown = useMemo(() => shelfRows(props.products, category, text, grouped), [props.products, category, text, grouped]);
  const tiles = shown.slice(0, SHELF_TILES);
  const pick = (row: ShelfRow) => (row.kind === "group" ? props.onPickGroup?.(row.products) : props.onPick(row.product));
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
          if (!props.onCode(code) && tiles[0]) pick(tiles[0]);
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
        {tiles.map((row) =>
          row.kind === "group" ? (
            <GroupTile
              key={`g:${row.group}`}
              row={row}
              count={row.products.reduce((n, p) => n + inCart(props.lines, p.id), 0)}
              price={priceRangeText(row.products.map((p) => levelPrice(p, productUnits(p)[0], props.level)), props.currency)}
              onPick={pick}
              badge={t}
            />
          ) : (
            <Tile
              key={row.product.id}
              product={row.product}
              count={inCart(props.lines, row.product.id)}
              price={formatMoney(levelPrice(row.product, productUnits(row.product)[0], props.level), props.currency)}
              stock={props.showStock && row.product.track_stock ? (props.stock?.get(row.product.id) ?? 0) : null}
              onPick={props.onPick}
              badge={t}
            />
          ),
        )}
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

// A group of sizes and colours: its name, its price range and up to four colour dots.
function GroupTile(props: { row: Extract<ShelfRow, { kind: "group" }>; count: number; price: string; onPick: (row: ShelfRow) => void; badge: (key: string, vars: Record<string, unknown>) => string }) {
  const dots = describeVariantGroup(props.row.products)
    .colours.map(colourSwatch)
    .filter((c): c is string => c !== null)
    .slice(0, 4);
  return (
    <button type="button" className="till-tile" onClick={() => props.onPick(props.row)}>
      <span className="till-tile-name">{props.row.name}</span>
      <span className="till-tile-price">{props.price}</span>
      {dots.length > 0 ? (
        <span className="variant-dots" aria-hidden="true">
          {dots.map((c) => (
            <span key={c} className="variant-swatch" style={{ background: c }} />
          ))}
        </span>
      ) : null}
      {props.count > 0 ? (
        <span className="till-badge" aria-label={props.badge("inCartBadge", { count: props.count })}>
          {props.count}
        </span>
      ) : null}
    </button>
  );
}
