// Names of the sheets inside a workbook and of the files an export writes.
import { dayText } from "../insights";

const SHEET_FORBIDDEN = /[:\\/?*[\]]/g;

/** Names a spreadsheet accepts: no reserved characters, at most 31 long, unique without regard to case. */
export function sheetNames(names: readonly string[]): string[] {
  const taken = new Set<string>();
  return names.map((raw) => {
    const clean = raw.replace(SHEET_FORBIDDEN, " ").trim().slice(0, 31) || "Sheet";
    let name = clean;
    for (let n = 2; taken.has(name.toLowerCase()); n++) name = `${clean.slice(0, 28)} ${n}`;
    taken.add(name.toLowerCase());
    return name;
  });
}

function slug(text: string): string {
  return text
    .normalize("NFKD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "")
    .slice(0, 40);
}

/** "<shop>-<label>-<from>-to-<last day>.<ext>", `to` exclusive. */
export function exportFileName(shop: string, label: string, from: number, to: number, extension: string): string {
  const parts = [slug(shop) || "shop"];
  const what = slug(label);
  if (what) parts.push(what);
  return `${parts.join("-")}-${dayText(from)}-to-${dayText(to - 1)}.${extension}`;
}
