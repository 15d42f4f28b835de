import { ownValue } from "../own";

/** Fills {name} placeholders, then tidies the blanks a missing value leaves behind. */
export function fillPlaceholders(text: string, values: Record<string, string | number | null | undefined>): string {
  return String(text ?? "")
    .replace(/\{([A-Za-z0-9_]+)\}/g, (_, name: string) => {
      const v = ownValue(values, name);
      return v == null ? "" : String(v);
    })
    .replace(/[ \t]{2,}/g, " ")
    .replace(/ ([.,!?])/g, "$1")
    .trim();
}
