// A water shop that also books visits: deliveries, bookings and staff switched on, one refill
// product, the customer Achieng and the staff member Mary. Served beside the built interface.
import { updateBusiness } from "../../data/business";
import { currentDb, setMeta } from "../../data/db";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    roundsSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness("Maji Safi");
  if (made) {
    await setMeta("role", "owner");
    await updateBusiness((cur) => ({
      preset: "water",
      modules: { ...(cur.modules ?? {}), deliveries: true, bookings: true, staff: true },
      settings: { ...(cur.settings ?? {}), staff: [{ id: "s-mary", name: "Mary", commission: 10, user_id: null }] },
    }));
    const now = Date.now();
    const base = (id: string) => ({ id, business_id: business.id, created_at: now, updated_at: now, deleted_at: null });
    const d = currentDb();
    await d.products.put({
      ...base("p-refill"), name: "20 litre refill", barcode: "", base_unit: "pc", sell_price: 100, cost_price: 40, low_stock_level: 0,
      track_stock: false, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
    });
    await d.customers.put({ ...base("c-achieng"), name: "Achieng", phone: "0712345678", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
  }
  return business.id;
}

seed().then(
  (id) => (window.roundsSeeded = id),
  (error) => (window.roundsSeeded = `failed: ${error}`),
);
