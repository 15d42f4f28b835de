// Writes a sale-shaped transaction (a sale of 20 lines, 20 stock movements, a payment, two
// activity entries: 24 records and 24 outbox rows) through the record writer, and the same
// rows with bare IndexedDB puts in one transaction per sale, interleaved so that both see the
// same browser state.
import { setMeta } from "../db";
import { baseFields, putRecord, writeContext, writeTransaction, type WriteContext } from "../writer";

const LINES = 20;

function saleRows(ctx: WriteContext, base: () => { id: string } & Record<string, unknown>) {
  const sale = {
    ...base(),
    kind: "sale",
    number: "INV-AB0001",
    customer_id: null,
    customer_name: "",
    items: Array.from({ length: LINES }, (_, i) => ({
      product_id: `p${i}`,
      name: `Item ${i}`,
      unit: "piece",
      factor: 1,
      qty: 2,
      price: 50,
      line_total: 100,
    })),
    subtotal: 2000,
    vat_rate: 16,
    vat_amount: 275.86,
    total: 2000,
    status: "open",
    sold_at: ctx.now,
    created_by: ctx.created_by,
    receipt_token: "abcdefghijkmnopqrstu",
  };
  const moves = Array.from({ length: LINES }, (_, i) => ({
    ...base(),
    product_id: `p${i}`,
    qty: -2,
    reason: "sale",
    ref_id: sale.id,
    note: "",
    moved_at: ctx.now,
    created_by: ctx.created_by,
    expires_at: null,
    batch: "",
  }));
  const payment = {
    ...base(),
    direction: "in",
    customer_id: null,
    supplier_id: null,
    sale_id: sale.id,
    purchase_id: null,
    amount: 2000,
    method: "cash",
    reference: "",
    note: "",
    paid_at: ctx.now,
    created_by: ctx.created_by,
  };
  const activity = [0, 1].map((i) => ({
    ...base(),
    action: i ? "payment" : "sale",
    target_type: "sale",
    target_id: sale.id,
    summary: "Sale INV-AB0001",
    details: {},
    at: ctx.now,
    created_by: ctx.created_by,
  }));
  return { sale, moves, payment, activity };
}

function openRaw(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open("bench-raw", 1);
    req.onupgradeneeded = () => {
      const d = req.result;
      d.createObjectStore("sales", { keyPath: "id" });
      const m = d.createObjectStore("stock_movements", { keyPath: "id" });
      m.createIndex("product_id", "product_id");
      m.createIndex("ref_id", "ref_id");
      const p = d.createObjectStore("payments", { keyPath: "id" });
      for (const i of ["customer_id", "supplier_id", "sale_id", "purchase_id"]) p.createIndex(i, i);
      const a = d.createObjectStore("activity_log", { keyPath: "id" });
      a.createIndex("at", "at");
      a.createIndex("action", "action");
      d.createObjectStore("outbox", { keyPath: "seq", autoIncrement: true });
    };
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

async function writerOnce(ctx: WriteContext): Promise<void> {
  await writeTransaction(async () => {
    const { sale, moves, payment, activity } = saleRows(ctx, () => ({ ...baseFields(ctx) }));
    await putRecord("sales", sale as never);
    for (const m of moves) await putRecord("stock_movements", m as never);
    await putRecord("payments", payment as never);
    for (const a of activity) await putRecord("activity_log", a as never);
  });
}

function rawOnce(raw: IDBDatabase, ctx: WriteContext): Promise<void> {
  return new Promise((resolve, reject) => {
    const tx = raw.transaction(["sales", "stock_movements", "payments", "activity_log", "outbox"], "readwrite", {
      durability: "strict",
    });
    const base = () => ({
      id: crypto.randomUUID(),
      business_id: ctx.business_id,
      created_at: ctx.now,
      updated_at: ctx.now,
      deleted_at: null,
    });
    const { sale, moves, payment, activity } = saleRows(ctx, base);
    const outbox = tx.objectStore("outbox");
    const put = (table: string, row: Record<string, unknown>) => {
      tx.objectStore(table).put(row);
      outbox.add({ table, record_id: row.id, at: Date.now() });
    };
    put("sales", sale);
    for (const m of moves) put("stock_movements", m);
    put("payments", payment);
    for (const a of activity) put("activity_log", a);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  const mid = s.length >> 1;
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
}

async function runWriterBench(runs: number): Promise<{ runs: number; writerMs: number; rawMs: number }> {
  await setMeta("business_id", "bench-business");
  await setMeta("user_name", "Bench");
  const ctx = await writeContext();
  const raw = await openRaw();
  // Warm both paths (schema open, JIT) before measuring.
  for (let i = 0; i < 10; i++) {
    await writerOnce(ctx);
    await rawOnce(raw, ctx);
  }
  const w: number[] = [];
  const r: number[] = [];
  for (let i = 0; i < runs; i++) {
    let t = performance.now();
    await writerOnce(ctx);
    w.push(performance.now() - t);
    t = performance.now();
    await rawOnce(raw, ctx);
    r.push(performance.now() - t);
  }
  raw.close();
  return { runs, writerMs: median(w), rawMs: median(r) };
}

declare global {
  interface Window {
    runWriterBench: typeof runWriterBench;
  }
}

window.runWriterBench = runWriterBench;
