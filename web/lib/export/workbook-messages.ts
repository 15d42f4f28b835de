// What the page and the workbook's compressing worker say to each other. Compressed parts stay
// in the worker, which also makes the file, so that the page never copies them.
import type { ZipEntry } from "./zip";

/** A part as the page knows it: stored bytes, or `held` by the worker under that id (its data empty). */
export type EntryRef = ZipEntry & { held?: number };

export type ToWorker = { type: "push"; id: number; bytes: Uint8Array } | { type: "finish"; id: number } | { type: "zip"; entries: EntryRef[]; mime: string };

export type ToPage =
  | { type: "done"; id: number; entry: Omit<ZipEntry, "name" | "data"> }
  | { type: "failed"; id: number; message: string }
  | { type: "zipped"; file: Blob };
