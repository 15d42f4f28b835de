// The phone's till has no shelf: what the shop sold most lately as chips, and buttons to add an
// item from the list, by camera, or typed by hand.
import { useMemo } from "react";
import { Button } from "../kit";
import { ScanButton } from "../scanning";
import { inCart, quickPickProducts, type CartProduct } from "../../lib/sale-screen";
import { variantPickerRows, type PickerRow } from "../../lib/variants";
import type { Cart } from "./cart";
import type { Till } from "./till";

export function QuickPicks({ till, cart, onGroup }: { till: Till; cart: Cart; onGroup: (products: CartProduct[]) => void }) {
  const { t, products, sales, variantsOn } = till;
  const quickPicks = useMemo(() => {
    const rows: PickerRow<CartProduct>[] = variantsOn ? variantPickerRows(products ?? []) : (products ?? []).map((product) => ({ kind: "product", product }));
    const entries = rows.map((row) => ({ id: row.kind === "group" ? `g:${row.group}` : row.product.id, row }));
    return quickPickProducts(sales ?? [], entries, Date.now(), 6, (e) => (e.row.kind === "group" ? e.row.products.map((p) => p.id) : [e.id]));
  }, [sales, products, variantsOn]);
  if (quickPicks.length <= 1) return null;
  return (
    <section className="sale-quick" aria-label={t("soldMost")}>
      <h2 className="label">{t("soldMost")}</h2>
      <div className="chip-row">
        {quickPicks.map(({ id, row }) => {
          const group = row.kind === "group" ? row.products : null;
          const n = group ? group.reduce((sum, p) => sum + inCart(cart.lines, p.id), 0) : inCart(cart.lines, id);
          return (
            <button key={id} type="button" className="chip" onClick={() => (row.kind === "group" ? onGroup(row.products) : cart.add(row.product))}>
              {row.kind === "group" ? row.name : row.product.name}
              {n > 0 ? <span className="till-badge">{n}</span> : null}
            </button>
          );
        })}
      </div>
    </section>
  );
}

export function AddButtons({ till, onPicker, onScan, onOther }: { till: Till; onPicker: () => void; onScan: () => void; onOther: () => void }) {
  const { t } = till;
  return (
    <div className="sale-add">
      <div className="sale-add-item">
        <Button kind="secondary" onClick={onPicker}>
          {t("addItem")}
        </Button>
        <ScanButton onPress={onScan} />
      </div>
      <Button kind="secondary" onClick={onOther}>
        {t("otherItem")}
      </Button>
    </div>
  );
}
