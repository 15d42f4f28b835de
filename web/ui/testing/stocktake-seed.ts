// A shop with a count under way, rice weighed by the kilo among its goods: Baraka's phone counted 4 bread (the books had 5) and then a
// bread and two sodas were sold, all through the real actions. The owner Amani counts the rest
// in the browser. Served beside the built interface.
import { setMeta } from "../../data/db";
import { saveProduct } from "../../lib/products/records";
import { makeSale } from "../../lib/selling";
import { createStocktake, recordCount } from "../../lib/stocktake";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    stocktakeSeeded?: string;
  }
}

const pause = () => new Promise((r) => setTimeout(r, 20));

const product = (name: string, cost: number, base_unit = "pc") => ({
  name, barcode: "", base_unit, sell_price: cost * 2, cost_price: cost, low_stock_level: 0, track_stock: true,
  units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "Shelf",
});

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness();
  if (made) {
    await setMeta("role", "owner");
    const soda = await saveProduct(product("Soda", 30) as never, null, 12);
    const bread = await saveProduct(product("Bread", 50) as never, null, 5);
    await saveProduct(product("Rice", 120, "kg") as never, null, 4);
    const id = await createStocktake("Shelf count", { kind: "all" });
    await setMeta("user_name", "Baraka");
    await pause();
    await recordCount(id, bread, 4);
    await pause();
    await setMeta("user_name", "Amani");
    const line = (product_id: string, name: string, qty: number, price: number) => ({ product_id, name, unit: "pc", factor: 1, qty, price, line_total: qty * price });
    await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line(bread, "Bread", 1, 100), line(soda, "Soda", 2, 60)], paid: 220, method: "cash" } as never);
    await pause();
  }
  return business.id;
}

seed().then(
  (id) => (window.stocktakeSeeded = id),
  (error) => (window.stocktakeSeeded = `failed: ${error}`),
);
