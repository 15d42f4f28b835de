// The purchase screen's two choosers: the supplier (or none, or a new one) and the product
// bought, found by name, barcode or the camera, with its stock and buying price.
import { useMemo, useState } from "react";
import { useT } from "../../lib/i18n/useT";
import { findByBarcode, formatMoney, quantityText } from "../../lib/money";
import { searchProducts, type Product } from "../../lib/products";
import type { Supplier } from "../../lib/purchasing";
import { EmptyState, SearchBox, Sheet, ShowMore, toast, useWindowedRows } from "../kit";
import { BarcodeScanner, ScanButton } from "../scanning";
import { SupplierForm } from "./SupplierForm";

export function SupplierChooser(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  suppliers: Supplier[];
  chosen: string | null;
  onChoose: (supplier: { id: string; name: string } | null) => void;
}) {
  const t = useT();
  const [adding, setAdding] = useState(false);
  const pick = (s: { id: string; name: string } | null) => {
    props.onChoose(s);
    props.onOpenChange(false);
  };
  return (
    <>
      <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("chooseSupplier")}>
        <ul className="pick-list">
          <li>
            <button type="button" className={`pick-row${props.chosen === null ? " chosen" : ""}`} onClick={() => pick(null)}>
              <span className="row-text">
                <span className="row-title">{t("noSupplier")}</span>
              </span>
            </button>
          </li>
          <li>
            <button type="button" className="pick-row" onClick={() => (props.onOpenChange(false), setAdding(true))}>
              <span className="row-text">
                <span className="row-title">+ {t("addSupplier")}</span>
              </span>
            </button>
          </li>
          {props.suppliers.map((s) => (
            <li key={s.id}>
              <button type="button" className={`pick-row${props.chosen === s.id ? " chosen" : ""}`} onClick={() => pick(s)}>
                <span className="row-text">
                  <span className="row-title">{s.name}</span>
                  {s.phone ? <span className="row-subtitle">{s.phone}</span> : null}
                </span>
              </button>
            </li>
          ))}
        </ul>
      </Sheet>
      <SupplierForm open={adding} onOpenChange={setAdding} onSaved={(id, name) => props.onChoose({ id, name })} />
    </>
  );
}

export function PurchaseProductPicker(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  products: Product[];
  stock: ReadonlyMap<string, number> | undefined;
  currency?: string;
  onPick: (product: Product) => void;
}) {
  const t = useT();
  const [query, setQuery] = useState("");
  const [scanning, setScanning] = useState(false);
  const shown = useMemo(() => searchProducts(props.products, query), [props.products, query]);
  const windowed = useWindowedRows(shown, query);
  const pick = (p: Product) => {
    setQuery("");
    props.onPick(p);
  };
  return (
    <>
      <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("chooseProduct")}>
        <div className="scan-field">
          <SearchBox placeholder={t("searchProducts")} value={query} onChange={setQuery} autoFocus />
          <ScanButton onPress={() => setScanning(true)} />
        </div>
        {props.products.length === 0 ? (
          <EmptyState title={t("noProducts")} hint={t("noProductsHint")} />
        ) : (
          <ul className="pick-list">
            {windowed.visible.map((p) => (
              <li key={p.id}>
                <button type="button" className="pick-row" onClick={() => pick(p)}>
                  <span className="row-text">
                    <span className="row-title">{p.name}</span>
                    {p.track_stock ? <span className="row-subtitle">{quantityText(p, props.stock?.get(p.id) ?? 0)}</span> : null}
                  </span>
                  <span className="pick-figure">{t("purBuyingPrice", { amount: formatMoney(p.cost_price, props.currency) })}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
        <ShowMore windowed={windowed} />
      </Sheet>
      <BarcodeScanner
        open={scanning}
        onOpenChange={setScanning}
        onDetected={(code) => {
          const hit = findByBarcode(props.products, code);
          if (hit) pick(hit.product);
          else toast.error(t("barcodeNotFound", { code }));
        }}
      />
    </>
  );
}
