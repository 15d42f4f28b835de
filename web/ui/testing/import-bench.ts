// The import benchmark's page, served beside the built interface: a shop, and timings in this
// browser of reading and writing a list of many rows, each beside its floor.
import { listProduct } from "../../lib/import/list-products";
import { parsePriceList } from "../../lib/import/price-list";
import { readListFile } from "../../lib/import/files";
import { addListProducts } from "../../lib/import/write";
import { currentDb, setMeta } from "../../data/db";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    importBenchReady?: string | true;
    importBench?: (rows: number, runs: number, writes: number) => Promise<Record<string, number>>;
  }
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function csv(rows: number): Uint8Array {
  const lines = ["Product,Price,Category"];
  for (let i = 0; i < rows; i++) lines.push(`Item ${i} ${i % 7 ? "500ml" : "1kg"},${(i % 900) + 10},${i % 3 ? "FOOD" : "Drinks"}`);
  return new TextEncoder().encode(lines.join("\r\n"));
}

// The floor does the work every imported product needs, and nothing else: the product row in a
// store with the products' indexes, the outbox row that queues it for the push, and a commit that
// waits for the disk (the writer's durability), all in one transaction.
function bareWrite(rows: { id: string }[]): Promise<void> {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(`bare-${Math.random()}`, 1);
    open.onupgradeneeded = () => {
      const products = open.result.createObjectStore("products", { keyPath: "id" });
      products.createIndex("name", "name");
      products.createIndex("barcode", "barcode");
      open.result.createObjectStore("outbox", { keyPath: "seq", autoIncrement: true });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(["products", "outbox"], "readwrite", { durability: "strict" });
      const products = tx.objectStore("products");
      const outbox = tx.objectStore("outbox");
      const at = Date.now();
      for (const row of rows) {
        products.put(row);
        outbox.add({ table: "products", record_id: row.id, at });
      }
      tx.oncomplete = () => {
        open.result.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  });
}

window.importBench = async (rows, runs, writes) => {
  const bytes = csv(rows);
  const parse: number[] = [];
  const split: number[] = [];
  let items = parsePriceList(await readListFile("list.csv", bytes), rows + 1);
  for (let r = 0; r < runs; r++) {
    let t0 = performance.now();
    new TextDecoder().decode(bytes).split(/\r\n|\r|\n/);
    split.push(performance.now() - t0);
    t0 = performance.now();
    items = parsePriceList(await readListFile("list.csv", bytes), rows + 1);
    parse.push(performance.now() - t0);
  }
  if (items.length !== rows) throw new Error(`read ${items.length} of ${rows} rows`);
  const rules = { unit: "pc", counted: true, expiryOnNewItems: false };
  const products = items.map((i) => listProduct({ ...i, price: i.price ?? 0 }, rules));
  // The same records as the writer stores, so the floor puts the same bytes.
  const bare = products.map((p, n) => ({ ...p, id: `bare-${n}`, business_id: "b", created_at: 1, updated_at: 1, deleted_at: null, level_prices: {}, tax_code: "" }));
  // A write waits for the disk, which the machine's other work makes slow at times: each round
  // times both, one after the other, into stores as empty as the first round's.
  const put: number[] = [];
  const write: number[] = [];
  for (let r = 0; r < writes; r++) {
    await currentDb().products.clear();
    await currentDb().outbox.clear();
    let t0 = performance.now();
    await bareWrite(bare);
    put.push(performance.now() - t0);
    t0 = performance.now();
    await addListProducts(products);
    write.push(performance.now() - t0);
  }
  return { parseMs: median(parse), splitMs: median(split), writeMs: median(write), putMs: median(put) };
};

seedBusiness()
  .then(() => setMeta("role", "owner"))
  .then(
    () => (window.importBenchReady = true),
    (e) => (window.importBenchReady = `failed: ${e}`),
  );
