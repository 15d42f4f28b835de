// The lines read from a bill, matched to the shop's products where the app could, to tick,
// correct and add to the purchase. Nothing is saved until the purchase is.
import { useState } from "react";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatAmount, parseAmount, parseQuantity, roundMoney } from "../../lib/money";
import type { Product } from "../../lib/products";
import {
  billLinesToAdd,
  billTotalDiffers,
  linesTotal,
  matchBillProduct,
  matchBillSupplier,
  matchBillUnit,
  type BillReading,
  type CheckedBillLine,
  type PurchaseLine,
  type Supplier,
} from "../../lib/purchasing";
import { Button, EmptyState, Field, Sheet, StatusPill } from "../kit";
import { PurchaseProductPicker } from "./PickSheets";

interface Row {
  ticked: boolean;
  product: Product | null;
  unit: { name: string; factor: number } | null;
  qty: string;
  cost: string;
}

export interface InvoiceAdd {
  lines: PurchaseLine[];
  reference: string;
  supplier: Supplier | undefined;
}

function firstRows(reading: BillReading, products: Product[]): Row[] {
  return reading.lines.map((line) => {
    const product = matchBillProduct(products, line.name) ?? null;
    return {
      ticked: product !== null,
      product,
      unit: product ? matchBillUnit(product, line.unit) : null,
      qty: line.qty > 0 ? String(line.qty) : "",
      cost: line.cost > 0 ? String(line.cost) : "",
    };
  });
}

export function InvoiceCheckSheet(props: {
  reading: BillReading | null;
  onClose: () => void;
  products: Product[];
  suppliers: Supplier[];
  stock: ReadonlyMap<string, number> | undefined;
  money: (x: number) => string;
  onAdd: (add: InvoiceAdd) => void;
}) {
  const t = useT();
  return (
    <Sheet open={props.reading !== null} onOpenChange={(o) => !o && props.onClose()} title={t("billCheckTitle")} description={t("billCheckHint")}>
      {props.reading && <CheckBody {...props} reading={props.reading} />}
    </Sheet>
  );
}

function CheckBody({ reading, products, suppliers, stock, money, onAdd }: { reading: BillReading; products: Product[]; suppliers: Supplier[]; stock: ReadonlyMap<string, number> | undefined; money: (x: number) => string; onAdd: (add: InvoiceAdd) => void }) {
  const t = useT();
  const language = useLanguage();
  const [rows, setRows] = useState(() => firstRows(reading, products));
  const [choosing, setChoosing] = useState<number | null>(null);
  const set = (i: number, patch: Partial<Row>) => setRows((rs) => rs.map((r, k) => (k === i ? { ...r, ...patch } : r)));

  const checked: CheckedBillLine[] = rows.map((r) => ({ ticked: r.ticked, product: r.product, unit: r.unit, qty: parseQuantity(r.qty, language), cost: r.cost.trim() ? parseAmount(r.cost) : Number.NaN }));
  const toAdd = billLinesToAdd(checked);
  const sum = linesTotal(toAdd);

  return (
    <div className="invoice-check">
      {reading.supplier && <p className="hint">{t("billSupplierRead", { name: reading.supplier })}</p>}
      {reading.lines.length === 0 ? (
        <EmptyState title={t("billNothing")} />
      ) : (
        <ul className="pick-list">
          {reading.lines.map((line, i) => {
            const row = rows[i];
            const doubt = line.unsure || !(line.cost > 0);
            return (
              <li key={i} className="invoice-line" data-bill-line={line.name}>
                <label className="invoice-line-head">
                  <input type="checkbox" checked={row.ticked} disabled={!row.product} onChange={(e) => set(i, { ticked: e.target.checked })} />
                  <span className="row-text">
                    <span className="row-title">{line.name}</span>
                    <span className="row-subtitle">
                      {formatAmount(line.qty)} {line.unit}
                    </span>
                  </span>
                  {doubt && <StatusPill tone="warn">{t("impCheck")}</StatusPill>}
                </label>
                <div className="invoice-line-match">
                  <span>{row.product ? `${row.product.name} · ${row.unit?.name ?? ""}` : t("billNoMatch")}</span>
                  <Button kind="secondary" className="btn-small" onClick={() => setChoosing(i)}>
                    {t(row.product ? "billChangeProduct" : "billChooseProduct")}
                  </Button>
                </div>
                <div className="field-pair">
                  <Field label={t("billQty")} value={row.qty} onChange={(qty) => set(i, { qty })} inputMode="decimal" />
                  <Field label={t("billCostEach")} value={row.cost} onChange={(cost) => set(i, { cost })} inputMode="decimal" />
                </div>
              </li>
            );
          })}
        </ul>
      )}
      {billTotalDiffers(reading.total, toAdd) && <p className="warning-note">{t("billTotalDiffers", { printed: money(reading.total), sum: money(sum) })}</p>}
      <Button
        disabled={toAdd.length === 0}
        onClick={() => onAdd({ lines: toAdd, reference: reading.reference.trim(), supplier: matchBillSupplier(suppliers, reading.supplier) })}
      >
        {t("billAddLines", { count: toAdd.length })} · {money(sum)}
      </Button>
      <PurchaseProductPicker
        open={choosing !== null}
        onOpenChange={(o) => !o && setChoosing(null)}
        products={products}
        stock={stock}
        onPick={(product) => {
          if (choosing === null) return;
          const unit = matchBillUnit(product, reading.lines[choosing].unit);
          const price = roundMoney((Number(product.cost_price) || 0) * unit.factor);
          const row = rows[choosing];
          set(choosing, { product, unit, ticked: true, cost: row.cost.trim() || (price > 0 ? String(price) : "") });
          setChoosing(null);
        }}
      />
    </div>
  );
}
