// How the desk tables order their rows: numbers by value, text as people read it (numbers in
// names by value, no regard to case or accents). A key of null or undefined has no value and
// stays at the end whichever way the column runs.

export type SortValue = number | string | null | undefined;
export type SortDirection = "asc" | "desc";

export interface SortState {
  id: string;
  dir: SortDirection;
}

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

export function compareValues(a: SortValue, b: SortValue): number {
  if (typeof a === "number" && typeof b === "number") return a - b;
  return collator.compare(String(a), String(b));
}

const missing = (v: SortValue) => v === null || v === undefined || (typeof v === "number" && Number.isNaN(v));

/** The rows in the column's order; equal keys keep the order they came in. */
export function sortRows<T>(rows: readonly T[], key: (row: T) => SortValue, dir: SortDirection): T[] {
  const keyed = rows.map((row, i) => ({ row, i, v: key(row) }));
  const sign = dir === "asc" ? 1 : -1;
  keyed.sort((x, y) => {
    const mx = missing(x.v);
    const my = missing(y.v);
    if (mx || my) return mx === my ? x.i - y.i : mx ? 1 : -1;
    return sign * compareValues(x.v, y.v) || x.i - y.i;
  });
  return keyed.map((k) => k.row);
}

/**
 * The sort after a click on a header: the same column turns round; a newly chosen number
 * column starts with the largest, any other with the smallest.
 */
export function nextSort(current: SortState | null, id: string, rightAligned: boolean): SortState {
  if (current?.id === id) return { id, dir: current.dir === "asc" ? "desc" : "asc" };
  return { id, dir: rightAligned ? "desc" : "asc" };
}
