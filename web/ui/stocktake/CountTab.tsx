// The count tab: search or scan a product in scope, filter by counted or not, tap to count.
import { useMemo, useState } from "react";
import { useT } from "../../lib/i18n/useT";
import { findByBarcode, formatAmount } from "../../lib/money";
import type { Product } from "../../lib/products";
import type { LatestCount } from "../../lib/stocktake";
import { ChipRow, RowList, SearchBox, ShowMore, ToggleChip, toast, useWindowedRows } from "../kit";
import { BarcodeScanner, ScanButton, useScanningOn } from "../scanning";

type Filter = "all" | "not" | "done";

export function CountTab({ products, counts, onOpen }: { products: Product[]; counts: Map<string, LatestCount>; onOpen: (p: Product) => void }) {
  const t = useT();
  const scanning = useScanningOn();
  const [query, setQuery] = useState("");
  const [filter, setFilter] = useState<Filter>("all");
  const [camera, setCamera] = useState(false);
  const shown = useMemo(() => {
    const q = query.trim().toLocaleLowerCase();
    return products.filter((p) => {
      if (filter === "not" && counts.has(p.id)) return false;
      if (filter === "done" && !counts.has(p.id)) return false;
      if (!q) return true;
      return p.name.toLocaleLowerCase().includes(q) || String(p.category ?? "").toLocaleLowerCase().includes(q) || p.barcode === query.trim();
    });
  }, [products, counts, query, filter]);
  const windowed = useWindowedRows(shown, `${filter}:${query}`);

  const detected = (code: string) => {
    setCamera(false);
    const hit = findByBarcode(products, code);
    if (hit) onOpen(hit.product);
    else toast.error(t("stkScanNotInCount", { code }));
  };

  return (
    <>
      <div className="scan-field">
        <SearchBox placeholder={t("stkSearch")} value={query} onChange={setQuery} />
        {scanning && <ScanButton onPress={() => setCamera(true)} />}
      </div>
      <ChipRow label={t("stkTabCount")}>
        {(["all", "not", "done"] as Filter[]).map((f) => (
          <ToggleChip key={f} pressed={filter === f} onChange={() => setFilter(f)}>
            {t(f === "all" ? "stkFilterAll" : f === "not" ? "stkFilterNot" : "stkFilterDone")}
          </ToggleChip>
        ))}
      </ChipRow>
      <RowList label={t("stkTabCount")}>
        {windowed.visible.map((p) => {
          const c = counts.get(p.id);
          const sub = !c ? (
            t("stkTapToCount")
          ) : c.disagree ? (
            <span className="stocktake-disagree">{t("stkDisagree", { counts: c.people.map((x) => `${x.person || "?"}: ${formatAmount(x.qty)}`).join(", ") })}</span>
          ) : (
            t("stkCountedBy", { name: c.people[0].person || "?" })
          );
          return (
            <button key={p.id} type="button" className="row-link" onClick={() => onOpen(p)} data-product={p.id}>
              <span className="row-text">
                <span className="row-title">{p.name}</span>
                <span className="row-subtitle">{sub}</span>
              </span>
              <span className="row-trailing">{c ? `${formatAmount(c.qty)} ${p.base_unit}` : "–"}</span>
            </button>
          );
        })}
      </RowList>
      <ShowMore windowed={windowed} />
      {scanning && <BarcodeScanner open={camera} onOpenChange={setCamera} onDetected={detected} />}
    </>
  );
}
