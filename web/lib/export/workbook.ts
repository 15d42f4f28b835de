// The XLSX file of the chosen sheets, written on the page a few thousand rows at a time and
// compressed in a worker meanwhile; all on the page where there is no worker.
import type { ExportSheet } from "./sheets";
import { workbookPieces, XLSX_MIME } from "./workbook-build";
import type { ToPage, ToWorker } from "./workbook-messages";
import { nextTask } from "./yield";
import { canDeflate, localDeflater, type Deflater, type ZipEntry } from "./zip";

export { XLSX_MIME };

class WorkerFailed extends Error {}

function startWorker(): Worker | null {
  if (typeof Worker !== "function" || !canDeflate()) return null;
  try {
    return new Worker(new URL("./workbook.worker.ts", import.meta.url), { type: "module" });
  } catch {
    return null;
  }
}

/** Compressors that hand their pieces to the worker. */
function workerDeflaters(worker: Worker): { make: () => Deflater; failed: Promise<never> } {
  const waiting = new Map<number, { resolve: (e: Omit<ZipEntry, "name">) => void; reject: (e: Error) => void }>();
  let next = 0;
  let fail: (e: Error) => void = () => undefined;
  const failed = new Promise<never>((_, reject) => (fail = reject));
  failed.catch(() => undefined);
  worker.onmessage = (event: MessageEvent<ToPage>) => {
    const m = event.data;
    const w = waiting.get(m.id);
    waiting.delete(m.id);
    if (m.type === "done") w?.resolve(m.entry);
    else w?.reject(new Error(m.message));
  };
  // A worker that could not start or run (an engine without module workers) leaves the work to the page.
  worker.onerror = (event) => {
    event.preventDefault();
    const e = new WorkerFailed();
    fail(e);
    for (const w of waiting.values()) w.reject(e);
  };
  const send = (m: ToWorker, transfer: Transferable[] = []) => worker.postMessage(m, transfer);
  const make = (): Deflater => {
    const id = next++;
    return {
      async push(bytes) {
        send({ type: "push", id, bytes }, [bytes.buffer]);
      },
      finish() {
        return new Promise((resolve, reject) => {
          waiting.set(id, { resolve, reject });
          send({ type: "finish", id });
        });
      },
    };
  };
  return { make, failed };
}

/** The workbook as a file; `progress` hears the rows written so far. */
export async function workbookBlob(sheets: readonly ExportSheet[], progress?: (rows: number) => void): Promise<Blob> {
  const step = async (rows: number) => {
    progress?.(rows);
    await nextTask();
  };
  const worker = startWorker();
  if (worker) {
    try {
      const { make, failed } = workerDeflaters(worker);
      const pieces = await Promise.race([workbookPieces(sheets, { deflater: make, progress: step }), failed]);
      return new Blob(pieces as Uint8Array<ArrayBuffer>[], { type: XLSX_MIME });
    } catch (e) {
      if (!(e instanceof WorkerFailed)) throw e;
    } finally {
      worker.terminate();
    }
  }
  const pieces = await workbookPieces(sheets, { deflater: () => localDeflater(), progress: step });
  return new Blob(pieces as Uint8Array<ArrayBuffer>[], { type: XLSX_MIME });
}
