// Approves a stocktake of 5,000 counted products (every one a unit short, so 5,000 correction
// movements, the frozen result and the log entry in one transaction), beside bare IndexedDB puts
// of the same 5,000 movements and their outbox rows in one transaction.
import { currentDb, setMeta } from "../db";
import { approveStocktake, createStocktake } from "../../lib/stocktake";

const N = 5000;

async function seed(): Promise<string> {
  const db = currentDb();
  await db.products.clear();
  await db.stock_movements.clear();
  await db.stocktake_counts.clear();
  const base = (id: string) => ({ id, business_id: "bench-business", created_at: 1, updated_at: 1, deleted_at: null });
  await db.products.bulkPut(Array.from({ length: N }, (_, i) => ({ ...base(`p${i}`), name: `Item ${i}`, barcode: "", base_unit: "pc", sell_price: 20, cost_price: 10, low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "" })));
  await db.stock_movements.bulkPut(Array.from({ length: N }, (_, i) => ({ ...base(`m${i}`), product_id: `p${i}`, qty: 10, reason: "opening", ref_id: null, note: "", moved_at: 1, created_by: "", expires_at: null, batch: "" })));
  const id = await createStocktake("Bench", { kind: "all" });
  await db.stocktake_counts.bulkPut(Array.from({ length: N }, (_, i) => ({ ...base(`c${i}`), stocktake_id: id, product_id: `p${i}`, qty: 9, counted_at: 2, created_by: "Bench" })));
  return id;
}

function openRaw(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open("bench-raw-stocktake", 1);
    req.onupgradeneeded = () => {
      const m = req.result.createObjectStore("stock_movements", { keyPath: "id" });
      m.createIndex("product_id", "product_id");
      m.createIndex("ref_id", "ref_id");
      req.result.createObjectStore("outbox", { keyPath: "seq", autoIncrement: true });
    };
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

function rawPuts(db: IDBDatabase, run: number): Promise<void> {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(["stock_movements", "outbox"], "readwrite", { durability: "strict" });
    const moves = tx.objectStore("stock_movements");
    const outbox = tx.objectStore("outbox");
    const now = Date.now();
    for (let i = 0; i < N; i++) {
      const id = `r${run}-${i}`;
      moves.put({ id, business_id: "bench-business", created_at: now, updated_at: now, deleted_at: null, product_id: `p${i}`, qty: -1, reason: "stocktake", ref_id: "st", note: "Stocktake: Bench", moved_at: now, created_by: "Bench", expires_at: null, batch: "" });
      outbox.add({ table: "stock_movements", record_id: id, at: now });
    }
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
}

const median = (xs: number[]) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function runStocktakeBench(runs: number): Promise<{ runs: number; approveMs: number; rawMs: number }> {
  await setMeta("business_id", "bench-business");
  await setMeta("user_name", "Bench");
  await setMeta("role", "owner");
  const raw = await openRaw();
  const approve: number[] = [];
  const bare: number[] = [];
  for (let run = 0; run < runs; run++) {
    const id = await seed();
    let t = performance.now();
    await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false, summary: () => "Stocktake approved" });
    approve.push(performance.now() - t);
    t = performance.now();
    await rawPuts(raw, run);
    bare.push(performance.now() - t);
  }
  return { runs, approveMs: median(approve), rawMs: median(bare) };
}

declare global {
  interface Window {
    runStocktakeBench?: typeof runStocktakeBench;
  }
}
window.runStocktakeBench = runStocktakeBench;
