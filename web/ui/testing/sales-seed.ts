// The sales list benchmark's shop, served beside the built interface: 20,000 products and a busy
// year (100,000 sales, 150,000 payments; ?history= scales it). The page also times, with the
// data modules built for production, the indexed lookup a database-backed list would make for
// the same step: the newest 40 sales that match, read through the time index.
import { currentDb } from "../../data/db";
import { seedBusiness } from "./seed-business";
import { seedBusyYearInto, type BusyYear } from "./busy-year";

export interface ListStep {
  query: string;
  /** Open sales only (the Not paid filter reads them), or every sale. */
  openOnly: boolean;
}

declare global {
  interface Window {
    salesSeeded?: { history: BusyYear | null } | string;
    salesFloor?: (steps: ListStep[], rounds: number) => Promise<{ median: number; found: number }>;
  }
}

const params = new URLSearchParams(location.search);

async function seed(): Promise<{ history: BusyYear | null }> {
  const { business: b, made } = await seedBusiness("Duka Kubwa");
  if (!made) return { history: null };
  const d = currentDb();
  const now = Date.now();
  const rows = [];
  for (let i = 1; i <= Number(params.get("products") ?? 20_000); i++) {
    rows.push({
      id: `p-${i}`, business_id: b.id, created_at: now, updated_at: now, deleted_at: null, name: `Item ${String(i).padStart(5, "0")}`, barcode: String(900_000_000 + i),
      base_unit: "pc", sell_price: 10 + (i % 90), cost_price: 5, low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: `Cat ${i % 12}`,
    });
  }
  await d.products.bulkPut(rows);
  const history = await seedBusyYearInto(d, b.id, Number(params.get("history") ?? 1));
  await d.outbox.clear();
  return { history };
}

window.salesFloor = async (steps, rounds) => {
  const d = currentDb();
  const times: number[] = [];
  let found = 0;
  for (let round = 0; round < rounds; round++)
    for (const step of steps) {
      const q = step.query.trim().toLowerCase();
      const t0 = performance.now();
      const rows = await d.sales
        .orderBy("sold_at")
        .reverse()
        .filter((s) => s.kind === "sale" && (!step.openOnly || s.status === "open") && `${s.customer_name}\n${s.number}`.toLowerCase().includes(q))
        .limit(40)
        .toArray();
      times.push(performance.now() - t0);
      found += rows.length;
    }
  const s = [...times].sort((a, b) => a - b);
  return { median: s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2, found };
};

seed().then(
  (r) => (window.salesSeeded = r),
  (error) => (window.salesSeeded = `failed: ${error}`),
);
