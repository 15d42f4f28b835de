// The XLSX file of the chosen sheets, written on the page a few thousand rows at a time and
// compressed in a worker meanwhile; all on the page where there is no worker.
import type { ExportSheet } from "./sheets";
import { workbookEntries, XLSX_MIME } from "./workbook-build";
import type { EntryRef, ToPage, ToWorker } from "./workbook-messages";
import { nextTask } from "./yield";
import { canDeflate, localDeflater, zipPieces, type Deflater } from "./zip";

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

/** Compressors that hand their pieces to the worker, and the file the worker makes of them. */
function workerParts(worker: Worker): { make: () => Deflater; zip: (entries: EntryRef[]) => Promise<Blob>; failed: Promise<never> } {
  const waiting = new Map<number, { resolve: (e: Omit<EntryRef, "name">) => void; reject: (e: Error) => void }>();
  let zipped: { resolve: (file: Blob) => void; reject: (e: Error) => void } | null = null;
  let next = 0;
  let fail: (e: Error) => void = () => undefined;
  const failed = new Promise<never>((_, reject) => (fail = reject));
  failed.catch(() => undefined);
  worker.onmessage = (event: MessageEvent<ToPage>) => {
    const m = event.data;
    if (m.type === "zipped") return zipped?.resolve(m.file);
    if (m.id < 0) return zipped?.reject(new Error(m.type === "failed" ? m.message : "zip"));
    const w = waiting.get(m.id);
    waiting.delete(m.id);
    if (m.type === "done") w?.resolve({ data: [], ...m.entry, held: m.id });
    else w?.reject(new Error(m.message));
  };
  // A worker that could not start or run (an engine without module workers) leaves the work to the page.
  worker.onerror = (event) => {
    event.preventDefault();
    fail(new WorkerFailed());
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
  const zip = (entries: EntryRef[]) =>
    new Promise<Blob>((resolve, reject) => {
      zipped = { resolve, reject };
      send({ type: "zip", entries, mime: XLSX_MIME });
    });
  return { make, zip, failed };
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
      const { make, zip, failed } = workerParts(worker);
      const entries = await Promise.race([workbookEntries(sheets, { deflater: make, progress: step }), failed]);
      return await Promise.race([zip(entries), failed]);
    } catch (e) {
      if (!(e instanceof WorkerFailed)) throw e;
    } finally {
      worker.terminate();
    }
  }
  const entries = await workbookEntries(sheets, { deflater: () => localDeflater(), progress: step });
  return new Blob(zipPieces(entries) as Uint8Array<ArrayBuffer>[], { type: XLSX_MIME });
}
