// The till's sheets: the product picker, a line, a discount, the customer, a typed item.
import { useMemo, useState } from "react";
import { Button, Field, SearchBox, Sheet, ChoiceGroup, useWindowedRows, ShowMore, EmptyState } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { useLanguage } from "../../lib/i18n/store";
import { formatMoney, levelPrice, parseAmount, parseQuantity, productUnits, quantityText, roundMoney } from "../../lib/money";
import { searchProducts } from "../../lib/products/search";
import { ScanButton } from "../scanning";
import type { Product } from "../../lib/products/types";
import { priceRangeText, variantPickerRows, type PickerRow } from "../../lib/variants";
import {
  discountOff,
  lineGross,
  offerFromSaved,
  type SavedDiscount,
  overHelperCap,
  type CartLine,
  type CartProduct,
  type DiscountChoice,
} from "../../lib/sale-screen";

export function ProductPicker(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  products: CartProduct[];
  stock: ReadonlyMap<string, number> | undefined;
  level: string;
  currency: string;
  onPick: (product: CartProduct) => void;
  /** Sizes and colours shown as one row each, which hands the group on. */
  variantsOn?: boolean;
  onPickGroup?: (products: CartProduct[]) => void;
  /** Opens the camera for a code, looked up among every product the picker lists; no camera without it. */
  onScan?: () => void;
}) {
  const t = useT();
  const [query, setQuery] = useState("");
  const grouped = Boolean(props.variantsOn && props.onPickGroup);
  const shown = useMemo<PickerRow<CartProduct>[]>(() => {
    const found = searchProducts(props.products as (CartProduct & Product)[], query);
    return grouped ? variantPickerRows(found) : found.map((product) => ({ kind: "product", product }));
  }, [props.products, query, grouped]);
  const windowed = useWindowedRows(shown, `${query}|${grouped}`);
  return (
    <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("chooseProduct")}>
      <div className="scan-field">
        <SearchBox placeholder={t("searchProducts")} value={query} onChange={setQuery} autoFocus />
        {props.onScan ? <ScanButton onPress={props.onScan} /> : null}
      </div>
      {props.products.length === 0 ? (
        <EmptyState title={t("noProducts")} hint={t("noProductsHint")} />
      ) : (
        <ul className="sale-pick-list">
          {windowed.visible.map((row) =>
            row.kind === "group" ? (
              <li key={`g:${row.group}`}>
                <button type="button" className="sale-pick-row" onClick={() => props.onPickGroup?.(row.products)}>
                  <span className="sale-pick-name">{row.name}</span>
                  <span className="hint">{t("varCount", { count: row.products.length })}</span>
                  <span className="sale-pick-price">{priceRangeText(row.products.map((p) => levelPrice(p, productUnits(p)[0], props.level)), props.currency)}</span>
                </button>
              </li>
            ) : (
              <li key={row.product.id}>
                <button type="button" className="sale-pick-row" onClick={() => props.onPick(row.product)}>
                  <span className="sale-pick-name">{row.product.name}</span>
                  {row.product.track_stock ? <span className="hint">{quantityText(row.product, props.stock?.get(row.product.id) ?? 0)}</span> : null}
                  <span className="sale-pick-price">{formatMoney(levelPrice(row.product, productUnits(row.product)[0], props.level), props.currency)}</span>
                </button>
              </li>
            ),
          )}
        </ul>
      )}
      <ShowMore windowed={windowed} />
    </Sheet>
  );
}

export function LineSheet(props: {
  line: CartLine | null;
  product: CartProduct | undefined;
  level: string;
  mayPrice: boolean;
  discountsOn: boolean;
  serialsOn: boolean;
  onClose: () => void;
  onDone: (edit: { qty: number; price: number; unit?: string; serials?: string[] }) => void;
  onRemove: () => void;
  onDiscount: () => void;
}) {
  const t = useT();
  const language = useLanguage();
  const { line, product } = props;
  const [qty, setQty] = useState("");
  const [price, setPrice] = useState("");
  const [unit, setUnit] = useState("");
  const [serials, setSerials] = useState("");
  const [seen, setSeen] = useState<CartLine | null>(null);
  if (line && line !== seen) {
    setSeen(line);
    setQty(String(line.qty));
    setPrice(String(line.price));
    setUnit(line.unit);
    setSerials((line.serials ?? []).join("\n"));
  }
  const units = product ? productUnits(product, props.level) : [];
  const priceLocked = !props.mayPrice && !!line?.product_id;
  return (
    <Sheet open={!!line} onOpenChange={(o) => !o && props.onClose()} title={line?.name ?? ""}>
      {units.length > 1 ? (
        <ChoiceGroup
          label={t("lineUnit")}
          options={units.map((u) => ({ value: u.name, label: u.name }))}
          value={unit}
          onChange={(name) => {
            setUnit(name);
            const u = units.find((x) => x.name === name);
            if (u) setPrice(String(u.price));
          }}
        />
      ) : null}
      <Field label={t("qty")} value={qty} onChange={setQty} inputMode="decimal" />
      <Field
        label={t("price")}
        value={price}
        onChange={setPrice}
        inputMode="decimal"
        disabled={priceLocked}
        hint={priceLocked ? t("priceOwnerOnly") : undefined}
      />
      {props.serialsOn && product?.track_serial ? (
        <div className="field">
          <label htmlFor="sale-serials">{t("serialsLabel")}</label>
          <textarea id="sale-serials" value={serials} onChange={(e) => setSerials(e.target.value)} rows={3} placeholder={t("serialsHint")} />
        </div>
      ) : null}
      {props.discountsOn && line ? (
        <Button kind="secondary" onClick={props.onDiscount}>
          {t(line.off ? "discChangeLine" : "discAddLine")}
        </Button>
      ) : null}
      <div className="sheet-actions">
        <Button
          onClick={() =>
            props.onDone({
              qty: parseQuantity(qty, language),
              price: priceLocked ? (line?.price ?? 0) : parseAmount(price),
              unit: unit !== line?.unit ? unit : undefined,
              serials: props.serialsOn && product?.track_serial ? serials.split(/\n/) : undefined,
            })
          }
        >
          {t("lineDone")}
        </Button>
        <Button kind="danger" onClick={props.onRemove}>
          {t("lineRemove")}
        </Button>
      </div>
    </Sheet>
  );
}

