// A shop whose product "Juice" carries the barcode given as ?juice=, and two products with UPC-A
// codes, for the camera scanning tests. Served beside the built interface.
import { currentDb } from "../../data/db";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    scanSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const { business: b, made } = await seedBusiness();
  if (!made) return b.id;
  const d = currentDb();
  const now = Date.now();
  const base = (id: string) => ({ id, business_id: b.id, created_at: now, updated_at: now, deleted_at: null });
  const product = (id: string, name: string, price: number, barcode: string) => ({
    ...base(id), name, barcode, base_unit: "pc", sell_price: price, cost_price: price / 2, low_stock_level: 0,
    track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "Drinks",
  });
  const juice = new URLSearchParams(location.search).get("juice") ?? "";
  // Milk and Tea carry UPC-A codes, one saved in its 13-digit form and one in its 12-digit form.
  const products = [
    product("p-soda", "Soda", 60, "6001001"),
    product("p-juice", "Juice", 90, juice),
    product("p-milk", "Milk", 120, "0036000291452"),
    product("p-tea", "Tea", 200, "614141000036"),
  ];
  await d.products.bulkPut(products);
  await d.stock_movements.bulkPut(
    products.map((p) => ({ ...base(`m-${p.id}`), product_id: p.id, qty: 20, reason: "opening", ref_id: "", note: "", moved_at: now, expires_at: null, batch: "", created_by: "" })),
  );
  await d.outbox.clear();
  return b.id;
}

seed().then(
  (id) => (window.scanSeeded = id),
  (error) => (window.scanSeeded = `failed: ${error}`),
);
