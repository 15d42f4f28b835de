// Compresses a workbook's parts away from the page while the page writes the next rows: each
// part's pieces arrive as they are written; once all are in, the worker makes the file.
import type { ToPage, ToWorker } from "./workbook-messages";
import { localDeflater, zipPieces, type Deflater, type ZipEntry } from "./zip";

const parts = new Map<number, { deflater: Deflater; queue: Promise<void> }>();
const finished = new Map<number, Promise<Omit<ZipEntry, "name">>>();
const post = (message: ToPage) => (self as unknown as Worker).postMessage(message);

self.onmessage = (event: MessageEvent<ToWorker>) => {
  const m = event.data;
  if (m.type === "zip") {
    Promise.all(m.entries.map(async (e) => (e.held === undefined ? e : { ...e, data: (await finished.get(e.held)!).data }))).then(
      (entries) => post({ type: "zipped", file: new Blob(zipPieces(entries) as Uint8Array<ArrayBuffer>[], { type: m.mime }) }),
      (error) => post({ type: "failed", id: -1, message: String(error) }),
    );
    return;
  }
  let part = parts.get(m.id);
  if (!part) parts.set(m.id, (part = { deflater: localDeflater(false), queue: Promise.resolve() }));
  const { deflater } = part;
  if (m.type === "push") {
    part.queue = part.queue.then(() => deflater.push(m.bytes));
    return;
  }
  parts.delete(m.id);
  const entry = part.queue.then(() => deflater.finish());
  finished.set(m.id, entry);
  entry.then(
    ({ method, crc, size }) => post({ type: "done", id: m.id, entry: { method, crc, size } }),
    (error) => post({ type: "failed", id: m.id, message: String(error) }),
  );
};
