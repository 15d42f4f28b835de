// The document as it will look on paper: the receipt lines on a white card. Only this prints.
import type { ReceiptLine } from "../../printing/receipt-line";

export function DocPaper({ lines, label }: { lines: ReceiptLine[]; label: string }) {
  return (
    <div className="doc-paper" role="document" aria-label={label} data-testid="doc-paper">
      {lines.map((line, i) => (
        <div key={i} className={`doc-line${line.bold ? " doc-bold" : ""}${line.center ? " doc-center" : ""}${line.gapBefore ? " doc-gap" : ""}`}>
          <span>{line.left}</span>
          {line.right ? <span className="doc-right">{line.right}</span> : null}
        </div>
      ))}
    </div>
  );
}
