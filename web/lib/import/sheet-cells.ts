// A spreadsheet cell as the owner reads it in the spreadsheet: the error it shows, a date in the
// shop's way of writing dates, a worked-out price as money. The library's own text of a cell is
// the value's programming form ("[object Object]", a date with its time zone, the 17 digits a
// formula's result is stored with), which the check screen would show and the owner would not
// recognise.
import type { Cell, CellValue } from "exceljs";
import { formatDate, formatDateTime } from "../i18n/format";
import { formatTime } from "../region/dates";
import { roundMoney } from "../money/amounts";

// A spreadsheet holds a time of day alone as a date on its day 0, which falls in 1899.
const FIRST_DAY = Date.UTC(1900, 0, 1);

/**
 * A date of the sheet: its clock is the sheet's own wall clock, which the library hands over as
 * UTC. Read as local time, it shows the day written in the sheet wherever the phone is.
 */
function dateText(date: Date, language: string | null | undefined): string {
  const local = new Date(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate(), date.getUTCHours(), date.getUTCMinutes(), date.getUTCSeconds());
  if (!Number.isFinite(local.getTime())) return "";
  if (date.getTime() < FIRST_DAY) return formatTime(local, language);
  const midnight = local.getHours() === 0 && local.getMinutes() === 0 && local.getSeconds() === 0;
  return midnight ? formatDate(local, language) : formatDateTime(local, language);
}

// A spreadsheet shows at most 15 significant digits; the rest of a double is binary noise.
const numberText = (n: number) => String(Number(n.toPrecision(15)));

type Result = Exclude<CellValue, null | undefined> | CellValue;

function shown(value: Result, language: string | null | undefined, worked: boolean): string | undefined {
  if (value == null) return "";
  if (value instanceof Date) return dateText(value, language);
  // A worked-out figure in a price list is an amount: 115.99999999999999 is 116.
  if (typeof value === "number") return Number.isFinite(value) ? (worked ? String(roundMoney(value)) : numberText(value)) : "";
  if (typeof value === "string") return value;
  if (typeof value !== "object") return undefined;
  if ("error" in value) return String(value.error);
  if ("formula" in value || "sharedFormula" in value) return shown(value.result, language, true);
  if ("richText" in value) return value.richText.map((r) => r.text).join("");
  if ("hyperlink" in value) return shown(value.text as Result, language, false);
  return undefined;
}

/** The text of a cell as the spreadsheet shows it, dates in `language`. */
export function sheetCellText(cell: Cell, language?: string | null): string {
  return shown(cell.value, language, false) ?? cell.text ?? "";
}
