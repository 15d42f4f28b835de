// The XLSX file of the chosen sheets. Made in a worker where the browser has workers, handing it
// the rows a piece at a time (copying a hundred thousand rows in one message would hold the page
// as long as the work it saves); on the page itself where it has none.
import type { ExportSheet } from "./sheets";
import { workbookBytes, XLSX_MIME } from "./workbook-build";
import type { ToPage, ToWorker } from "./workbook-messages";
import { nextTask } from "./yield";

export { XLSX_MIME };

const ROWS_PER_MESSAGE = 2_000;

class WorkerFailed extends Error {}

function startWorker(): Worker | null {
  if (typeof Worker !== "function") return null;
  try {
    return new Worker(new URL("./workbook.worker.ts", import.meta.url), { type: "module" });
  } catch {
    return null;
  }
}

function inWorker(worker: Worker, sheets: readonly ExportSheet[], progress?: (rows: number) => void): Promise<ArrayBuffer> {
  return new Promise<ArrayBuffer>((resolve, reject) => {
    worker.onmessage = (event: MessageEvent<ToPage>) => {
      const m = event.data;
      if (m.type === "progress") progress?.(m.rows);
      else if (m.type === "done") resolve(m.bytes);
      else reject(new Error(m.message));
    };
    // A worker that could not start or run (an engine without module workers) leaves the work to the page.
    worker.onerror = (event) => {
      event.preventDefault();
      reject(new WorkerFailed());
    };
    const send = (m: ToWorker) => worker.postMessage(m);
    void (async () => {
      for (const [index, { rows, ...shape }] of sheets.entries()) {
        send({ type: "sheet", sheet: shape });
        for (let at = 0; at < rows.length; at += ROWS_PER_MESSAGE) {
          send({ type: "rows", index, rows: rows.slice(at, at + ROWS_PER_MESSAGE) });
          await nextTask();
        }
      }
      send({ type: "make" });
    })();
  });
}

/** The workbook as a file; `progress` hears the rows added so far. */
export async function workbookBlob(sheets: readonly ExportSheet[], progress?: (rows: number) => void): Promise<Blob> {
  const worker = startWorker();
  if (worker) {
    try {
      return new Blob([await inWorker(worker, sheets, progress)], { type: XLSX_MIME });
    } catch (e) {
      if (!(e instanceof WorkerFailed)) throw e;
    } finally {
      worker.terminate();
    }
  }
  const bytes = await workbookBytes(sheets, async (rows) => {
    progress?.(rows);
    await nextTask();
  });
  return new Blob([bytes], { type: XLSX_MIME });
}
