// A shop with three milk batches on hand: one expired last night, one expiring tonight and one
// two months out, entered as opening stock as a new product's form enters it. Served beside the
// built interface.
import { setMeta } from "../../data/db";
import { saveProduct } from "../../lib/products/records";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    expirySeeded?: string;
  }
}

const endOfDay = (offset: number) => {
  const d = new Date();
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + offset, 23, 59, 59).getTime();
};

const product = (name: string) => ({
  name, barcode: "", base_unit: "pc", sell_price: 80, cost_price: 50, low_stock_level: 0, track_stock: true,
  units: [], level_prices: {}, track_expiry: true, tax_code: "", category: "",
});

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness();
  if (made) {
    await setMeta("role", "owner");
    await saveProduct(product("Milk") as never, null, 4, endOfDay(-1));
    await saveProduct(product("Yoghurt") as never, null, 6, endOfDay(0));
    await saveProduct(product("Cheese") as never, null, 2, endOfDay(60));
  }
  return business.id;
}

seed().then(
  (id) => (window.expirySeeded = id),
  (error) => (window.expirySeeded = `failed: ${error}`),
);
