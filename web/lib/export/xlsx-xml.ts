// The XML parts of a workbook: the few fixed ones, and each sheet's rows written straight as
// bytes. A sheet's XML is only numbers, cell references and string indexes (the texts live in
// the shared string table), so it is written byte by byte without building strings first: for
// a large shop that is most of the file.
import type { ExportSheet } from "./sheets";

const MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships";
const TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml";
const DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';

/** Style indexes of styles.xml: plain, bold (the header row), amounts with two decimals. */
const BOLD = 1;
const MONEY = 2;
const MONEY_FORMAT = "#,##0.00";

// Characters XML 1.0 cannot hold at all (controls other than tab, line feed and return, lone
// surrogates, U+FFFE/U+FFFF); a shop's texts have none, but an export must never write a file
// that no spreadsheet opens.
const NOT_XML = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
const XML_SPECIAL = /[&<>"\r]/;

/** Text for an element or an attribute; a carriage return is written as a reference, which a reader keeps. */
export function xmlText(text: string): string {
  let out = text;
  NOT_XML.lastIndex = 0;
  if (NOT_XML.test(out)) out = out.replace(NOT_XML, "");
  if (!XML_SPECIAL.test(out)) return out;
  return out.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;").replace(/\r/g, "&#13;");
}

/** Column letters: 0 → A, 25 → Z, 26 → AA. */
export function columnName(index: number): string {
  let name = "";
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  return name;
}

const utf8 = new TextEncoder();

/** The shared string table: each text once, cells refer to it by index. */
export class SharedStrings {
  private readonly index = new Map<string, number>();
  private readonly entries: string[] = [];
  uses = 0;
  of(text: string): number {
    this.uses++;
    let at = this.index.get(text);
    if (at === undefined) {
      at = this.entries.length;
      this.index.set(text, at);
      const escaped = xmlText(text);
      this.entries.push(escaped.trim() === escaped ? `<si><t>${escaped}</t></si>` : `<si><t xml:space="preserve">${escaped}</t></si>`);
    }
    return at;
  }
  xml(): Uint8Array[] {
    const out = [utf8.encode(`${DECL}<sst xmlns="${MAIN}" count="${this.uses}" uniqueCount="${this.entries.length}">`)];
    for (let at = 0; at < this.entries.length; at += 10_000) out.push(utf8.encode(this.entries.slice(at, at + 10_000).join("")));
    out.push(utf8.encode("</sst>"));
    return out;
  }
}

/** The fixed parts of a workbook of these sheet names, by path. */
export function fixedParts(names: readonly string[]): [string, Uint8Array][] {
  const sheets = names.map((_, i) => i + 1);
  const types =
    `${DECL}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">` +
    `<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>` +
    `<Override PartName="/xl/workbook.xml" ContentType="${TYPE}.sheet.main+xml"/>` +
    sheets.map((n) => `<Override PartName="/xl/worksheets/sheet${n}.xml" ContentType="${TYPE}.worksheet+xml"/>`).join("") +
    `<Override PartName="/xl/styles.xml" ContentType="${TYPE}.styles+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="${TYPE}.sharedStrings+xml"/></Types>`;
  const rels = `${DECL}<Relationships xmlns="${PKG_REL}"><Relationship Id="rId1" Type="${REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>`;
  const workbook =
    `${DECL}<workbook xmlns="${MAIN}" xmlns:r="${REL}"><bookViews><workbookView/></bookViews><sheets>` +
    names.map((name, i) => `<sheet name="${xmlText(name)}" sheetId="${i + 1}" r:id="rId${i + 1}"/>`).join("") +
    `</sheets></workbook>`;
  const n = names.length;
  const bookRels =
    `${DECL}<Relationships xmlns="${PKG_REL}">` +
    sheets.map((s) => `<Relationship Id="rId${s}" Type="${REL}/worksheet" Target="worksheets/sheet${s}.xml"/>`).join("") +
    `<Relationship Id="rId${n + 1}" Type="${REL}/styles" Target="styles.xml"/><Relationship Id="rId${n + 2}" Type="${REL}/sharedStrings" Target="sharedStrings.xml"/></Relationships>`;
  const styles =
    `${DECL}<styleSheet xmlns="${MAIN}"><numFmts count="1"><numFmt numFmtId="164" formatCode="${MONEY_FORMAT}"/></numFmts>` +
    `<fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font><font><b/><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>` +
    `<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>` +
    `<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>` +
    `<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>` +
    `<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>` +
    `<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>`;
  return [
    ["[Content_Types].xml", utf8.encode(types)],
    ["_rels/.rels", utf8.encode(rels)],
    ["xl/workbook.xml", utf8.encode(workbook)],
    ["xl/_rels/workbook.xml.rels", utf8.encode(bookRels)],
    ["xl/styles.xml", utf8.encode(styles)],
  ];
}

const ascii = (text: string) => Uint8Array.from(text, (ch) => ch.charCodeAt(0));
const ROW_OPEN = ascii('<row r="');
const ROW_MID = ascii('">');
const ROW_CLOSE = ascii("</row>");
const CELL_CLOSE = ascii("</v></c>");
const PIECE = 1 << 20;

/** One sheet's XML: its head (frozen header row, column widths), its rows, its tail. */
export class SheetXml {
  private readonly open: Uint8Array[];
  private readonly numberMid: Uint8Array[];
  private readonly textMid: Uint8Array[];
  private readonly width: number;
  private buf = new Uint8Array(PIECE);
  private at = 0;
  private done: Uint8Array[] = [];

  constructor(
    private readonly sheet: Pick<ExportSheet, "header" | "rows" | "money">,
    private readonly strings: SharedStrings,
  ) {
    this.width = Math.max(sheet.header.length, ...sheet.rows.slice(0, 1).map((r) => r.length));
    const money = new Set(sheet.money);
    const columns = Array.from({ length: this.width }, (_, c) => columnName(c));
    this.open = columns.map((col) => ascii(`<c r="${col}`));
    this.numberMid = columns.map((_, c) => ascii(money.has(c) ? `" s="${MONEY}"><v>` : `"><v>`));
    this.textMid = columns.map((_, c) => ascii(money.has(c) ? `" s="${MONEY}" t="s"><v>` : `" t="s"><v>`));
    const cols = sheet.header
      .map((h, c) => `<col min="${c + 1}" max="${c + 1}" width="${Math.max(10, h.length + 4)}" customWidth="1"${money.has(c) ? ` style="${MONEY}"` : ""}/>`)
      .join("");
    const last = `${columnName(Math.max(0, this.width - 1))}${sheet.rows.length + 1}`;
    const header = sheet.header.map((h, c) => `<c r="${columns[c]}1" s="${BOLD}" t="s"><v>${strings.of(h)}</v></c>`).join("");
    this.done.push(
      utf8.encode(
        `${DECL}<worksheet xmlns="${MAIN}" xmlns:r="${REL}"><dimension ref="A1:${last}"/>` +
          `<sheetViews><sheetView workbookViewId="0"><pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/><selection pane="bottomLeft" activeCell="A2" sqref="A2"/></sheetView></sheetViews>` +
          `<sheetFormatPr defaultRowHeight="15"/>${cols ? `<cols>${cols}</cols>` : ""}<sheetData><row r="1">${header}</row>`,
      ),
    );
  }

  private room(n: number): void {
    if (this.at + n <= this.buf.length) return;
    if (this.at > 0) this.done.push(this.buf.subarray(0, this.at));
    this.buf = new Uint8Array(Math.max(PIECE, n));
    this.at = 0;
  }

  private put(bytes: Uint8Array, length = bytes.length): void {
    const buf = this.buf;
    let at = this.at;
    for (let i = 0; i < length; i++) buf[at++] = bytes[i];
    this.at = at;
  }

  private digits(n: number): void {
    // Whole numbers below 2^31, the common case, without making a string.
    const buf = this.buf;
    let at = this.at;
    if (n < 0) {
      buf[at++] = 45;
      n = -n;
    }
    let div = 1;
    while (div * 10 <= n) div *= 10;
    for (; div >= 1; div = (div / 10) | 0) {
      const d = (n / div) | 0;
      buf[at++] = 48 + d;
      n -= d * div;
    }
    this.at = at;
  }

  private text(s: string): void {
    const buf = this.buf;
    let at = this.at;
    for (let i = 0; i < s.length; i++) buf[at++] = s.charCodeAt(i);
    this.at = at;
  }

  /** Writes rows [from, to). */
  rows(from: number, to: number): void {
    const { rows } = this.sheet;
    const { open, numberMid, textMid, strings } = this;
    // The row number's digits, made once per row and copied into each cell's reference.
    const ref = new Uint8Array(12);
    for (let i = from; i < to; i++) {
      const row = rows[i];
      // Room for the longest cell: its reference, style, and a number's text of up to 24 characters.
      this.room(32 + row.length * 80);
      const r = i + 2;
      let len = 0;
      for (let n = r; n > 0; n = (n / 10) | 0) len++;
      for (let n = r, k = len - 1; k >= 0; n = (n / 10) | 0, k--) ref[k] = 48 + (n % 10);
      this.put(ROW_OPEN);
      this.put(ref, len);
      this.put(ROW_MID);
      for (let c = 0; c < row.length && c < this.width; c++) {
        const value = row[c];
        if (typeof value === "number") {
          if (!Number.isFinite(value)) continue;
          this.put(open[c]);
          this.put(ref, len);
          this.put(numberMid[c]);
          if (Number.isInteger(value) && Math.abs(value) < 2 ** 31) this.digits(value);
          else this.text(String(value));
        } else if (value != null && value !== "") {
          this.put(open[c]);
          this.put(ref, len);
          this.put(textMid[c]);
          this.digits(strings.of(String(value)));
        } else continue;
        this.put(CELL_CLOSE);
      }
      this.put(ROW_CLOSE);
    }
  }

  /** The bytes written since the last take, each piece in a buffer of its own (they may be handed to a worker). */
  take(): Uint8Array[] {
    if (this.at > 0) {
      this.done.push(this.buf.subarray(0, this.at));
      this.buf = new Uint8Array(PIECE);
      this.at = 0;
    }
    return this.done.splice(0);
  }

  /** The end of the sheet; after it, take the last bytes. */
  end(): void {
    this.room(32);
    this.text("</sheetData></worksheet>");
  }
}
