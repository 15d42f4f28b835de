// The labels page: products with a number of labels each, printed on A4 sticker sheets or on the
// receipt printer; products without a barcode can get an in-store one here.
import { useEffect, useMemo, useState } from "react";
import { createPortal } from "react-dom";
import { Link } from "react-router";
import { useBusiness, useMayDo, useMeta, usePurchases, useProducts, useRole, useStockLevels, useSuppliers } from "../data/live";
import { useFeature } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { formatDate } from "../lib/i18n/format";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { findByBarcode, formatAmount, formatMoney, parseAmount } from "../lib/money";
import type { Product } from "../lib/products/types";
import { barcodeKind } from "../printing/barcodes";
import {
  DEFAULT_LABEL_FIELDS,
  assignInStoreBarcodes,
  clampCopies,
  labelLayouts,
  labelReceiptLines,
  labelSearch,
  labelSheets,
  lowStockLabelCounts,
  purchaseLabelCounts,
  recentPurchases,
  type LabelEntry,
  type LabelField,
  type LabelLayout,
  type LabelPurchase,
} from "../printing/labels";
import { printLines, printPage } from "../printing/print";
import type { PrinterSetting } from "../printing/printer-setting";
import { Button, ChoiceGroup, EmptyState, Field, PageSkeleton, SearchBox, Sheet, ToggleChip, toast } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { LabelSheet } from "../ui/labels/LabelSheet";
import { BarcodeScanner, ScanButton } from "../ui/scanning";
import "../ui/labels/labels.css";

type Chosen = { id: string; copies: string };
type Purchase = LabelPurchase & { supplier_id?: string | null; supplier_name?: string };

function addTo(list: Chosen[], id: string, n: number): Chosen[] {
  const at = list.findIndex((c) => c.id === id);
  if (at < 0) return [...list, { id, copies: String(clampCopies(n)) }];
  const had = parseAmount(list[at]!.copies);
  return list.map((c, i) => (i === at ? { ...c, copies: String(clampCopies((Number.isFinite(had) ? had : 0) + n)) } : c));
}

const FIELDS: [LabelField, string][] = [
  ["name", "lblShowName"],
  ["price", "lblShowPrice"],
  ["barcode", "lblShowBarcode"],
  ["shop", "lblShowShop"],
  ["variant", "lblShowVariant"],
];

export default function LabelsPage() {
  const t = useT();
  const role = useRole();
  const labelsOn = useFeature("labels");
  const gate = pageGate({ role, partOn: labelsOn });
  if (gate !== "open") return <PageGateView gate={gate} title={t("lblTitle")} back="/stock" />;
  return <Labels />;
}

