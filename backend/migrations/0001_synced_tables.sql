-- The 22 synchronised tables: each record's own columns, as the devices write them (times in
-- epoch milliseconds, amounts as decimals, nested values as jsonb), plus the two columns the
-- backend owns: server_updated_at (the pull cursor) and owner_id (who first wrote the row).
-- A record is keyed by its business and its id: the same id in two businesses is two rows,
-- so a device that moves its records into another business pushes them there as new rows,
-- and no business can block or reach another's rows by knowing their ids.
-- Re-runnable: later changes add columns with ADD COLUMN IF NOT EXISTS.

CREATE TABLE IF NOT EXISTS public.businesses (
  id text PRIMARY KEY,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  name text,
  phone text,
  kra_pin text,
  address text,
  receipt_footer text,
  currency text,
  preset text,
  modules jsonb,
  customer_fields jsonb,
  vat_enabled boolean,
  vat_rate numeric,
  price_levels jsonb,
  settings jsonb,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid
);
CREATE INDEX IF NOT EXISTS businesses_pull ON public.businesses (server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.customers (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  name text,
  phone text,
  email text,
  notes text,
  custom jsonb,
  price_level text,
  credit_limit numeric,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS customers_pull ON public.customers (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.suppliers (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  name text,
  phone text,
  notes text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS suppliers_pull ON public.suppliers (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.products (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  name text,
  barcode text,
  base_unit text,
  sell_price numeric,
  cost_price numeric,
  low_stock_level numeric,
  track_stock boolean,
  units jsonb,
  level_prices jsonb,
  track_expiry boolean,
  tax_code text,
  track_serial boolean,
  warranty_months numeric,
  category text,
  variant jsonb,
  recipe jsonb,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS products_pull ON public.products (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.sales (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  kind text,
  number text,
  customer_id text,
  customer_name text,
  items jsonb,
  subtotal numeric,
  vat_rate numeric,
  vat_amount numeric,
  total numeric,
  due_date numeric,
  notes text,
  status text,
  converted_sale_id text,
  sold_at numeric,
  created_by text,
  receipt_token text,
  served_by text,
  discount numeric,
  discount_reason text,
  layaway_id text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS sales_pull ON public.sales (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.payments (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  direction text,
  customer_id text,
  supplier_id text,
  sale_id text,
  purchase_id text,
  amount numeric,
  method text,
  reference text,
  note text,
  paid_at numeric,
  created_by text,
  layaway_id text,
  gift_card_id text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS payments_pull ON public.payments (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.stock_movements (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  product_id text,
  qty numeric,
  reason text,
  ref_id text,
  note text,
  moved_at numeric,
  created_by text,
  expires_at numeric,
  batch text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS stock_movements_pull ON public.stock_movements (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.purchases (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  supplier_id text,
  supplier_name text,
  reference text,
  items jsonb,
  total numeric,
  notes text,
  status text,
  purchased_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS purchases_pull ON public.purchases (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.expenses (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  category text,
  amount numeric,
  method text,
  note text,
  spent_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS expenses_pull ON public.expenses (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.cash_ups (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  day numeric,
  person text,
  opening_float numeric,
  counted_cash numeric,
  counted_mpesa numeric,
  note text,
  closed_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS cash_ups_pull ON public.cash_ups (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.returns (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  sale_id text,
  customer_id text,
  sale_number text,
  items jsonb,
  total numeric,
  refund numeric,
  refund_method text,
  note text,
  returned_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS returns_pull ON public.returns (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.reminder_log (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  customer_id text,
  step text,
  channel text,
  sent_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS reminder_log_pull ON public.reminder_log (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.deliveries (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  status text,
  delivered_at numeric,
  sale_id text,
  sale_number text,
  customer_id text,
  customer_name text,
  phone text,
  place text,
  rider text,
  due_at numeric,
  summary text,
  containers_out numeric,
  containers_in numeric,
  note text,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS deliveries_pull ON public.deliveries (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.appointments (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  status text,
  sale_id text,
  customer_id text,
  customer_name text,
  phone text,
  product_id text,
  service text,
  staff text,
  starts_at numeric,
  minutes numeric,
  note text,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS appointments_pull ON public.appointments (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.production_runs (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  product_id text,
  product_name text,
  qty numeric,
  materials jsonb,
  other_cost numeric,
  unit_cost numeric,
  note text,
  status text,
  made_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS production_runs_pull ON public.production_runs (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.layaways (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  number text,
  customer_id text,
  customer_name text,
  phone text,
  items jsonb,
  total numeric,
  due_at numeric,
  status text,
  sale_id text,
  cancel_fee numeric,
  note text,
  made_at numeric,
  closed_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS layaways_pull ON public.layaways (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.gift_cards (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  code text,
  value numeric,
  sale_id text,
  customer_id text,
  customer_name text,
  phone text,
  expires_at numeric,
  status text,
  note text,
  issued_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS gift_cards_pull ON public.gift_cards (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.stocktakes (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  name text,
  scope jsonb,
  status text,
  started_at numeric,
  result jsonb,
  approved_at numeric,
  approved_by text,
  note text,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS stocktakes_pull ON public.stocktakes (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.stocktake_counts (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  stocktake_id text,
  product_id text,
  qty numeric,
  counted_at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS stocktake_counts_pull ON public.stocktake_counts (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.activity_log (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  action text,
  target_type text,
  target_id text,
  summary text,
  details jsonb,
  at numeric,
  created_by text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS activity_log_pull ON public.activity_log (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.mpesa_inbox (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  receipt text,
  amount numeric,
  name text,
  phone text,
  paid_at numeric,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS mpesa_inbox_pull ON public.mpesa_inbox (business_id, server_updated_at, id);

CREATE TABLE IF NOT EXISTS public.etims_invoices (
  id text NOT NULL,
  business_id text NOT NULL,
  created_at numeric,
  updated_at numeric NOT NULL,
  deleted_at numeric,
  sale_id text,
  status text,
  cu_invoice_no text,
  verify_url text,
  error text,
  server_updated_at text NOT NULL DEFAULT '',
  owner_id uuid,
  PRIMARY KEY (business_id, id)
);
CREATE INDEX IF NOT EXISTS etims_invoices_pull ON public.etims_invoices (business_id, server_updated_at, id);

CREATE INDEX IF NOT EXISTS sales_receipt_token ON public.sales (receipt_token) WHERE receipt_token <> '';