export function DiscountSheet(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The line's name, or none for the whole sale. */
  lineName: string | null;
  base: number;
  current: DiscountChoice | null | undefined;
  cap: number | null;
  currency: string;
  offers: SavedDiscount[];
  onApply: (off: DiscountChoice | null) => void;
}) {
  const t = useT();
  const typed = props.current && !props.current.saved_id ? props.current : null;
  const [kind, setKind] = useState<"percent" | "amount">(typed?.kind ?? "percent");
  const [value, setValue] = useState(typed ? String(typed.value) : "");
  const [reason, setReason] = useState(typed?.reason ?? "");
  const [error, setError] = useState("");
  const money = (x: number) => formatMoney(x, props.currency);
  const v = parseAmount(value);
  const choice: DiscountChoice = { kind, value: Number.isFinite(v) ? v : 0, reason: reason.trim() };
  const off = discountOff(props.base, choice);
  const preview = v > 0 ? t("discPreview", { off: money(off), left: money(roundMoney(props.base - off)) }) : props.cap != null ? t("discHelperHint", { percent: props.cap }) : undefined;
  const apply = () => {
    if (!(v > 0) || (kind === "percent" && v > 100)) return setError(t("discValueRequired"));
    if (!reason.trim()) return setError(t("discReasonRequired"));
    if (props.cap != null && overHelperCap(props.base, choice, props.cap)) {
      return setError(t("discOverLimit", { percent: props.cap, amount: money(roundMoney((props.base * props.cap) / 100)) }));
    }
    props.onApply(choice);
  };
  return (
    <Sheet
      open={props.open}
      onOpenChange={props.onOpenChange}
      title={props.lineName == null ? t("discAddSale") : t("discOnLineTitle", { name: props.lineName })}
      description={t("discFrom", { amount: money(props.base) })}
    >
      {props.offers.length ? (
        <section className="sale-offers" aria-label={t("discSavedOffers")}>
          <h3 className="label">{t("discSavedOffers")}</h3>
          {props.offers.map((o) => (
            <button
              key={o.id}
              type="button"
              className="sale-pick-row"
              aria-pressed={props.current?.saved_id === o.id}
              onClick={() => props.onApply(offerFromSaved(o))}
            >
              <span className="sale-pick-name">{o.name}</span>
              <span className="hint">{t("discOff", { amount: o.kind === "percent" ? `${o.value}%` : money(o.value) })}</span>
              <span>−{money(discountOff(props.base, offerFromSaved(o)))}</span>
            </button>
          ))}
          <p className="hint">{t("discOrType")}</p>
        </section>
      ) : null}
      <ChoiceGroup
        label={t("discLabel")}
        options={[
          { value: "percent", label: t("discPercent") },
          { value: "amount", label: t("discAmount") },
        ]}
        value={kind}
        onChange={setKind}
      />
      <Field label={t(kind === "percent" ? "discPercentLabel" : "discAmountLabel")} value={value} onChange={setValue} inputMode="decimal" hint={preview} />
      <Field label={t("discReason")} value={reason} onChange={setReason} placeholder={t("discReasonHint")} />
      {error ? <p role="alert" className="form-error">{error}</p> : null}
      <div className="sheet-actions">
        <Button onClick={apply}>{t("discApply")}</Button>
        {props.current ? (
          <Button kind="secondary" onClick={() => props.onApply(null)}>
            {t("discRemove")}
          </Button>
        ) : null}
      </div>
    </Sheet>
  );
}

export function lineDiscountBase(line: CartLine): number {
  return lineGross(line);
}

export interface CustomerRow {
  id: string;
  name: string;
  phone?: string;
  price_level?: string;
  credit_limit?: number | null;
  email?: string;
}

export function OtherItemSheet(props: { open: boolean; onOpenChange: (open: boolean) => void; onAdd: (name: string, price: number) => boolean }) {
  const t = useT();
  const [name, setName] = useState("");
  const [price, setPrice] = useState("");
  const [error, setError] = useState("");
  return (
    <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("otherItem")}>
      <Field label={t("itemName")} value={name} onChange={setName} />
      <Field label={t("price")} value={price} onChange={setPrice} inputMode="decimal" />
      {error ? <p role="alert" className="form-error">{error}</p> : null}
      <Button
        onClick={() => {
          if (props.onAdd(name, parseAmount(price))) {
            setName("");
            setPrice("");
            setError("");
          } else setError(t("otherItemRequired"));
        }}
      >
        {t("add")}
      </Button>
    </Sheet>
  );
}
