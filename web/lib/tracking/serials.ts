// Serial and IMEI numbers on sale lines: the comparison form, which numbers are out with a
// customer (sold on a live sale and not brought back), which come back with a return, and the
// lookup that tells when a number was sold and whether its warranty still runs.
import { isRealSale, type SaleLike } from "../money";

export interface SerialLine {
  name: string;
  qty: number;
  factor?: number;
  serials?: string[];
  warranty_until?: number | null;
}

export interface SerialSale {
  id: string;
  kind: string;
  status: string;
  sold_at: number;
  deleted_at?: number | null;
  items: SerialLine[];
}

export interface SerialReturn {
  sale_id: string;
  deleted_at?: number | null;
  items: SerialLine[];
}

export interface SerialHit {
  /** As written on the sale. */
  serial: string;
  sale: SerialSale;
  item_name: string;
  warranty_until: number | null;
}

/** The form serials are compared in: no whitespace anywhere, upper case. */
export function normalizeSerial(text: string): string {
  return String(text ?? "").replace(/\s+/g, "").toUpperCase();
}

/** How many units a line stands for, so how many serials it can carry. */
export function serialCount(line: Pick<SerialLine, "qty" | "factor">): number {
  const n = Math.round(Number(line.qty) * (Number(line.factor) || 1));
  return Number.isFinite(n) ? Math.max(0, n) : 0;
}

/**
 * Sale id → the serials that came back on its live returns. A return line names at most as
 * many serials as units it returns: returns written before the serials were chosen carried the
 * whole line's list, and only the first units of it came back.
 */
export function returnedSerials(returns: readonly SerialReturn[]): Map<string, Set<string>> {
  const out = new Map<string, Set<string>>();
  for (const ret of returns) {
    if (ret.deleted_at != null) continue;
    let set = out.get(ret.sale_id);
    for (const line of ret.items ?? []) {
      const back = (line.serials ?? []).map(normalizeSerial).filter(Boolean).slice(0, serialCount(line));
      if (back.length === 0) continue;
      if (!set) out.set(ret.sale_id, (set = new Set()));
      for (const s of back) set.add(s);
    }
  }
  return out;
}

/** What the sold-serials checks read of a sale. */
export type SoldSale = Omit<SerialSale, "id" | "sold_at"> & { id?: string };


/** Every serial out with a customer: on a real sale and not returned since. */
export function soldSerials(sales: readonly SoldSale[], returns: readonly SerialReturn[] = []): Set<string> {
  const back = returnedSerials(returns);
  const out = new Set<string>();
  for (const sale of sales) {
    // The rule reads only the kind, status, deletion and lines that every sale here has.
    if (!isRealSale(sale as unknown as SaleLike)) continue;
    const returned = sale.id === undefined ? undefined : back.get(sale.id);
    for (const line of sale.items ?? []) {
      for (const s of line.serials ?? []) {
        const n = normalizeSerial(s);
        if (n && !returned?.has(n)) out.add(n);
      }
    }
  }
  return out;
}

/**
 * The serial numbers out with this sale's customer that another real sale holds too: two tills
 * that had not synced may each sell one number, each having refused only the numbers it knew
 * were out. From the sales and returns on this device, and from the backend's mark
 * (`serials_twice`), which also knows of sales not pulled yet; in comparison form, sorted.
 */
export function serialsOnAnotherSale(
  sale: SoldSale & { id: string; serials_twice?: unknown },
  sales: readonly SoldSale[],
  returns: readonly SerialReturn[] = [],
): string[] {
  if (!isRealSale(sale as unknown as SaleLike)) return [];
  const back = returnedSerials(returns).get(sale.id);
  const mine = new Set<string>();
  for (const line of sale.items ?? []) for (const s of line.serials ?? []) {
    const n = normalizeSerial(s);
    if (n && !back?.has(n)) mine.add(n);
  }
  if (mine.size === 0) return [];
  const marked = new Set(Array.isArray(sale.serials_twice) ? sale.serials_twice.map((s) => normalizeSerial(String(s))) : []);
  const elsewhere = soldSerials(sales.filter((s) => s.id !== sale.id), returns);
  return [...mine].filter((s) => marked.has(s) || elsewhere.has(s)).sort();
}

/** The first of `serials` already out with a customer, else undefined. */
export function serialAlreadySold(sales: readonly SoldSale[], serials: readonly string[], returns: readonly SerialReturn[] = []): string | undefined {
  const sold = soldSerials(sales, returns);
  return serials.find((s) => sold.has(normalizeSerial(s)));
}

/**
 * The serials of a line coming back: the ones the user picked (when they are on the sale and
 * not back already), then the line's remaining ones in order, `count` in all.
 */
export function serialsComingBack(onSale: readonly string[], alreadyBack: ReadonlySet<string>, picked: readonly string[] | undefined, count: number): string[] {
  const left = onSale.map(normalizeSerial).filter((s) => s && !alreadyBack.has(s));
  const out: string[] = [];
  for (const s of (picked ?? []).map(normalizeSerial)) if (out.length < count && left.includes(s) && !out.includes(s)) out.push(s);
  for (const s of left) if (out.length < count && !out.includes(s)) out.push(s);
  return out;
}

/** Sales of kind sale (any status) with a serial containing the query, newest first. */
export function serialSearch(sales: readonly SerialSale[], query: string): SerialHit[] {
  const q = normalizeSerial(query);
  if (q.length < 3) return [];
  const hits: SerialHit[] = [];
  for (const sale of sales) {
    if (sale.kind !== "sale") continue;
    for (const line of sale.items ?? []) {
      for (const serial of line.serials ?? []) {
        if (normalizeSerial(serial).includes(q)) {
          hits.push({ serial, sale, item_name: line.name, warranty_until: typeof line.warranty_until === "number" ? line.warranty_until : null });
        }
      }
    }
  }
  return hits.sort((a, b) => b.sale.sold_at - a.sale.sold_at);
}

export type WarrantyState = { kind: "void" } | { kind: "none" } | { kind: "under"; until: number } | { kind: "ended"; until: number };

/** The one badge a lookup result carries. */
export function warrantyState(hit: SerialHit, now: number): WarrantyState {
  if (hit.sale.status === "void") return { kind: "void" };
  if (hit.warranty_until == null) return { kind: "none" };
  return hit.warranty_until >= now ? { kind: "under", until: hit.warranty_until } : { kind: "ended", until: hit.warranty_until };
}