function Labels() {
  const t = useT();
  const language = useLanguage();
  const business = useBusiness();
  const products = useProducts() as Product[] | undefined;
  const levels = useStockLevels();
  const purchases = usePurchases() as Purchase[] | undefined;
  const suppliers = useSuppliers() as { id: string; name: string }[] | undefined;
  const printer = useMeta<PrinterSetting>("printer");
  const mayMake = useMayDo("products");
  const [chosen, setChosen] = useState<Chosen[]>([]);
  const [query, setQuery] = useState("");
  const [fields, setFields] = useState(DEFAULT_LABEL_FIELDS);
  const [paper, setPaper] = useState<"a4" | "receipt">("a4");
  const [layout, setLayout] = useState<LabelLayout["id"]>("3x8");
  const [skipText, setSkipText] = useState("");
  const [scanOpen, setScanOpen] = useState(false);
  const [purchaseOpen, setPurchaseOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const [note, setNote] = useState("");

  const money = (x: number) => formatMoney(x, business?.currency);
  const live = useMemo(() => (products ?? []).filter((p) => p.deleted_at == null), [products]);
  const byId = useMemo(() => new Map(live.map((p) => [p.id, p])), [live]);
  const entries: LabelEntry<Product>[] = chosen.flatMap((c) => {
    const product = byId.get(c.id);
    return product ? [{ product, copies: clampCopies(parseAmount(c.copies)) }] : [];
  });
  const labels = entries.reduce((n, e) => n + e.copies, 0);
  const missing = fields.barcode ? entries.filter((e) => !barcodeKind(String(e.product.barcode ?? ""))).map((e) => e.product) : [];
  const skipped = Math.max(0, Math.round(parseAmount(skipText) || 0));
  const pages = labelSheets(entries, layout, skipped);
  const shopName = business?.name ?? "";

  const found = useMemo(() => labelSearch(live, new Set(chosen.map((c) => c.id)), query), [query, live, chosen]);

  // The print style hides everything but the sheets while the page printing runs.
  useEffect(() => {
    const after = () => document.body.classList.remove("printing-labels");
    window.addEventListener("afterprint", after);
    return () => window.removeEventListener("afterprint", after);
  }, []);

  if (!products || !levels) return <PageSkeleton />;

  const add = (id: string, n: number) => setChosen((list) => addTo(list, id, n));
  const addMap = (counts: Map<string, number>) => setChosen((list) => [...counts].reduce((l, [id, n]) => addTo(l, id, n), list));
  const supplierName = (p: Purchase) => suppliers?.find((s) => s.id === p.supplier_id)?.name || p.supplier_name || t("lblPurchaseNoSupplier");

  const printReceipt = async () => {
    setBusy(true);
    try {
      await printLines(labelReceiptLines(entries, fields, shopName, money));
      toast.success(t("lblPrinted", { count: labels }));
    } catch {
      toast.error(t("lblPrintFailed"));
    } finally {
      setBusy(false);
    }
  };
  const printSheets = () => {
    document.body.classList.add("printing-labels");
    printPage();
  };
  const make = async () => {
    setBusy(true);
    try {
      const made = await assignInStoreBarcodes(missing.map((p) => p.id));
      setNote(t("lblMade", { count: made.size }));
    } catch (e) {
      setNote(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="page labels-page">
      <PageHeader title={t("lblHead")} back="/stock" />
      <p className="hint">{t("lblIntro")}</p>

      <div className="scan-field">
        <SearchBox placeholder={t("searchProducts")} value={query} onChange={setQuery} />
        <ScanButton onPress={() => setScanOpen(true)} />
      </div>
      {query.trim() ? (
        found.length ? (
          <div className="row-list">
            {found.map((p) => (
              <button
                key={p.id}
                type="button"
                className="btn btn-secondary"
                onClick={() => {
                  add(p.id, 1);
                  setQuery("");
                }}
              >
                {p.name}
              </button>
            ))}
          </div>
        ) : (
          <p className="hint">{t("noResultsProducts")}</p>
        )
      ) : null}
      <div className="label-add">
        <Button
          kind="secondary"
          onClick={() => {
            const low = lowStockLabelCounts(live, levels);
            if (low.size) addMap(low);
            else toast(t("lblLowNone"));
          }}
        >
          {t("lblForLowStock")}
        </Button>
        <Button kind="secondary" onClick={() => setPurchaseOpen(true)}>
          {t("lblForPurchase")}
        </Button>
      </div>

      <h2>{chosen.length ? `${t("lblChosen", { count: entries.length })}, ${t("lblChosenLabels", { count: labels })}` : t("lblChosenNone")}</h2>
      {entries.length === 0 ? (
        <EmptyState title={t("lblNone")} hint={t("lblNoneHint")} />
      ) : (
        <>
          {entries.map(({ product }) => (
            <div key={product.id} className="label-row">
              <div className="label-row-main">
                <div>{product.name}</div>
                <div className="hint">
                  {money(product.sell_price)}
                  {fields.barcode && !barcodeKind(String(product.barcode ?? "")) ? (
                    <>
                      {" · "}
                      <span className="label-warn">{t("lblNoBarcode")}</span>
                    </>
                  ) : null}
                </div>
              </div>
              <input
                type="number"
                inputMode="numeric"
                min={0}
                aria-label={t("lblCopiesOf", { name: product.name })}
                value={chosen.find((c) => c.id === product.id)?.copies ?? ""}
                onChange={(e) => setChosen((list) => list.map((c) => (c.id === product.id ? { ...c, copies: e.target.value } : c)))}
              />
              <Button kind="danger" className="btn-small" aria-label={t("lblRemove", { name: product.name })} onClick={() => setChosen((list) => list.filter((c) => c.id !== product.id))}>
                ×
              </Button>
            </div>
          ))}
          <Button kind="secondary" className="label-clear" onClick={() => setChosen([])}>
            {t("lblClear")}
          </Button>
        </>
      )}

      {missing.length ? (
        <div className="notice">
          <p>{t("lblMissing", { count: missing.length })}</p>
          {mayMake ? (
            <>
              <p className="hint">{t("lblMakeHint")}</p>
              <Button kind="secondary" disabled={busy} onClick={() => void make()}>
                {t("lblMake")}
              </Button>
            </>
          ) : (
            <p className="hint">{t("lblMakeAsk")}</p>
          )}
        </div>
      ) : null}
      {note ? (
        <p className="notice" role="status">
          {note}
        </p>
      ) : null}

      <h2>{t("lblShow")}</h2>
      <div className="chip-row">
        {FIELDS.map(([field, key]) => (
          <ToggleChip key={field} pressed={fields[field]} onChange={(on) => setFields((f) => ({ ...f, [field]: on }))}>
            {t(key)}
          </ToggleChip>
        ))}
      </div>
      <ChoiceGroup
        label={t("lblPaper")}
        value={paper}
        onChange={setPaper}
        options={[
          { value: "a4", label: t("lblPaperA4") },
          { value: "receipt", label: t("lblPaperReceipt") },
        ]}
      />

      {paper === "receipt" ? (
        <>
          {printer ? (
            <p className="hint">{t("lblPrinterIs", { name: printer.name, mm: printer.width === 32 ? 58 : 80 })}</p>
          ) : (
            <p className="hint">
              {t("lblPrinterNone")} <Link to="/more/printer">{t("lblPrinterSetUp")}</Link>
            </p>
          )}
          <Button disabled={busy || !printer || labels === 0} onClick={() => void printReceipt()}>
            {t("lblPrint", { count: labels })}
          </Button>
        </>
      ) : (
        <>
          <ChoiceGroup
            label={t("lblLayout")}
            value={layout}
            onChange={setLayout}
            options={[
              { value: "3x8", label: t("lblLayout3x8") },
              { value: "4x10", label: t("lblLayout4x10") },
            ]}
          />
          <Field
            label={t("lblSkip")}
            optional
            value={skipText}
            onChange={setSkipText}
            inputMode="numeric"
            placeholder="0"
            hint={t("lblSkipHint", { count: labelLayouts[layout].columns * labelLayouts[layout].rows })}
          />
          {pages.length ? (
            <>
              <p className="hint">{t("lblPages", { count: pages.length })}</p>
              <LabelSheet cells={pages[0]!} layout={layout} fields={fields} shopName={shopName} money={money} />
            </>
          ) : null}
          <Button disabled={labels === 0} onClick={printSheets}>
            {t("lblPrint", { count: labels })}
          </Button>
          {/* At real size straight under the body, so that printing can leave out everything else. */}
          {createPortal(
            <div className="label-print-pages" aria-hidden="true">
              {pages.map((cells, i) => (
                <LabelSheet key={i} cells={cells} layout={layout} fields={fields} shopName={shopName} money={money} print />
              ))}
            </div>,
            document.body,
          )}
        </>
      )}

      <BarcodeScanner
        open={scanOpen}
        onOpenChange={setScanOpen}
        onDetected={(code) => {
          const hit = findByBarcode(live, code);
          if (!hit) return void toast.error(t("lblScanUnknown", { code }));
          add(hit.product.id, 1);
          toast.success(t("lblAdded", { name: hit.product.name }));
        }}
      />
      <Sheet open={purchaseOpen} onOpenChange={setPurchaseOpen} title={t("lblPurchaseTitle")} description={t("lblPurchaseHint")}>
        {recentPurchases(purchases ?? []).length === 0 ? (
          <p className="hint">{t("lblPurchaseNone")}</p>
        ) : (
          recentPurchases(purchases ?? []).map((p) => (
            <button
              key={p.id}
              type="button"
              className="btn btn-secondary"
              onClick={() => {
                addMap(purchaseLabelCounts(p));
                setPurchaseOpen(false);
              }}
            >
              <span className="label-purchase">
                <span>{supplierName(p)}</span>
                <span className="hint">
                  {formatDate(p.purchased_at, language)} · {t("lblPurchaseItems", { count: (p.items ?? []).length })}
                </span>
              </span>
            </button>
          ))
        )}
      </Sheet>
    </section>
  );
}
