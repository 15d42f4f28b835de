// What the page and the workbook's worker say to each other.
import type { Cell } from "./sheets";
import type { SheetShape } from "./workbook-build";

export type ToWorker = { type: "sheet"; sheet: SheetShape } | { type: "rows"; index: number; rows: Cell[][] } | { type: "make" };

export type ToPage = { type: "progress"; rows: number } | { type: "done"; bytes: ArrayBuffer } | { type: "failed"; message: string };
