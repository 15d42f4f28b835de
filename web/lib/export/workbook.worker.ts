// Builds the workbook away from the page, so that a large shop's export never holds the page:
// the sheets arrive in pieces, the rows done so far are reported, the file goes back whole.
import type { ExportSheet } from "./sheets";
import { workbookBytes } from "./workbook-build";
import type { ToPage, ToWorker } from "./workbook-messages";

const sheets: ExportSheet[] = [];
const post = (message: ToPage, transfer: Transferable[] = []) => (self as unknown as Worker).postMessage(message, transfer);

self.onmessage = (event: MessageEvent<ToWorker>) => {
  const m = event.data;
  if (m.type === "sheet") sheets.push({ ...m.sheet, rows: [] });
  else if (m.type === "rows") {
    const rows = sheets[m.index].rows;
    for (const row of m.rows) rows.push(row);
  } else {
    workbookBytes(sheets, (rows) => post({ type: "progress", rows })).then(
      (bytes) => post({ type: "done", bytes }, [bytes]),
      (error) => post({ type: "failed", message: String(error) }),
    );
  }
};
