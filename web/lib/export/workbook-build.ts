// The workbook itself: one sheet per part, its header row in bold and frozen, amounts in a
// number format with two decimals, every other cell as it is. Runs in the workbook's worker, or
// on the page where there is none.
//
// The workbook library writes the frame (sheets, header rows, styles, frozen panes); the data
// rows are then written into its sheets as plain XML and the file zipped again. Building a
// hundred thousand rows as the library's cell objects costs several times as much as the rows'
// own text, and a large shop's export is mostly rows.
import { strFromU8, strToU8, unzipSync, zipSync, type Zippable } from "fflate";
import type { ExportSheet } from "./sheets";
import { sheetNames } from "./names";

export const XLSX_MIME = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
const MONEY_FORMAT = "#,##0.00";
/** Rows written between two progress reports. */
const ROWS_PER_STEP = 5_000;

export type SheetShape = Omit<ExportSheet, "rows">;

/** Column letters: 0 → A, 25 → Z, 26 → AA. */
export function columnName(index: number): string {
  let name = "";
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  return name;
}

// Characters XML 1.0 cannot hold at all (controls other than tab, line feed and return, lone
// surrogates, U+FFFE/U+FFFF); a shop's texts have none, but an export must never write a file
// that no spreadsheet opens.
const NOT_XML = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
const XML_SPECIAL = /[&<>]/;

export function xmlText(text: string): string {
  let out = text;
  NOT_XML.lastIndex = 0;
  if (NOT_XML.test(out)) out = out.replace(NOT_XML, "");
  if (!XML_SPECIAL.test(out)) return out;
  return out.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

/** The shared string table the data rows add to, after the header texts the library wrote. */
class SharedStrings {
  private readonly index = new Map<string, number>();
  private readonly added: string[] = [];
  uses = 0;
  constructor(private readonly first: number) {}
  of(text: string): number {
    this.uses++;
    let at = this.index.get(text);
    if (at === undefined) {
      at = this.first + this.added.length;
      this.index.set(text, at);
      const escaped = xmlText(text);
      this.added.push(escaped.trim() === escaped ? `<si><t>${escaped}</t></si>` : `<si><t xml:space="preserve">${escaped}</t></si>`);
    }
    return at;
  }
  get entries(): readonly string[] {
    return this.added;
  }
}

function sheetRowsXml(rows: readonly (readonly unknown[])[], from: number, to: number, columns: string[], styles: string[], strings: SharedStrings): string {
  const out = new Array<string>(to - from);
  for (let i = from; i < to; i++) {
    const row = rows[i];
    const r = i + 2;
    let xml = `<row r="${r}">`;
    for (let c = 0; c < row.length; c++) {
      const value = row[c];
      if (typeof value === "number") {
        if (Number.isFinite(value)) xml += `<c r="${columns[c]}${r}"${styles[c]}><v>${value}</v></c>`;
      } else if (value != null && value !== "") {
        xml += `<c r="${columns[c]}${r}"${styles[c]} t="s"><v>${strings.of(String(value))}</v></c>`;
      }
    }
    out[i - from] = `${xml}</row>`;
  }
  return out.join("");
}

/** The style index the library gave each column (the money format), as a cell attribute. */
function columnStyles(sheetXml: string, count: number): string[] {
  const styles = new Array<string>(count).fill("");
  for (const m of sheetXml.matchAll(/<col\b([^>]*)\/>/g)) {
    const attr = (name: string) => new RegExp(`\\b${name}="(\\d+)"`).exec(m[1])?.[1];
    const style = attr("style");
    if (!style) continue;
    const min = Number(attr("min"));
    const max = Number(attr("max") ?? min);
    for (let c = min; c <= max && c <= count; c++) styles[c - 1] = ` s="${style}"`;
  }
  return styles;
}

export async function workbookBytes(sheets: readonly ExportSheet[], progress?: (rows: number) => void | Promise<void>): Promise<ArrayBuffer> {
  const { default: ExcelJS } = await import("exceljs");
  const book = new ExcelJS.Workbook();
  const names = sheetNames(sheets.map((s) => s.name));
  for (const [i, sheet] of sheets.entries()) {
    const ws = book.addWorksheet(names[i], { views: [{ state: "frozen", ySplit: 1 }] });
    const money = new Set(sheet.money);
    ws.columns = sheet.header.map((header, c) => ({
      header,
      width: Math.max(10, header.length + 4),
      ...(money.has(c) ? { style: { numFmt: MONEY_FORMAT } } : {}),
    }));
    ws.getRow(1).font = { bold: true };
  }
  // Folder entries are left out: a zip reader makes folders from the file names.
  const files: Zippable = unzipSync(new Uint8Array((await book.xlsx.writeBuffer()) as ArrayBuffer), { filter: (f) => !f.name.endsWith("/") });
  if (!files["xl/sharedStrings.xml"]) throw new Error("workbook frame without its string table");

  const stringsXml = strFromU8(files["xl/sharedStrings.xml"] as Uint8Array);
  const header = /<sst\b[^>]*\bcount="(\d+)"[^>]*\buniqueCount="(\d+)"/.exec(stringsXml);
  const headerUses = Number(header?.[1] ?? 0);
  const strings = new SharedStrings(Number(header?.[2] ?? 0));

  let done = 0;
  for (const [i, sheet] of sheets.entries()) {
    const path = `xl/worksheets/sheet${i + 1}.xml`;
    const frame = strFromU8(files[path] as Uint8Array);
    const width = Math.max(sheet.header.length, ...sheet.rows.slice(0, 1).map((r) => r.length));
    const columns = Array.from({ length: width }, (_, c) => columnName(c));
    const styles = columnStyles(frame, width);
    const parts: string[] = [];
    for (let at = 0; at < sheet.rows.length; at += ROWS_PER_STEP) {
      const end = Math.min(sheet.rows.length, at + ROWS_PER_STEP);
      parts.push(sheetRowsXml(sheet.rows, at, end, columns, styles, strings));
      done += end - at;
      await progress?.(done);
    }
    const last = `${columnName(Math.max(0, width - 1))}${sheet.rows.length + 1}`;
    const close = frame.lastIndexOf("</sheetData>");
    if (close < 0) throw new Error("workbook frame without sheet data");
    files[path] = strToU8(frame.slice(0, close).replace(/<dimension ref="[^"]*"\/>/, `<dimension ref="A1:${last}"/>`) + parts.join("") + frame.slice(close));
  }

  files["xl/sharedStrings.xml"] = strToU8(
    stringsXml
      .replace(/\bcount="\d+"/, `count="${headerUses + strings.uses}"`)
      .replace(/\buniqueCount="\d+"/, `uniqueCount="${Number(header?.[2] ?? 0) + strings.entries.length}"`)
      .replace("</sst>", `${strings.entries.join("")}</sst>`),
  );
  const zipped = zipSync(files, { level: 1 });
  return zipped.buffer.byteLength === zipped.byteLength ? (zipped.buffer as ArrayBuffer) : (zipped.slice().buffer as ArrayBuffer);
}
