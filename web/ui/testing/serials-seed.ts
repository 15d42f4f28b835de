// An electronics shop with serial numbers on: two phones sold with their IMEI numbers, the older
// sale cancelled since, so the lookup shows one under warranty and one cancelled; and a third
// number sold on two tills, marked so by the backend. Served beside the built interface.
import { currentDb, setMeta } from "../../data/db";
import { updateBusiness } from "../../data/business";
import { saveProduct } from "../../lib/products/records";
import { makeSale, voidSale } from "../../lib/selling";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    serialsSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const { business, made } = await seedBusiness("Amani Phones");
  if (made) {
    await setMeta("role", "owner");
    await updateBusiness((cur) => ({ modules: { ...(cur.modules ?? {}), serials: true } }));
    const id = await saveProduct(
      { name: "Tecno Spark", barcode: "", base_unit: "pc", sell_price: 12000, cost_price: 9000, low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "", track_serial: true, warranty_months: 12 } as never,
      null,
      5,
    );
    const line = (serial: string) => ({ product_id: id, name: "Tecno Spark", unit: "pc", factor: 1, qty: 1, price: 12000, line_total: 12000, serials: [serial] });
    const first = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line("356900013334444")], paid: 12000, method: "cash" });
    await voidSale(first.id);
    await makeSale({ kind: "sale", customer_id: null, customer_name: "Baraka", items: [line("356900011112222")], paid: 12000, method: "cash" });
    // One number sold on this till and on another that had not synced, as the backend marked
    // both once they met there.
    const twice = "861234050001111";
    for (const customer of ["Achieng", "Otieno"]) {
      const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: customer, items: [line(twice)], paid: 12000, method: "cash" });
      await currentDb().sales.update(sale.id, { serials_twice: [twice] });
    }
  }
  return business.id;
}

seed().then(
  (id) => (window.serialsSeeded = id),
  (error) => (window.serialsSeeded = `failed: ${error}`),
);
