// A shop with every tool switched on, a few products, customers and sales, and a second shop on
// the device: what the frames' browser tests walk through. Served beside the built interface.
import { currentDb, setMeta, SHOPS_KEY } from "../../data/db";
import { moduleIds } from "../../lib/industries";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    frameSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const { business: b, made } = await seedBusiness();
  if (!made) return b.id;
  const d = currentDb();
  const now = Date.now();
  const base = (id: string) => ({ id, business_id: b.id, created_at: now, updated_at: now, deleted_at: null });
  await d.businesses.update(b.id, { modules: Object.fromEntries(moduleIds.map((m) => [m, true])) });
  // ?staff=1 puts three people on the staff list, so that the till asks who served.
  if (new URLSearchParams(location.search).get("staff") === "1") {
    const staff = ["Mary", "Jane", "Wanjiru"].map((name, i) => ({ id: `m-${name.toLowerCase()}`, name, commission: 5 + 5 * (i % 2), user_id: null, left_at: null }));
    await d.businesses.update(b.id, { settings: { ...(b.settings ?? {}), staff } });
  }
  const product = (id: string, name: string, price: number, barcode: string, category = "Drinks") => ({
    ...base(id), name, barcode, base_unit: "pc", sell_price: price, cost_price: price / 2, low_stock_level: 0,
    track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category,
  });
  // ?bulk=N adds "Item 01"… with barcodes 900000001…, for a full till.
  const bulk = Number(new URLSearchParams(location.search).get("bulk") ?? 0);
  // A long category of the starter lists' own, which the stock table must show whole.
  const products = [product("p-soda", "Soda", 60, "6001001"), product("p-bread", "Bread", 65, "7001001"), product("p-maize", "Maize flour 2kg", 180, "8001001", "Flour, rice and cereals")];
  for (let i = 1; i <= bulk; i++) products.push(product(`p-item-${i}`, `Item ${String(i).padStart(2, "0")}`, 10 + i, String(900000000 + i)));
  await d.products.bulkPut(products);
  await d.stock_movements.bulkPut(
    products.map((p) => p.id).map((id) => ({ ...base(`m-${id}`), product_id: id, qty: 20, reason: "opening", ref_id: "", note: "", moved_at: now, expires_at: null, batch: "", created_by: "" })),
  );
  const customer = (id: string, name: string, phone: string) => ({ ...base(id), name, phone, email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
  await d.customers.bulkPut([customer("c-achieng", "Achieng", "0712071000"), customer("c-baraka", "Baraka", "0733000000")]);
  const line = { product_id: "p-soda", name: "Soda", unit: "pc", factor: 1, qty: 2, price: 60, line_total: 120 };
  const sale = (id: string, number: string, customerId: string | null, name: string) => ({
    ...base(id), number, kind: "sale", status: "open", customer_id: customerId, customer_name: name, items: [line],
    subtotal: 120, discount: 0, vat: 0, total: 120, sold_at: now - 60_000, notes: "", receipt_token: "", sold_by: "Amani", created_by: "",
  });
  await d.sales.bulkPut([sale("s-0071", "INV-AB0071", null, ""), sale("s-0072", "INV-AB0072", "c-baraka", "Baraka")]);
  // Baraka paid 20 of 120: an amount owed, which the sales table shows whole in every language.
  await d.payments.bulkPut(
    ([["s-0071", 120], ["s-0072", 20]] as const).map(([id, amount]) => ({ ...base(`pay-${id}`), direction: "in", amount, method: "cash", customer_id: id === "s-0072" ? "c-baraka" : null, supplier_id: null, sale_id: id, purchase_id: null, paid_at: now - 60_000, note: "" })),
  );
  // A count under way, so that its counting page with its search and scan row is reached too.
  await d.stocktakes.put({ ...base("st-shelf"), name: "Shelf count", scope: { kind: "all" }, status: "counting", started_at: now, result: null, approved_at: null, approved_by: "", note: "", created_by: "" });
  await setMeta("user_name", "Amani Otieno");
  await d.outbox.clear();
  // A second shop, so that the shop switcher and stock transfers show.
  localStorage.setItem(SHOPS_KEY, JSON.stringify(["tellimoro-shop-second"]));
  return b.id;
}

seed().then(
  (id) => (window.frameSeeded = id),
  (error) => (window.frameSeeded = `failed: ${error}`),
);
