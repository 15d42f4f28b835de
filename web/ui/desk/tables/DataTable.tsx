// The desk's table: sortable headers, 40 rows at a time, rows opened by click or keyboard, the
// open record's row marked, and the roomy columns folded away while a record panel is open.
import { useMemo, useState, type CSSProperties, type KeyboardEvent, type ReactNode } from "react";
import { ArrowDown, ArrowUp } from "lucide-react";
import { ShowMore, useWindowedRows } from "../../kit";
import { useT } from "../../../lib/i18n/useT";
import { nextSort, sortRows, type SortState, type SortValue } from "./sort";
import "./tables.css";

export interface Column<T> {
  id: string;
  header: string;
  /** A CSS width; the column without one takes the rest. */
  width?: string;
  /** Numbers are right-aligned; a newly chosen right-aligned column sorts largest first. */
  align?: "left" | "right";
  /** Hidden while a record is open beside the table. */
  roomy?: boolean;
  /** The row's name: it wraps onto a second line rather than being cut, so that the other
   * columns give way before it. */
  name?: boolean;
  /** A value that is never cut short (a category, what is owed): it wraps onto a second line. */
  wrap?: boolean;
  /** The value the column sorts by; without it the header is plain. */
  sort?: (row: T) => SortValue;
  cell: (row: T) => ReactNode;
}

export interface DataTableProps<T> {
  /** The table's accessible name. */
  label: string;
  columns: Column<T>[];
  /** Undefined while still loading. */
  rows: T[] | undefined;
  rowKey: (row: T) => string;
  onOpen: (row: T) => void;
  /** The record open beside the table: its row is marked and the table is narrow. */
  openId?: string | null;
  /** When it changes (search text, filters), the table starts again at 40 rows. */
  resetKey?: string;
  initialSort?: SortState;
  /** Drawn instead of the rows when there are none. */
  empty?: ReactNode;
  /** Drawn below the rows when there is at least one. */
  footer?: ReactNode;
  rowClassName?: (row: T) => string | undefined;
}

export const PLACEHOLDER_ROWS = 8;

// A column's width is what it asks for, but never more than an equal share of a narrow table
// (the record panel beside it, a small window), so that the columns without a width (names)
// keep room; the table scrolls sideways rather than give a column less than 5 rem.
const MIN_COLUMN = 5;

function columnWidth(width: string, count: number): string {
  return `min(${width}, ${Math.floor(100 / (count + 0.5))}%)`;
}

const ROW_SELECTOR = "tr[data-row-id]";

function moveFocus(event: KeyboardEvent<HTMLTableRowElement>): boolean {
  const rows = [...(event.currentTarget.parentElement?.querySelectorAll<HTMLElement>(ROW_SELECTOR) ?? [])];
  const at = rows.indexOf(event.currentTarget);
  const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: rows.length - 1 }[event.key];
  if (to === undefined) return false;
  rows[Math.max(0, Math.min(rows.length - 1, to))]?.focus();
  return true;
}

export function DataTable<T>(props: DataTableProps<T>) {
  const t = useT();
  const { columns, rows, rowKey, onOpen, openId = null } = props;
  const [sort, setSort] = useState<SortState | null>(props.initialSort ?? null);
  const shown = useMemo(() => (openId != null ? columns.filter((c) => !c.roomy) : columns), [columns, openId]);
  const sortColumn = sort ? columns.find((c) => c.id === sort.id && c.sort) : undefined;
  const sorted = useMemo(
    () => (rows && sortColumn?.sort && sort ? sortRows(rows, sortColumn.sort, sort.dir) : rows),
    [rows, sortColumn, sort],
  );
  const windowed = useWindowedRows(sorted, `${props.resetKey ?? ""}|${sort?.id ?? ""}|${sort?.dir ?? ""}`);

  const onKey = (event: KeyboardEvent<HTMLTableRowElement>, row: T) => {
    if (event.target !== event.currentTarget || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      onOpen(row);
    } else if (moveFocus(event)) event.preventDefault();
  };

  const width = (c: Column<T>): CSSProperties | undefined => (c.width ? { width: columnWidth(c.width, shown.length) } : undefined);
  const alignClass = (c: Column<T>) => [c.align === "right" ? "dt-right" : "", c.name ? "dt-name" : "", c.wrap ? "dt-wrap" : ""].filter(Boolean).join(" ") || undefined;

  return (
    <div className={`dt${openId != null ? " dt-narrow" : ""}`}>
      <div className="dt-scroll">
        <table className="dt-table" style={{ minWidth: `${shown.length * MIN_COLUMN}rem` }} aria-label={props.label} aria-busy={rows === undefined ? true : undefined}>
          <thead>
            <tr>
              {shown.map((c) => {
                const on = sort?.id === c.id && c.sort ? sort.dir : null;
                return (
                  <th key={c.id} scope="col" style={width(c)} className={alignClass(c)} aria-sort={on === "asc" ? "ascending" : on === "desc" ? "descending" : undefined}>
                    {c.sort ? (
                      <button type="button" className="dt-sort" onClick={() => setSort((s) => nextSort(s, c.id, c.align === "right"))}>
                        <span>{c.header}</span>
                        {on === "asc" ? <ArrowUp aria-hidden="true" /> : on === "desc" ? <ArrowDown aria-hidden="true" /> : <span className="dt-sort-space" aria-hidden="true" />}
                      </button>
                    ) : (
                      c.header
                    )}
                  </th>
                );
              })}
            </tr>
          </thead>
          <tbody>
            {sorted === undefined ? (
              Array.from({ length: PLACEHOLDER_ROWS }, (_, i) => (
                <tr key={i} className="dt-placeholder" aria-hidden="true">
                  {shown.map((c) => (
                    <td key={c.id}>
                      <span className="dt-pulse" />
                    </td>
                  ))}
                </tr>
              ))
            ) : sorted.length === 0 ? (
              <tr className="dt-empty-row">
                <td colSpan={shown.length}>{props.empty}</td>
              </tr>
            ) : (
              windowed.visible.map((row) => {
                const id = rowKey(row);
                const open = id === openId;
                const extra = props.rowClassName?.(row);
                return (
                  <tr
                    key={id}
                    data-row-id={id}
                    tabIndex={0}
                    aria-current={open ? "true" : undefined}
                    className={`dt-row${open ? " dt-open" : ""}${extra ? ` ${extra}` : ""}`}
                    onClick={() => onOpen(row)}
                    onKeyDown={(e) => onKey(e, row)}
                  >
                    {shown.map((c) => (
                      <td key={c.id} className={alignClass(c)}>
                        {c.cell(row)}
                      </td>
                    ))}
                  </tr>
                );
              })
            )}
          </tbody>
        </table>
      </div>
      {sorted === undefined ? <span className="sr-only" role="status">{t("loading")}</span> : null}
      <ShowMore windowed={windowed} />
      {sorted && sorted.length > 0 && props.footer ? <div className="dt-footer">{props.footer}</div> : null}
    </div>
  );
}
