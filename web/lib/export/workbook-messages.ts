// What the page and the workbook's compressing worker say to each other.
import type { ZipEntry } from "./zip";

export type ToWorker = { type: "push"; id: number; bytes: Uint8Array } | { type: "finish"; id: number };

export type ToPage = { type: "done"; id: number; entry: Omit<ZipEntry, "name"> } | { type: "failed"; id: number; message: string };
