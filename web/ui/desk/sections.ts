// Which pages the desk draws as a table with the open record beside it, and which get the wide column.
export type DeskSection = "customers" | "sales" | "stock";

// Pages of a section's own that are not records.
const OWN_PAGES: Record<DeskSection, readonly string[]> = {
  customers: [],
  sales: ["new"],
  stock: ["new", "import", "inventory", "labels", "reorder", "expiry", "serials", "starter", "production", "suppliers", "purchases", "stocktake", "transfer"],
};

export interface DeskRoute {
  section: DeskSection;
  /** The record open in the panel, or null for the bare table. */
  recordId: string | null;
}

/** `/sales`, `/sales/<id>` and the same for customers and stock; null for any other page. */
export function deskRecordRoute(pathname: string): DeskRoute | null {
  const m = /^\/(customers|sales|stock)(?:\/([^/]+))?\/?$/.exec(pathname);
  if (!m) return null;
  const section = m[1] as DeskSection;
  const segment = m[2];
  if (segment === undefined) return { section, recordId: null };
  if (OWN_PAGES[section].includes(segment)) return null;
  let id = segment;
  try {
    id = decodeURIComponent(segment);
  } catch {
    // a malformed escape stays as typed
  }
  return { section, recordId: id };
}

const WIDE = ["/app", "/more", "/sales/new", "/stock/inventory"];

export function isWideDeskPage(pathname: string): boolean {
  const p = pathname.length > 1 ? pathname.replace(/\/+$/, "") : pathname;
  return WIDE.includes(p);
}

/** The fixed links of the side menu; Today counts only on exactly `/app`. */
export const deskFixedLinks = [
  { id: "today", path: "/app", labelKey: "navToday" },
  { id: "sales", path: "/sales", labelKey: "navSales" },
  { id: "customers", path: "/customers", labelKey: "navCustomers" },
  { id: "stock", path: "/stock", labelKey: "navStock" },
] as const;

/** Menu entries the fixed links already stand for. */
export const FIXED_ENTRY_IDS: readonly string[] = ["today", "customers", "products", "account"];

export function onPath(pathname: string, path: string, exact = false): boolean {
  const p = pathname.length > 1 ? pathname.replace(/\/+$/, "") : pathname;
  return exact ? p === path : p === path || p.startsWith(`${path}/`);
}
