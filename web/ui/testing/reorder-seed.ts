// A shop whose milk is low: bought as 1 carton of 12 from Jumla Ltd, 10 lost, low level 5. The
// suggestion is max(2 × 5 − 2, 1, 12) = 12, one carton. Served beside the built interface.
import { setMeta } from "../../data/db";
import { saveProduct } from "../../lib/products/records";
import { savePurchase, saveSupplier } from "../../lib/purchasing";
import { adjustStock } from "../../lib/stock";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    reorderSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness();
  if (made) {
    await setMeta("role", "owner");
    const milk = await saveProduct({
      name: "Milk", barcode: "", base_unit: "pc", sell_price: 70, cost_price: 50, low_stock_level: 5, track_stock: true,
      units: [{ name: "carton", factor: 12, price: 800, barcode: "" }], level_prices: {}, track_expiry: false, tax_code: "", category: "",
    } as never);
    const supplier = await saveSupplier({ name: "Jumla Ltd", phone: "0722000111" });
    await savePurchase({
      supplier_id: supplier, supplier_name: "Jumla Ltd", reference: "", notes: "", paid: 0, method: "cash",
      items: [{ product_id: milk, name: "Milk", unit: "carton", factor: 12, qty: 1, cost: 600, line_total: 600 }],
    });
    await adjustStock(milk, 10, "", "loss");
  }
  return business.id;
}

seed().then(
  (id) => (window.reorderSeeded = id),
  (error) => (window.reorderSeeded = `failed: ${error}`),
);
