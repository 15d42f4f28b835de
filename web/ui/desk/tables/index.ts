// The desk's tables: the shared table with its toolbar pieces, and the three section tables
// that the desk frame draws for /sales, /customers and /stock.
export { DataTable, PLACEHOLDER_ROWS, type Column, type DataTableProps } from "./DataTable";
export { TablePageTop, TableToolbar, TableSearch, Segmented, TableSelect, type SegmentOption } from "./toolbar";
export { sortRows, nextSort, compareValues, type SortState, type SortDirection, type SortValue } from "./sort";
export { DeskSalesTable } from "./DeskSalesTable";
export { DeskCustomersTable } from "./DeskCustomersTable";
export { DeskStockTable } from "./DeskStockTable";
