// The shop of the eTIMS browser test, against the local backend the page was built for: an owner
// signed up with ?email=, no KRA PIN yet, and Soda (barcode 6001001) in stock, all pushed.
import { seedBusiness } from "./seed-business";
import { signUp } from "../../data/account";
import { currentDb } from "../../data/db";
import { runSync } from "../../data/scheduler";

declare global {
  interface Window {
    etimsSeeded?: { business_id: string } | string;
  }
}

async function seed(): Promise<{ business_id: string }> {
  const { business } = await seedBusiness("Duka la Kodi");
  if ((await signUp(new URLSearchParams(location.search).get("email") ?? "", "pass-word-123")) !== "signed-in") throw new Error("sign-up failed");
  const now = Date.now();
  const base = (id: string) => ({ id, business_id: business.id, created_at: now, updated_at: now, deleted_at: null });
  await currentDb().products.put({
    ...base("p-soda"), name: "Soda", barcode: "6001001", base_unit: "pc", sell_price: 60, cost_price: 30, low_stock_level: 0,
    track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
  });
  await currentDb().stock_movements.put({ ...base("m-soda"), product_id: "p-soda", qty: 20, reason: "opening", ref_id: "", note: "", moved_at: now, expires_at: null, batch: "", created_by: "" });
  await runSync();
  return { business_id: business.id };
}

seed().then(
  (s) => (window.etimsSeeded = s),
  (e) => (window.etimsSeeded = String(e instanceof Error ? e.message : e)),
);
