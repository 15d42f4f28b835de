// A label's barcode drawing and one A4 page of labels, at real size for printing or scaled as a preview.
import { barRuns, barcodeKind, barcodeModules } from "../../printing/barcodes";
import { labelLayouts, labelName, type LabelFields, type LabelLayout, type LabelProduct } from "../../printing/labels";

export function BarcodeSvg({ code, showText = true }: { code: string; showText?: boolean }) {
  const t = code.trim();
  const kind = barcodeKind(t);
  if (!kind) return null;
  const modules = barcodeModules(kind, t);
  const width = modules.length + 22;
  const height = showText ? 52 : 40;
  return (
    <svg viewBox={`0 0 ${width} ${height}`} preserveAspectRatio="xMidYMid meet" shapeRendering="crispEdges" role="img" aria-label={t} className="barcode-svg">
      <rect width={width} height={height} fill="#fff" />
      {barRuns(modules).map(([start, length]) => (
        <rect key={start} x={start + 11} y={0} width={length} height={40} fill="#000" />
      ))}
      {showText ? (
        <text x={width / 2} y={height - 1} fontSize={10} fontFamily="monospace" textAnchor="middle">
          {t}
        </text>
      ) : null}
    </svg>
  );
}

export function LabelSheet({ cells, layout, fields, shopName, money, print = false }: { cells: (LabelProduct | null)[]; layout: LabelLayout["id"]; fields: LabelFields; shopName: string; money: (x: number) => string; print?: boolean }) {
  const l = labelLayouts[layout];
  const font = print ? (layout === "3x8" ? "8.5pt" : "7pt") : layout === "3x8" ? "6px" : "5px";
  const grid = print
    ? { width: "210mm", height: "297mm", gridTemplateColumns: `repeat(${l.columns}, ${l.cellWidth}mm)`, gridTemplateRows: `repeat(${l.rows}, ${l.cellHeight}mm)` }
    : { aspectRatio: "210 / 297", gridTemplateColumns: `repeat(${l.columns}, 1fr)`, gridTemplateRows: `repeat(${l.rows}, 1fr)` };
  return (
    <div className={print ? "label-sheet label-sheet-print" : "label-sheet label-sheet-preview"} style={{ ...grid, fontSize: font }}>
      {Array.from({ length: l.columns * l.rows }, (_, i) => {
        const p = cells[i];
        return (
          <div key={i} className="label-cell">
            {p ? (
              <>
                {fields.shop && shopName ? <span className="label-line">{shopName}</span> : null}
                {fields.name ? <strong className="label-name">{labelName(p, fields)}</strong> : null}
                {fields.variant && p.variant ? <span className="label-line">{p.variant.label}</span> : null}
                {fields.price ? <span className="label-price">{money(p.sell_price)}</span> : null}
                {fields.barcode && barcodeKind(String(p.barcode ?? "")) ? (
                  <span className="label-bars">
                    <BarcodeSvg code={String(p.barcode)} />
                  </span>
                ) : null}
              </>
            ) : null}
          </div>
        );
      })}
    </div>
  );
}
