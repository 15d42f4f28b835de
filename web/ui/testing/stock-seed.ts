// The stock search benchmark's shop, served beside the built interface: a wholesaler with
// ?products= products (20,000 by default), a third of them with a carton unit of its own
// barcode. The page also times the raw indexed lookups of what is typed (names by prefix, the
// barcode by value) with the same data modules built for production.
import { createBusiness, currentBusiness } from "../../data/business";
import { pastOnboarding } from "./seed-business";
import { currentDb } from "../../data/db";

declare global {
  interface Window {
    stockSeeded?: true | string;
    stockFloor?: (queries: string[], rounds: number) => Promise<{ median: number; found: number }>;
  }
}

const params = new URLSearchParams(location.search);

async function seed(): Promise<void> {
  if (await currentBusiness()) return;
  const b = await createBusiness({
    name: "Bench Wholesale",
    phone: "",
    industry: "wholesale",
    language: "en",
    owner: { name: "Bench", whatsapp: "254711000222", email: "" },
    country: "KE",
  });
  await pastOnboarding(b);
  const words = ["Sugar", "Maize flour", "Rice", "Soap", "Cooking oil", "Salt", "Tea leaves", "Milk", "Bread", "Soda", "Biscuits", "Matches"];
  const sizes = ["250g", "500g", "800g", "1kg", "2kg", "5kg", "500ml", "1 litre"];
  const now = Date.now();
  const rows = [];
  for (let i = 0; i < Number(params.get("products") ?? 20_000); i++) {
    rows.push({
      id: `p-${String(i).padStart(6, "0")}`, business_id: b.id, created_at: now, updated_at: now, deleted_at: null,
      name: `${words[i % words.length]} ${sizes[(i * 7) % sizes.length]} ${String(i).padStart(5, "0")}`,
      barcode: `6161${String(i).padStart(8, "0")}`, base_unit: "pc", sell_price: 100 + (i % 50), cost_price: 80, low_stock_level: 5, track_stock: true,
      units: i % 3 === 0 ? [{ name: "carton", factor: 24, price: 2400, barcode: `7161${String(i).padStart(8, "0")}` }] : [],
      level_prices: {}, track_expiry: false, tax_code: "", category: words[i % words.length],
    });
  }
  // Straight into the table: the benchmark is about reading, not the outbox.
  await currentDb().products.bulkPut(rows);
}

window.stockFloor = async (queries, rounds) => {
  const d = currentDb();
  const times: number[] = [];
  let found = 0;
  for (let round = 0; round < rounds; round++)
    for (const query of queries)
      for (let n = 1; n <= query.length; n++) {
        const typed = query.slice(0, n);
        const t0 = performance.now();
        const [byName, byCode] = await Promise.all([d.products.where("name").startsWithIgnoreCase(typed).limit(40).toArray(), d.products.where("barcode").equals(typed).toArray()]);
        times.push(performance.now() - t0);
        found += byName.length + byCode.length;
      }
  const s = [...times].sort((a, b) => a - b);
  return { median: s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2, found };
};

seed().then(
  () => (window.stockSeeded = true),
  (error) => (window.stockSeeded = `failed: ${error}`),
);
