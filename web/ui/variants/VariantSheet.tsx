// The till's sheet for an article sold in sizes and colours: pick a colour, then a size, then
// how many; what the sale already holds is taken off what is left.
import { useEffect, useMemo, useState } from "react";
import { Minus, Plus } from "lucide-react";
import { Button, ButtonLink, Sheet } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { formatAmount, roundMoney } from "../../lib/money";
import {
  availableOf,
  clampQuantity,
  colourStock,
  colourSwatch,
  describeVariantGroup,
  findChoice,
  initialChoice,
  priceRangeText,
  selectedChoice,
  type SizeChoice,
  type VariantProduct,
} from "../../lib/variants";
import type { OtherShopStock } from "../../lib/variants/other-shops";
import "./variants.css";

export interface VariantSheetProps<P extends VariantProduct> {
  /** The group's products; null closes the sheet. */
  group: P[] | null;
  price: (product: P) => number;
  levels: ReadonlyMap<string, number> | undefined;
  /** Base units of each product already in the sale. */
  inSale: Map<string, number>;
  showOtherShops: boolean;
  money: (amount: number) => string;
  currency?: string;
  onAdd: (product: P, qty: number) => void;
  onClose: () => void;
}

export function VariantSheet<P extends VariantProduct>(props: VariantSheetProps<P>) {
  return (
    <Sheet open={props.group !== null} onOpenChange={(o) => !o && props.onClose()} title={props.group ? describeVariantGroup(props.group).name : ""}>
      {props.group && <VariantChooser {...props} group={props.group} />}
    </Sheet>
  );
}

function VariantChooser<P extends VariantProduct>({ group: products, price, levels, inSale, showOtherShops, money, currency, onAdd, onClose }: VariantSheetProps<P> & { group: P[] }) {
  const t = useT();
  const group = useMemo(() => describeVariantGroup(products), [products]);
  const [chosen, setChosen] = useState<SizeChoice>(() => initialChoice(group, levels, inSale));
  const [qty, setQty] = useState(1);
  const [others, setOthers] = useState<OtherShopStock[]>([]);
  useEffect(() => {
    if (!showOtherShops) return;
    let live = true;
    void import("../../lib/variants/other-shops")
      .then((m) => m.otherShopsStock(products as never))
      .then((found) => live && setOthers(found))
      .catch(() => {});
    return () => {
      live = false;
    };
  }, [products, showOtherShops]);

  const selected = selectedChoice(group, chosen);
  const avail = selected ? availableOf(selected.product, levels, inSale) : null;
  const upper = selected ? avail : null;
  const shownQty = clampQuantity(qty, upper);
  const over = selected ? [selected.product] : products;
  const counted = over.filter((p) => p.track_stock);
  const here = counted.reduce((sum, p) => sum + (levels?.get(p.id) ?? 0), 0);
  const stockLine = [
    counted.length ? t("varHere", { count: formatAmount(here) }) : "",
    ...others.flatMap((o) => {
      const hits = over.filter((p) => o.stock.has(p.id));
      if (!hits.length) return [];
      const n = hits.reduce((sum, p) => sum + (o.stock.get(p.id) ?? 0), 0);
      return [n > 0 ? t("varAtShop", { count: formatAmount(n), shop: o.shop }) : t("varNoneAtShop", { shop: o.shop })];
    }),
  ].filter(Boolean);
  const choose = (next: SizeChoice) => {
    setChosen(next);
    const c = selectedChoice(group, next);
    setQty((q) => clampQuantity(q, c ? availableOf(c.product, levels, inSale) : null));
  };
  const choiceName = selected ? [selected.colour, selected.size].filter(Boolean).join(" · ") : "";
  const addLabel = !selected
    ? group.sizes.length && !chosen.size
      ? t("varPickSize")
      : t("varPickColour")
    : avail === 0
      ? t("varSoldOut")
      : t("varAdd", { choice: choiceName, amount: money(roundMoney(price(selected.product) * shownQty)) });
  const viewId = (selected?.product ?? products[0]).id;

  return (
    <div className="variant-sheet">
      <div className="variant-head">
        <strong className="variant-price">{selected ? money(price(selected.product)) : priceRangeText(products.map(price), currency)}</strong>
        {stockLine.length > 0 && <span className="hint">{stockLine.join(" · ")}</span>}
        <ButtonLink kind="secondary" to={`/stock/${viewId}`} onClick={onClose}>
          {t("varViewAll")}
        </ButtonLink>
      </div>

      {group.colours.length > 0 && (
        <fieldset className="variant-options">
          <legend>
            {t("varColour")}
            {chosen.colour ? ` · ${chosen.colour}` : ""}
          </legend>
          {group.colours.map((colour) => {
            const swatch = colourSwatch(colour);
            const n = colourStock(group, colour, levels);
            const only = !group.sizes.length ? findChoice(group, colour, "") : undefined;
            const disabled = !group.sizes.length && (!only || availableOf(only.product, levels, inSale) === 0);
            return (
              <button
                key={colour}
                type="button"
                className="variant-option"
                aria-pressed={chosen.colour.toLowerCase() === colour.toLowerCase()}
                disabled={disabled}
                onClick={() => choose({ ...chosen, colour })}
              >
                {swatch && <span className="variant-swatch" style={{ background: swatch }} aria-hidden="true" />}
                <span>{colour}</span>
                {n !== null && <span className="hint">{t("varHere", { count: formatAmount(n) })}</span>}
              </button>
            );
          })}
        </fieldset>
      )}

      {group.sizes.length > 0 && (
        <fieldset className="variant-options">
          <legend>{t("varSize")}</legend>
          {group.sizes.map((size) => {
            const c = findChoice(group, chosen.colour, size);
            const left = c ? availableOf(c.product, levels, inSale) : 0;
            return (
              <button
                key={size}
                type="button"
                className="variant-option"
                aria-pressed={chosen.size.toLowerCase() === size.toLowerCase()}
                disabled={!c || left === 0}
                onClick={() => choose({ ...chosen, size })}
              >
                <span>{size}</span>
                {!c || left === 0 ? <span className="hint">{t("varNone")}</span> : left !== null ? <span className="hint">{t("varLeft", { count: formatAmount(left) })}</span> : null}
              </button>
            );
          })}
        </fieldset>
      )}

      <div className="variant-qty">
        <Button kind="secondary" aria-label={t("varLess")} disabled={shownQty <= 1} onClick={() => setQty(shownQty - 1)}>
          <Minus aria-hidden="true" />
        </Button>
        <output aria-label={t("qty")}>{shownQty}</output>
        <Button kind="secondary" aria-label={t("varMore")} disabled={upper !== null && shownQty >= upper} onClick={() => setQty(shownQty + 1)}>
          <Plus aria-hidden="true" />
        </Button>
        {selected?.product.track_stock && avail !== null && (
          <span className="hint">{t("varUpTo", { count: formatAmount(avail), name: selected.size || selected.colour })}</span>
        )}
      </div>

      <Button disabled={!selected || avail === 0} onClick={() => selected && onAdd(selected.product, shownQty)}>
        {addLabel}
      </Button>
    </div>
  );
}
