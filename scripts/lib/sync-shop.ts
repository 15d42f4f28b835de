// A large shop on the local backend, as a device meets it at its first sync: an account, its
// business, and 20,000 products, 50,000 sales, 60,000 payments and 100,000 stock movements
// (times SCALE). Shared by the first-sync benchmarks in Chromium and in the desktop window.
import { randomUUID } from "node:crypto";
import type { Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";

export interface SyncShop {
  email: string;
  password: string;
  businessId: string;
  sizes: Record<"products" | "sales" | "payments" | "stock_movements", number>;
  /** Rows a first sync stores: the tables above and the business. */
  total: number;
  seedMs: number;
}

export async function seedSyncShop(backend: Backend, scale: number): Promise<SyncShop> {
  const sizes = {
    products: Math.round(20_000 * scale),
    sales: Math.round(50_000 * scale),
    payments: Math.round(60_000 * scale),
    stock_movements: Math.round(100_000 * scale),
  };
  const email = `bench-${randomUUID().slice(0, 8)}@example.co.ke`;
  const password = "pass-word-123";
  const client = testClient(backend.url, backend.anonKey);
  const signUp = await client.auth.signUp({ email, password });
  if (signUp.error) throw signUp.error;
  const businessId = randomUUID();
  const now = Date.now();
  const made = await client.from("businesses").upsert([{ id: businessId, name: "Duka Kubwa", currency: "KES", created_at: now, updated_at: now, deleted_at: null, settings: {} }]);
  if (made.error) throw made.error;

  const t0 = performance.now();
  // The backend stamps rows one by one under the business's clock; for a quarter of a million
  // rows that takes minutes, so the seed writes strictly increasing stamps itself and then
  // sets the clock past them, as if the rows had been pushed a day ago.
  const tables = Object.keys(sizes) as (keyof typeof sizes)[];
  for (const t of tables) await backend.sql(`ALTER TABLE public.${t} DISABLE TRIGGER sync_row`);
  const stamp = (offset: number) =>
    `to_char((now() AT TIME ZONE 'UTC') - interval '1 day' + ((${offset} + g) * interval '1 microsecond'), 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"')`;
  // Records shaped like the shop's own: a product list, sales of three lines each with their
  // payments and stock movements.
  await backend.sql(
    `INSERT INTO products (id, business_id, created_at, updated_at, deleted_at, name, barcode, base_unit, sell_price, cost_price,
       low_stock_level, track_stock, units, level_prices, track_expiry, category, server_updated_at)
     SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, 'Product ' || g, lpad(g::text, 13, '6'), 'piece', 50 + g % 500, 30 + g % 300,
       5, true, '[{"name":"box","factor":12}]', '{}', false, 'General', ${stamp(0)}
     FROM generate_series(1, $3::int) g`,
    [businessId, now, sizes.products],
  );
  await backend.sql(
    `INSERT INTO sales (id, business_id, created_at, updated_at, deleted_at, kind, number, customer_id, customer_name, items, subtotal,
       vat_rate, vat_amount, total, status, sold_at, created_by, receipt_token, server_updated_at)
     SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, 'sale', 'INV-AB' || lpad(g::text, 6, '0'), NULL, '',
       jsonb_build_array(
         jsonb_build_object('product_id', 'p1', 'name', 'Unga 2kg', 'unit', 'piece', 'factor', 1, 'qty', 2, 'price', 210, 'line_total', 420),
         jsonb_build_object('product_id', 'p2', 'name', 'Sukari 1kg', 'unit', 'piece', 'factor', 1, 'qty', 1, 'price', 160, 'line_total', 160),
         jsonb_build_object('product_id', 'p3', 'name', 'Mafuta 1L', 'unit', 'piece', 'factor', 1, 'qty', 1, 'price', 350, 'line_total', 350)),
       930, 16, 128.28, 930, 'open', $2::bigint - g * 1000, 'Amina', 'abcdefghijkmnopqrstu', ${stamp(1_000_000)}
     FROM generate_series(1, $3::int) g`,
    [businessId, now, sizes.sales],
  );
  await backend.sql(
    `INSERT INTO payments (id, business_id, created_at, updated_at, deleted_at, direction, customer_id, supplier_id, sale_id, purchase_id,
       amount, method, reference, note, paid_at, created_by, server_updated_at)
     SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, 'in', NULL, NULL, gen_random_uuid()::text, NULL, 930, 'cash', '', '', $2::bigint - g * 1000, 'Amina', ${stamp(2_000_000)}
     FROM generate_series(1, $3::int) g`,
    [businessId, now, sizes.payments],
  );
  await backend.sql(
    `INSERT INTO stock_movements (id, business_id, created_at, updated_at, deleted_at, product_id, qty, reason, ref_id, note, moved_at,
       created_by, expires_at, batch, server_updated_at)
     SELECT gen_random_uuid()::text, $1, $2::bigint, $2::bigint, NULL, gen_random_uuid()::text, -2, 'sale', gen_random_uuid()::text, '', $2::bigint - g * 1000,
       'Amina', NULL, '', ${stamp(3_000_000)}
     FROM generate_series(1, $3::int) g`,
    [businessId, now, sizes.stock_movements],
  );
  for (const t of tables) await backend.sql(`ALTER TABLE public.${t} ENABLE TRIGGER sync_row`);
  await backend.sql(
    `INSERT INTO app_private.sync_clocks (business_id, last) VALUES ($1, now()) ON CONFLICT (business_id) DO UPDATE SET last = greatest(app_private.sync_clocks.last, now())`,
    [businessId],
  );
  await backend.sql("VACUUM ANALYZE");
  const total = Object.values(sizes).reduce((a, b) => a + b, 0) + 1;
  return { email, password, businessId, sizes, total, seedMs: performance.now() - t0 };
}
