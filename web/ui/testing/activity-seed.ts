// A shop whose owner sold a soda with a discount, cancelled that sale and then raised the soda's price, each
// through the real actions, so that the activity log holds what they wrote. ?role=helper makes
// the device a helper's. Served beside the built interface.
import { setMeta } from "../../data/db";
import { saveProduct } from "../../lib/products/records";
import { makeSale, voidSale } from "../../lib/selling";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    activitySeeded?: string;
  }
}

const pause = () => new Promise((r) => setTimeout(r, 20));

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness();
  const role = new URLSearchParams(location.search).get("role") === "helper" ? "helper" : "owner";
  if (made) await record();
  await setMeta("role", role);
  return business.id;
}

async function record(): Promise<void> {
  await setMeta("user_name", "Amani");
  const soda = {
    name: "Soda", barcode: "", base_unit: "pc", sell_price: 60, cost_price: 30, low_stock_level: 0, track_stock: true,
    units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "Drinks",
  };
  const id = await saveProduct(soda as never, null, 10);
  const line = { product_id: id, name: "Soda", unit: "pc", factor: 1, qty: 2, price: 60, line_total: 120 };
  const sale = await makeSale({
    kind: "sale", customer_id: null, customer_name: "", items: [line], paid: 110, method: "cash", discount: 10, discount_reason: "regular",
    activity: (s) => [{ action: "discount", target_type: "sale", target_id: s.id, summary: `Discount of KES 10 on ${s.number}`, details: { amount: 10, reason: "regular" } }],
  });
  await pause();
  await voidSale(sale.id);
  await pause();
  await saveProduct({ ...soda, sell_price: 70 } as never, id);
}

seed().then(
  (id) => (window.activitySeeded = id),
  (error) => (window.activitySeeded = `failed: ${error}`),
);
