// A shop with sugar, soap and rice by the kilo in stock, on a device that holds no second shop yet. Served
// beside the built interface.
import { setMeta } from "../../data/db";
import { saveProduct } from "../../lib/products/records";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    transferSeeded?: string;
  }
}

const product = (name: string, barcode: string, base_unit = "pc") => ({
  name, barcode, base_unit, sell_price: 150, cost_price: 120, low_stock_level: 0, track_stock: true,
  units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
});

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness("Duka Kuu");
  if (made) {
    await setMeta("role", "owner");
    await saveProduct(product("Sugar 1kg", "6161000000011") as never, null, 20);
    await saveProduct(product("Soap", "") as never, null, 10);
    await saveProduct(product("Rice", "", "kg") as never, null, 8);
  }
  return business.id;
}

seed().then(
  (id) => (window.transferSeeded = id),
  (error) => (window.transferSeeded = `failed: ${error}`),
);
