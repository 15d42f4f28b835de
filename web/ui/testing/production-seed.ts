// A bakery that also sells shirts: flour and sugar in stock, bread made from them by a recipe
// (10 loaves from 2 kg flour and 0.5 kg sugar), and the sizes and colours and production tools
// switched on. Served beside the built interface.
import { setMeta } from "../../data/db";
import { updateBusiness } from "../../data/business";
import { saveProduct } from "../../lib/products/records";
import { saveRecipe } from "../../lib/production";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    productionSeeded?: string;
  }
}

const product = (name: string, unit: string, sell: number, cost: number) => ({
  name, barcode: "", base_unit: unit, sell_price: sell, cost_price: cost, low_stock_level: 0, track_stock: true,
  units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "",
});

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness("Mkate Bora");
  if (made) {
    await setMeta("role", "owner");
    await updateBusiness((b) => ({ modules: { ...b.modules, stock: true, barcode: true, variants: true, production: true } }));
    const flour = await saveProduct(product("Flour", "kg", 140, 100) as never, null, 50);
    const sugar = await saveProduct(product("Sugar", "kg", 180, 150) as never, null, 20);
    const bread = await saveProduct(product("Bread", "loaf", 60, 0) as never, null, 0);
    await saveRecipe(bread, { yield: 10, other_cost: 50, materials: [{ product_id: flour, name: "Flour", qty: 2 }, { product_id: sugar, name: "Sugar", qty: 0.5 }] });
  }
  return business.id;
}

seed().then(
  (id) => (window.productionSeeded = id),
  (error) => (window.productionSeeded = `failed: ${error}`),
);
