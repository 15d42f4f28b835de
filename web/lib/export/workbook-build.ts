// The workbook itself: one sheet per part, its header row in bold and frozen, amounts in a
// number format with two decimals, every other cell as it is. The sheets are written a few
// thousand rows at a time, each piece handed to a compressor as soon as it is written (in a
// worker on the page, so that compressing overlaps writing).
import { sheetNames } from "./names";
import type { ExportSheet } from "./sheets";
import { fixedParts, SharedStrings, SheetXml } from "./xlsx-xml";
import { crc32, localDeflater, zipPieces, type Deflater, type ZipEntry } from "./zip";

export const XLSX_MIME = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
/** Rows written between two looks at the clock. */
const ROWS_PER_STEP = 200;
/** Time spent writing before the written pieces are handed on and progress is told (which, on the page, gives it its turn). */
const SLICE_MS = 12;

export type SheetShape = Omit<ExportSheet, "rows">;

export interface BuildOptions {
  /** A compressor for each large part. */
  deflater: () => Deflater;
  /** Hears the rows written so far; awaited, so that it can give the page its turn. */
  progress?: (rows: number) => void | Promise<void>;
}

const stored = (name: string, bytes: Uint8Array): ZipEntry => ({ name, data: [bytes], method: 0, crc: crc32([bytes]), size: bytes.length });

/** The workbook's parts, in the order the file holds them. */
export async function workbookEntries(sheets: readonly ExportSheet[], { deflater, progress }: BuildOptions): Promise<ZipEntry[]> {
  const names = sheetNames(sheets.map((s) => s.name));
  const strings = new SharedStrings();
  const entries: Promise<ZipEntry>[] = fixedParts(names).map(([name, bytes]) => Promise.resolve(stored(name, bytes)));
  let done = 0;
  let slice = performance.now();
  for (const [i, sheet] of sheets.entries()) {
    const xml = new SheetXml(sheet, strings);
    const out = deflater();
    for (let at = 0; at < sheet.rows.length; at += ROWS_PER_STEP) {
      const end = Math.min(sheet.rows.length, at + ROWS_PER_STEP);
      xml.rows(at, end);
      done += end - at;
      if (performance.now() - slice < SLICE_MS) continue;
      for (const piece of xml.take()) await out.push(piece);
      await progress?.(done);
      slice = performance.now();
    }
    xml.end();
    for (const piece of xml.take()) await out.push(piece);
    entries.push(out.finish().then((e) => ({ name: `xl/worksheets/sheet${i + 1}.xml`, ...e })));
  }
  const table = deflater();
  for (const piece of strings.xml()) await table.push(piece);
  entries.push(table.finish().then((e) => ({ name: "xl/sharedStrings.xml", ...e })));
  return Promise.all(entries);
}

/** The workbook made on the calling thread, compressed by the engine where it can (stored otherwise, or when `compress` is false). */
export async function workbookBytes(sheets: readonly ExportSheet[], compress = true): Promise<ArrayBuffer> {
  const pieces = zipPieces(await workbookEntries(sheets, { deflater: () => localDeflater(false, compress) }));
  return (await new Blob(pieces as Uint8Array<ArrayBuffer>[]).arrayBuffer()) as ArrayBuffer;
}
