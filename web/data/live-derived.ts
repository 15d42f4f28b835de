import type { SyncRecord, SyncTable } from "./db";
import { stockLevels } from "./basics/stock-levels";
import { LiveValue, keyOrder, lowerBound, type Diffs, type LiveStore, type View } from "./live-tables";

// Figures derived from the live tables, brought up to date for the records that changed. Each
// update works the figure out again with the figure's own function, over just the records the
// change can reach, and puts the answer in place of the old entries: so the figures always
// equal the full computation, whatever its rules. Stock levels are a plain sum and are kept
// here; the customers' and suppliers' balances follow the money rules and are kept the same
// way above this floor, in web/lib/figures/balances.ts.

const isLive = (r: SyncRecord) => r.deleted_at == null;

// ---------------------------------------------------------------------------------------------
// Stock levels

/**
 * A map kept up to date in place, as its readers see it: a new one at each change, so that a
 * reader comparing values (a screen's memo) sees the change, while the entries themselves are
 * not copied. A year of movements names tens of thousands of products, and copying every level
 * at each redraw of a first sync cost more than the redraws' own work.
 */
export class MapAsItStands<K, V> implements ReadonlyMap<K, V> {
  constructor(private readonly map: ReadonlyMap<K, V>) {}
  get size(): number {
    return this.map.size;
  }
  get(key: K): V | undefined {
    return this.map.get(key);
  }
  has(key: K): boolean {
    return this.map.has(key);
  }
  forEach(fn: (value: V, key: K, map: ReadonlyMap<K, V>) => void, thisArg?: unknown): void {
    this.map.forEach((value, key) => fn.call(thisArg, value, key, this));
  }
  entries(): MapIterator<[K, V]> {
    return this.map.entries();
  }
  keys(): MapIterator<K> {
    return this.map.keys();
  }
  values(): MapIterator<V> {
    return this.map.values();
  }
  [Symbol.iterator](): MapIterator<[K, V]> {
    return this.map.entries();
  }
}

export type StockLevels = ReadonlyMap<string, number>;

export class StockLevelsValue extends LiveValue<StockLevels> {
  readonly tables: SyncTable[];
  // Each product's live movements in key order, the order the full computation adds them in.
  private readonly byProduct = new Map<unknown, SyncRecord[]>();
  private readonly idOrder = (a: SyncRecord, b: SyncRecord) => keyOrder(a.id, b.id);
  // The levels themselves, brought up to date in place; readers see them as a new value.
  private levels = new Map<string, number>();

  constructor(
    store: LiveStore,
    private readonly movements: View,
  ) {
    super(store);
    this.tables = movements.tables;
    this.inputs.push(movements);
  }

  protected build(): StockLevels {
    this.levels = stockLevels(this.fill() as never);
    return new MapAsItStands(this.levels);
  }

  protected adopt(levels: StockLevels): StockLevels {
    this.fill();
    // Brought up to date in place from here on, as the levels it builds (readers are given a
    // new value at each change all the same).
    this.levels = levels instanceof Map ? levels : new Map(levels);
    return levels;
  }

  keptForm(): Map<string, number> {
    return this.levels;
  }

  private fill(): SyncRecord[] {
    const rows = this.movements.state.value!;
    this.byProduct.clear();
    for (const m of rows) {
      let list = this.byProduct.get(m.product_id);
      if (!list) this.byProduct.set(m.product_id, (list = []));
      list.push(m);
    }
    for (const list of this.byProduct.values()) list.sort(this.idOrder);
    return rows;
  }

  protected update(levels: StockLevels, diffs: Diffs): StockLevels {
    const affected = new Set<unknown>();
    for (const d of diffs.get("stock_movements") ?? []) {
      if (d.before && isLive(d.before)) {
        const list = this.byProduct.get(d.before.product_id);
        if (list) {
          let i = lowerBound(list, d.before, this.idOrder);
          if (list[i] !== d.before) i = list.indexOf(d.before);
          if (i >= 0) list.splice(i, 1);
        }
        affected.add(d.before.product_id);
      }
      if (d.after && isLive(d.after)) {
        let list = this.byProduct.get(d.after.product_id);
        if (!list) this.byProduct.set(d.after.product_id, (list = []));
        list.splice(lowerBound(list, d.after, this.idOrder), 0, d.after);
        affected.add(d.after.product_id);
      }
    }
    if (affected.size === 0) return levels;
    for (const product of affected) {
      const list = this.byProduct.get(product);
      if (!list?.length) {
        this.byProduct.delete(product);
        this.levels.delete(product as string);
      } else this.levels.set(product as string, stockLevels(list as never).get(product as string)!);
    }
    return new MapAsItStands(this.levels);
  }
}
