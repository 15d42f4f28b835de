// Compresses a workbook's parts away from the page while the page writes the next rows: each
// part's pieces arrive as they are written, the part goes back whole once finished.
import type { ToPage, ToWorker } from "./workbook-messages";
import { localDeflater, type Deflater } from "./zip";

const parts = new Map<number, { deflater: Deflater; queue: Promise<void> }>();
const post = (message: ToPage, transfer: Transferable[] = []) => (self as unknown as Worker).postMessage(message, transfer);

self.onmessage = (event: MessageEvent<ToWorker>) => {
  const m = event.data;
  let part = parts.get(m.id);
  if (!part) parts.set(m.id, (part = { deflater: localDeflater(false), queue: Promise.resolve() }));
  const { deflater } = part;
  if (m.type === "push") part.queue = part.queue.then(() => deflater.push(m.bytes));
  else {
    parts.delete(m.id);
    part.queue
      .then(() => deflater.finish())
      .then(
        (entry) => post({ type: "done", id: m.id, entry }, entry.data.map((d) => d.buffer as ArrayBuffer)),
        (error) => post({ type: "failed", id: m.id, message: String(error) }),
      );
  }
};
