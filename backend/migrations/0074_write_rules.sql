-- What a member may write, as one table: for every synchronised table, who may add a row, change
-- one and delete (or bring back) one, which columns a helper may change, whose name a new row
-- carries, and the check of what a helper's row must match (its sale, its card, its layaway, the
-- shop). `write-rules.md` beside the migrations renders it; the backend suite walks it as every
-- kind of hostile caller. Re-runnable; it takes over the helpers' rights of 0007, the owner's work
-- of 0033 and the removals of 0058, whose triggers it drops.
--
-- Who, in `insert_by`, `change_by` and `delete_by`:
--   anyone        any signed-in caller (a business of their own)
--   member        the owner and every helper
--   right:<name>  the owner, and a helper with that right
--   own           the owner, and the helper who first wrote the row
--   owner         the owner only
--   first_copy    nobody: the first copy stays (the sync rule keeps it)
--   backend       the backend's server functions only (members may not write the table at all)
-- `helper_columns`: what a helper's change may touch besides the columns the backend keeps
-- (null: any column the rule's check allows). `writer`: the column holding who wrote the row; a
-- helper's new row carries the name the helper joined the shop with, and a change keeps the
-- first writer's. `check_fn`: the table's check of a helper's row, `other_rules`: the triggers
-- of earlier migrations that judge it too.
--
-- The owner and the backend's own functions are judged by none of it but the owner's rule on
-- the business row and the guards every caller meets; members of other shops and anonymous
-- sessions are kept out of a shop's rows by row-level security before any of it.
--
-- Records of one act may reach the backend in one transaction in any order, or one table at a
-- time in the devices' push order (web/data/sync/push.ts): customers and products first, a
-- sale's payments before the sale (the credit rule reads them), the sales, returns, layaways
-- and production runs before the stock movements that follow them, a card's sale before the
-- card. The checks that look at other records therefore run when the transaction commits (a
-- deferred constraint trigger), when every record the transaction brought is there. A caller
-- that lands several acts in one transaction and wants each judged on its own sets
-- `SET CONSTRAINTS ALL IMMEDIATE` at the end of each act's savepoint. One table at a time, a
-- card sold and spent on a till before it synced reaches the backend spent before it is sold:
-- the spending is refused that once and lands with the next push, the card being there then.

CREATE TABLE IF NOT EXISTS app_private.write_rules (
  table_name text PRIMARY KEY,
  insert_by text NOT NULL,
  change_by text NOT NULL,
  delete_by text NOT NULL,
  helper_columns text[],
  writer text,
  check_fn text,
  other_rules text NOT NULL DEFAULT '',
  must_match text NOT NULL DEFAULT ''
);

INSERT INTO app_private.write_rules AS r (table_name, insert_by, change_by, delete_by, helper_columns, writer, check_fn, other_rules, must_match) VALUES
  ('businesses', 'anyone', 'owner', 'owner', '{}', NULL, NULL, 'owner_changes_business (0006), record_key_fixed (0006)',
   'A new business is the caller''s own; every change of it (settings and the helpers'' rights among them) is the owner''s.'),
  ('customers', 'member', 'member', 'owner', '{name,phone,email,notes,custom}', NULL, 'rule_customers', '',
   'A helper''s new customer has no price level and no credit limit: both are the owner''s to give.'),
  ('suppliers', 'owner', 'owner', 'owner', '{}', NULL, NULL, '', 'Suppliers are the owner''s.'),
  ('products', 'right:products', 'right:products', 'owner', NULL, NULL, NULL, 'keep_replaced_prices (0008)',
   'Adding and editing products needs the products right; removing one is the owner''s.'),
  ('sales', 'member', 'member', 'owner', '{status,converted_sale_id,customer_id,customer_name,items,subtotal,vat_rate,vat_amount,total,notes,discount,discount_reason}', 'created_by', 'rule_sales',
   'sale_rights (0032: credit, prices, owner-only voids), receipt_token (0055), sale_returned_over (0049), sale_serials_twice (0064)',
   'A helper writes sales and quotes (opening balances are the owner''s), for a customer of the shop; a sale made from a layaway is its completion: the layaway''s own lines and customer, paid in full, the only sale standing for it. Of a stored sale, a helper changes only an open quote: its lines and customer (by the prices right), or selling it.'),
  ('payments', 'member', 'member', 'owner', '{sale_id}', 'created_by', 'rule_payments',
   'payment_rules (0032: credit, owner-only changes), refund_rules (0058: money out), card_money_back (0050), payment_marks_card (0042)',
   'A customer of the shop; a gift-card payment names a live card of the shop that is not void (a card spent past its value on two tills is kept and marked); a layaway''s payment belongs to no sale but the one it became; suppliers are paid by the owner. A stored payment changes only as a layaway''s deposit joining the sale that layaway became, once it is paid in full.'),
  ('stock_movements', 'member', 'owner', 'owner', '{}', 'created_by', 'rule_stock_movements', 'stocktake_correction (0040)',
   'Out with a live sale of the helper''s own, in with a live return of the helper''s own, out with a layaway the helper made and back with a cancelled one: each a product on the record''s lines, no more than its lines; opening stock only with a product the helper added, with the products right, once. Counts, losses, purchases, production, transfers, stocktakes and cancellings are the owner''s.'),
  ('purchases', 'owner', 'owner', 'owner', '{}', 'created_by', NULL, '', 'Purchases are the owner''s.'),
  ('expenses', 'right:expenses', 'owner', 'owner', '{}', 'created_by', NULL, 'saved_expense (0058: an amount above 0)',
   'Recording an expense needs the expenses right; once saved it is the owner''s to change or delete.'),
  ('cash_ups', 'member', 'own', 'own', NULL, 'created_by', 'rule_cash_ups', 'person_counts (0058: one a day each)',
   'A helper counts only their own cash: the person is the name the helper joined with.'),
  ('returns', 'member', 'owner', 'owner', '{}', 'created_by', NULL, 'return_rules (0058), card_money_back (0050), return_marks_sale (0049)',
   'A return of a sale of the shop gives back only what the sale sold and was paid for; once stored it is the owner''s.'),
  ('reminder_log', 'member', 'owner', 'owner', '{}', 'created_by', 'rule_customer_refs', '', 'A customer of the shop.'),
  ('deliveries', 'member', 'member', 'owner', NULL, 'created_by', 'rule_customer_refs', '',
   'A sale and customer of the shop; removing or bringing back a delivery is the owner''s.'),
  ('appointments', 'member', 'member', 'owner', NULL, 'created_by', 'rule_customer_refs', '',
   'A sale, customer and service of the shop; removing or bringing back a booking is the owner''s.'),
  ('production_runs', 'owner', 'owner', 'owner', '{}', 'created_by', NULL, '', 'Production is the owner''s.'),
  ('layaways', 'member', 'member', 'owner', '{status,sale_id,closed_at,cancel_fee,note}', 'created_by', 'rule_layaways',
   'layaway_prices (0032), layaway_refund_rules (0058: credit right and the shop''s fee), layaway_outcome (0041)',
   'A customer of the shop; completed only with its own sale standing and paid in full, cancelled only while no sale of it stands; never opened again or deleted by a helper.'),
  ('gift_cards', 'member', 'member', 'owner', '{expires_at}', 'created_by', 'rule_gift_cards', 'gift_card_overspent (0042, 0048), card_renewal_refusal (0086)',
   'A card a helper writes is sold by its own one-line card sale of the card''s value, written by the same helper, one card to that sale; giving a card away and voiding one are the owner''s. Of a stored card a helper changes only the end of one that had expired when the helper''s own return put value back on it, to no later than a new card would get.'),
  ('stocktakes', 'owner', 'owner', 'owner', '{}', 'created_by', NULL, 'stocktake_outcome (0040)', 'Starting, cancelling and approving a count are the owner''s.'),
  ('stocktake_counts', 'member', 'owner', 'owner', '{}', 'created_by', 'rule_stocktake_counts', '', 'A count of a product of the shop in a stocktake of the shop.'),
  ('activity_log', 'member', 'first_copy', 'first_copy', '{}', 'created_by', NULL, '', 'The first copy of an entry stays.'),
  ('mpesa_inbox', 'backend', 'backend', 'backend', '{}', NULL, NULL, '0018', 'Written by the backend''s server functions only.'),
  ('etims_invoices', 'backend', 'backend', 'backend', '{}', NULL, NULL, '0018', 'Written by the backend''s server functions only.')
ON CONFLICT (table_name) DO UPDATE SET
  insert_by = EXCLUDED.insert_by, change_by = EXCLUDED.change_by, delete_by = EXCLUDED.delete_by,
  helper_columns = EXCLUDED.helper_columns, writer = EXCLUDED.writer, check_fn = EXCLUDED.check_fn,
  other_rules = EXCLUDED.other_rules, must_match = EXCLUDED.must_match;

-- What the backend keeps of a row on its own (stamps, marks, the receipt link of 0055) and the
-- writer's name, which a helper's write never changes: no change of a helper is judged by them,
-- and the backend's own marking of a row, which may run in a helper's transaction, is no change.
CREATE OR REPLACE FUNCTION app_private.kept_columns() RETURNS text[]
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT ARRAY['updated_at', 'server_updated_at', 'owner_id', 'overspent', 'returned_over', 'serials_twice',
               'receipt_token', 'created_by']
$$;

-- What a helper wrote of a row, as the rules compare it: without what the backend keeps, and an
-- empty text the same as none (a device fills an absent text in as empty when it writes the row
-- again).
CREATE OR REPLACE FUNCTION app_private.written_form(p_row jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(jsonb_object_agg(e.key, CASE WHEN e.value = '""'::jsonb THEN 'null'::jsonb ELSE e.value END), '{}'::jsonb)
  FROM jsonb_each(p_row - app_private.kept_columns()) e
$$;

-- ---------------------------------------------------------------------------------------------
-- Names.

-- The form two names are compared in: no blanks around, any case, as long as the backend keeps
-- a member's name.
CREATE OR REPLACE FUNCTION app_private.name_form(p_name text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT lower(left(btrim(coalesce(p_name, '')), 60))
$$;

-- The name the calling member joined the shop with, which the device writes as its user's name;
-- null when the member has none.
CREATE OR REPLACE FUNCTION app_private.writer_name(p_business text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT nullif(left(btrim(m.display_name), 60), '') FROM public.members m
  WHERE m.business_id = p_business AND m.user_id = auth.uid()
$$;

-- A helper's new row carries the helper's own name; a change keeps the name of whoever wrote the
-- row first. A name the helper's device wrote in another spelling of its own name stays as it is.
-- Fires first of the row's triggers, so that every rule that compares a row with its stored copy
-- sees the name that will be stored.
CREATE OR REPLACE FUNCTION app_private.author_name_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_name text;
BEGIN
  IF NOT app_private.is_helper_here(NEW.business_id) THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    NEW.created_by := OLD.created_by;
    RETURN NEW;
  END IF;
  v_name := app_private.writer_name(NEW.business_id);
  IF v_name IS NOT NULL AND app_private.name_form(NEW.created_by) IS DISTINCT FROM app_private.name_form(v_name) THEN
    NEW.created_by := v_name;
  END IF;
  RETURN NEW;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- The checks of what a helper's row must match. Each answers null, or the refusal as
-- '<code>: <why>'. `p_op` is insert, change, delete or restore; the rows are as stored.

CREATE OR REPLACE FUNCTION app_private.customer_here(p_business text, p_customer text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_customer IS NULL OR EXISTS (SELECT 1 FROM public.customers c WHERE c.business_id = p_business AND c.id = p_customer)
$$;

CREATE OR REPLACE FUNCTION app_private.rule_customers(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_op = 'insert'
                   AND (coalesce(p_new ->> 'price_level', '') <> '' OR coalesce(p_new -> 'credit_limit', 'null'::jsonb) <> 'null'::jsonb)
              THEN 'owner_only: Only the owner gives a customer a price level or a credit limit.' END
$$;

-- Customers, sales and services a row names are records of the shop (a customer the owner has
-- deleted meanwhile still counts: the helper's phone may have sold to it offline).
CREATE OR REPLACE FUNCTION app_private.rule_customer_refs(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_business text := p_new ->> 'business_id';
BEGIN
  IF p_op NOT IN ('insert', 'change') THEN
    RETURN NULL;
  END IF;
  IF NOT app_private.customer_here(v_business, p_new ->> 'customer_id') THEN
    RETURN 'not_allowed: The customer is not one of the shop''s.';
  END IF;
  IF p_new ->> 'sale_id' IS NOT NULL
     AND p_new ->> 'sale_id' IS DISTINCT FROM p_old ->> 'sale_id'
     AND NOT EXISTS (SELECT 1 FROM public.sales s WHERE s.business_id = v_business AND s.id = p_new ->> 'sale_id') THEN
    RETURN 'not_allowed: The sale is not one of the shop''s.';
  END IF;
  IF p_new ->> 'product_id' IS NOT NULL
     AND p_new ->> 'product_id' IS DISTINCT FROM p_old ->> 'product_id'
     AND NOT EXISTS (SELECT 1 FROM public.products p WHERE p.business_id = v_business AND p.id = p_new ->> 'product_id') THEN
    RETURN 'not_allowed: The product is not one of the shop''s.';
  END IF;
  RETURN NULL;
END
$$;

-- A sale standing for a layaway (live, open, made from it), other than `p_except`.
CREATE OR REPLACE FUNCTION app_private.layaway_sale_other(p_business text, p_layaway text, p_except text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT EXISTS (
    SELECT 1 FROM public.sales s
    WHERE s.business_id = p_business AND s.layaway_id = p_layaway AND s.id IS DISTINCT FROM p_except
      AND s.kind = 'sale' AND s.status = 'open' AND s.deleted_at IS NULL)
$$;

CREATE INDEX IF NOT EXISTS sales_layaway ON public.sales (business_id, layaway_id) WHERE layaway_id IS NOT NULL;

CREATE OR REPLACE FUNCTION app_private.rule_sales(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_sale public.sales := jsonb_populate_record(NULL::public.sales, p_new);
  v_old public.sales := jsonb_populate_record(NULL::public.sales, p_old);
  v_layaway public.layaways;
BEGIN
  IF p_op = 'insert' THEN
    IF v_sale.kind IS DISTINCT FROM 'sale' AND v_sale.kind IS DISTINCT FROM 'quote' THEN
      RETURN 'owner_only: A helper writes sales and quotes; opening balances are the owner''s.';
    END IF;
    IF NOT app_private.customer_here(v_sale.business_id, v_sale.customer_id) THEN
      RETURN 'not_allowed: The customer is not one of the shop''s.';
    END IF;
    IF v_sale.layaway_id IS NOT NULL THEN
      -- A layaway made and paid off in one go reaches the backend after its sale, one table at
      -- a time: then there is nothing yet to compare, and a layaway that comes later open is
      -- refused beside this sale.
      SELECT * INTO v_layaway FROM public.layaways l WHERE l.business_id = v_sale.business_id AND l.id = v_sale.layaway_id;
      IF v_layaway.id IS NOT NULL AND (
           v_layaway.deleted_at IS NOT NULL OR v_layaway.status = 'cancelled'
           OR (v_layaway.status = 'completed' AND v_layaway.sale_id IS DISTINCT FROM v_sale.id)
           OR v_sale.kind IS DISTINCT FROM 'sale'
           OR v_sale.items IS DISTINCT FROM v_layaway.items OR v_sale.customer_id IS DISTINCT FROM v_layaway.customer_id
           OR app_private.layaway_sale_other(v_sale.business_id, v_layaway.id, v_sale.id)
           OR (v_layaway.status = 'open'
               AND app_private.layaway_paid(v_sale.business_id, v_layaway.id, NULL) < coalesce(v_layaway.total, 0) - 0.005)) THEN
        RETURN 'not_allowed: A sale made from a layaway is its completion: its own lines and customer, once it is paid in full.';
      END IF;
    END IF;
    RETURN NULL;
  END IF;
  IF p_op = 'change' THEN
    IF v_old.kind IS DISTINCT FROM 'quote' OR v_old.status IS DISTINCT FROM 'open'
       OR NOT (v_sale.status = 'open' AND v_sale.converted_sale_id IS NULL
               OR v_sale.status = 'converted' AND EXISTS (
                 SELECT 1 FROM public.sales c WHERE c.business_id = v_sale.business_id AND c.id = v_sale.converted_sale_id AND c.kind = 'sale')) THEN
      RETURN 'owner_only: Of a stored sale, a helper changes only an open quote, or sells it.';
    END IF;
    IF v_sale.customer_id IS DISTINCT FROM v_old.customer_id AND NOT app_private.customer_here(v_sale.business_id, v_sale.customer_id) THEN
      RETURN 'not_allowed: The customer is not one of the shop''s.';
    END IF;
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION app_private.rule_payments(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_pay public.payments := jsonb_populate_record(NULL::public.payments, p_new);
  v_old public.payments := jsonb_populate_record(NULL::public.payments, p_old);
  v_layaway public.layaways;
BEGIN
  IF p_op = 'insert' THEN
    IF v_pay.supplier_id IS NOT NULL OR v_pay.purchase_id IS NOT NULL THEN
      RETURN 'owner_only: Only the owner pays suppliers and purchases.';
    END IF;
    IF NOT app_private.customer_here(v_pay.business_id, v_pay.customer_id) THEN
      RETURN 'not_allowed: The customer is not one of the shop''s.';
    END IF;
    IF (v_pay.method = 'gift_card') IS DISTINCT FROM (v_pay.gift_card_id IS NOT NULL) THEN
      RETURN 'not_allowed: A gift-card payment names its card, and only it does.';
    END IF;
    IF v_pay.gift_card_id IS NOT NULL AND NOT EXISTS (
         SELECT 1 FROM public.gift_cards g
         WHERE g.business_id = v_pay.business_id AND g.id = v_pay.gift_card_id
           AND g.deleted_at IS NULL AND g.status IS DISTINCT FROM 'void') THEN
      RETURN 'not_allowed: A gift-card payment names a live card of the shop.';
    END IF;
    -- Money a till took towards a layaway another till had closed meanwhile came in all the
    -- same: it is kept, and the cash-up expects it. It belongs to no sale but the layaway's own.
    IF v_pay.layaway_id IS NOT NULL AND v_pay.sale_id IS NOT NULL AND EXISTS (
         SELECT 1 FROM public.sales s
         WHERE s.business_id = v_pay.business_id AND s.id = v_pay.sale_id AND s.layaway_id IS DISTINCT FROM v_pay.layaway_id) THEN
      RETURN 'not_allowed: A layaway''s payment belongs to no other sale than the one it became.';
    END IF;
    RETURN NULL;
  END IF;
  IF p_op = 'change' THEN
    -- The one change of 0032: a deposit joins the sale its layaway became.
    SELECT * INTO v_layaway FROM public.layaways l WHERE l.business_id = v_old.business_id AND l.id = v_old.layaway_id;
    IF v_old.layaway_id IS NULL OR v_old.sale_id IS NOT NULL OR v_pay.sale_id IS NULL OR v_old.deleted_at IS NOT NULL THEN
      RETURN 'owner_only: Only the owner changes or cancels a payment.';
    END IF;
    IF v_layaway.id IS NULL OR v_layaway.deleted_at IS NOT NULL
       OR NOT ((v_layaway.status = 'completed' AND v_layaway.sale_id = v_pay.sale_id)
               OR (v_layaway.status = 'open'
                   AND app_private.layaway_paid(v_old.business_id, v_layaway.id, NULL) >= coalesce(v_layaway.total, 0) - 0.005))
       OR EXISTS (SELECT 1 FROM public.sales s
                  WHERE s.business_id = v_old.business_id AND s.id = v_pay.sale_id AND s.layaway_id IS DISTINCT FROM v_layaway.id) THEN
      RETURN 'not_allowed: A layaway''s deposit joins only the sale the layaway becomes, once it is paid in full.';
    END IF;
  END IF;
  RETURN NULL;
END
$$;

-- What the lines of a record hold of a product, in its base units.
CREATE OR REPLACE FUNCTION app_private.lines_qty(p_items jsonb, p_product text) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(sum(coalesce(app_private.json_number(l -> 'qty'), 0) * coalesce(app_private.json_number(l -> 'factor'), 1)), 0)
  FROM jsonb_array_elements(CASE WHEN jsonb_typeof(p_items) = 'array' THEN p_items ELSE '[]'::jsonb END) l
  WHERE l ->> 'product_id' = p_product
$$;

-- The live movements of a product that a record caused, of one reason; `p_sign` picks the
-- movements out (-1), in (1) or both (0).
CREATE OR REPLACE FUNCTION app_private.moved_qty(p_business text, p_ref text, p_product text, p_reason text, p_sign integer) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(sum(m.qty), 0) FROM public.stock_movements m
  WHERE m.business_id = p_business AND m.ref_id = p_ref AND m.product_id = p_product AND m.reason = p_reason
    AND m.deleted_at IS NULL AND (p_sign = 0 OR sign(m.qty) = p_sign)
$$;

CREATE INDEX IF NOT EXISTS stock_movements_ref ON public.stock_movements (business_id, ref_id) WHERE ref_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS stock_movements_opening ON public.stock_movements (business_id, product_id) WHERE reason = 'opening';

CREATE OR REPLACE FUNCTION app_private.rule_stock_movements(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_move public.stock_movements := jsonb_populate_record(NULL::public.stock_movements, p_new);
  v_sale public.sales;
  v_return public.returns;
  v_layaway public.layaways;
  v_product public.products;
  -- Quantities are written rounded to cents, lines are not.
  c_slack constant numeric := 0.01;
BEGIN
  IF p_op <> 'insert' THEN
    RETURN 'owner_only: A stock movement is never changed once written.';
  END IF;
  IF v_move.deleted_at IS NOT NULL THEN
    -- Stored as removed, it moves nothing.
    RETURN NULL;
  END IF;
  SELECT * INTO v_product FROM public.products p WHERE p.business_id = v_move.business_id AND p.id = v_move.product_id;
  IF v_product.id IS NULL THEN
    RETURN 'not_allowed: Stock moves of a product of the shop.';
  END IF;
  CASE v_move.reason
    WHEN 'sale' THEN
      SELECT * INTO v_sale FROM public.sales s WHERE s.business_id = v_move.business_id AND s.id = v_move.ref_id;
      IF v_sale.id IS NULL OR v_sale.kind IS DISTINCT FROM 'sale' OR v_sale.deleted_at IS NOT NULL
         OR v_sale.owner_id IS DISTINCT FROM auth.uid() THEN
        RETURN 'not_allowed: Stock goes out as sold only with a live sale of the helper''s own.';
      END IF;
      IF NOT coalesce(v_move.qty < 0, false)
         OR -app_private.moved_qty(v_move.business_id, v_sale.id, v_move.product_id, 'sale', 0)
            > app_private.lines_qty(v_sale.items, v_move.product_id) + c_slack THEN
        RETURN 'not_allowed: A sale takes out no more of a product than its lines sold.';
      END IF;
    WHEN 'return' THEN
      SELECT * INTO v_return FROM public.returns r WHERE r.business_id = v_move.business_id AND r.id = v_move.ref_id;
      IF v_return.id IS NULL OR v_return.deleted_at IS NOT NULL OR v_return.owner_id IS DISTINCT FROM auth.uid() THEN
        RETURN 'not_allowed: Stock comes back as returned only with a live return of the helper''s own.';
      END IF;
      IF NOT coalesce(v_move.qty > 0, false)
         OR app_private.moved_qty(v_move.business_id, v_return.id, v_move.product_id, 'return', 0)
            > app_private.lines_qty(v_return.items, v_move.product_id) + c_slack THEN
        RETURN 'not_allowed: A return brings back no more of a product than its lines.';
      END IF;
    WHEN 'layaway' THEN
      SELECT * INTO v_layaway FROM public.layaways l WHERE l.business_id = v_move.business_id AND l.id = v_move.ref_id;
      IF v_layaway.id IS NULL OR v_layaway.deleted_at IS NOT NULL THEN
        RETURN 'not_allowed: Stock is set aside only for a live layaway of the shop.';
      END IF;
      IF coalesce(v_move.qty < 0, false) THEN
        IF v_layaway.owner_id IS DISTINCT FROM auth.uid()
           OR -app_private.moved_qty(v_move.business_id, v_layaway.id, v_move.product_id, 'layaway', -1)
              > app_private.lines_qty(v_layaway.items, v_move.product_id) + c_slack THEN
          RETURN 'not_allowed: A layaway''s goods are set aside by whoever made it, no more than its lines.';
        END IF;
      ELSIF coalesce(v_move.qty > 0, false) THEN
        IF v_layaway.status IS DISTINCT FROM 'cancelled'
           OR NOT app_private.helper_may_still(v_move.business_id, 'credit', app_private.caught_up_ms(v_move.business_id))
           OR app_private.moved_qty(v_move.business_id, v_layaway.id, v_move.product_id, 'layaway', 0) > c_slack THEN
          RETURN 'not_allowed: A layaway''s goods go back on the shelf when it is cancelled, no more than it set aside.';
        END IF;
      ELSE
        RETURN 'not_allowed: A stock movement is a quantity.';
      END IF;
    WHEN 'opening' THEN
      IF NOT coalesce(app_private.helper_may(v_move.business_id, 'products'), false) THEN
        RETURN 'not_allowed: The owner has not given this helper the right products.';
      END IF;
      IF NOT coalesce(v_move.qty > 0, false) OR v_product.owner_id IS DISTINCT FROM auth.uid()
         OR EXISTS (SELECT 1 FROM public.stock_movements m
                    WHERE m.business_id = v_move.business_id AND m.product_id = v_move.product_id AND m.reason = 'opening'
                      AND m.deleted_at IS NULL AND m.id <> v_move.id) THEN
        RETURN 'not_allowed: Opening stock comes once, with a product the helper added.';
      END IF;
    ELSE
      RETURN format('owner_only: Only the owner moves stock as %s.', coalesce(v_move.reason, 'nothing'));
  END CASE;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION app_private.rule_cash_ups(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_name text := app_private.writer_name(p_new ->> 'business_id');
BEGIN
  IF p_op IN ('insert', 'change', 'restore') AND p_new -> 'deleted_at' = 'null'::jsonb AND v_name IS NOT NULL
     AND app_private.name_form(p_new ->> 'person') <> app_private.name_form(v_name) THEN
    RETURN 'owner_only: A helper counts only their own cash.';
  END IF;
  RETURN NULL;
END
$$;

-- The one sale of a card: a live, open sale of one line named for the card, at the card's value,
-- written by the same helper.
CREATE OR REPLACE FUNCTION app_private.rule_gift_cards(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_card public.gift_cards := jsonb_populate_record(NULL::public.gift_cards, p_new);
  v_sale public.sales;
  v_line jsonb;
BEGIN
  IF p_op = 'change' THEN
    RETURN CASE WHEN app_private.card_renewal_refusal(v_card.business_id, p_old, p_new) IS NOT NULL
      THEN 'owner_only: A helper changes a stored card only by renewing an expired card with the refund of their own return.' END;
  END IF;
  IF p_op <> 'insert' THEN
    RETURN NULL;
  END IF;
  IF v_card.sale_id IS NULL THEN
    RETURN 'owner_only: A gift card given without a sale is the owner''s to give.';
  END IF;
  SELECT * INTO v_sale FROM public.sales s WHERE s.business_id = v_card.business_id AND s.id = v_card.sale_id;
  v_line := CASE WHEN jsonb_typeof(v_sale.items) = 'array' AND jsonb_array_length(v_sale.items) = 1 THEN v_sale.items -> 0 END;
  IF NOT coalesce(v_card.value > 0, false)
     OR v_sale.id IS NULL OR v_sale.kind IS DISTINCT FROM 'sale' OR v_sale.status IS DISTINCT FROM 'open' OR v_sale.deleted_at IS NOT NULL
     OR v_sale.owner_id IS DISTINCT FROM auth.uid()
     OR v_line IS NULL OR coalesce(v_line -> 'product_id', 'null'::jsonb) <> 'null'::jsonb
     OR v_line ->> 'name' IS DISTINCT FROM 'Gift card ' || coalesce(v_card.code, '')
     OR app_private.json_number(v_line -> 'qty') IS DISTINCT FROM 1
     OR abs(coalesce(app_private.json_number(v_line -> 'line_total'), 0) - v_card.value) > 0.005
     OR abs(coalesce(v_sale.total, 0) - v_card.value) > 0.005
     OR EXISTS (SELECT 1 FROM public.gift_cards g WHERE g.business_id = v_card.business_id AND g.sale_id = v_card.sale_id AND g.id <> v_card.id) THEN
    RETURN 'owner_only: A card a helper sells is sold by its own one-line sale of the card''s value.';
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION app_private.rule_layaways(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_lay public.layaways := jsonb_populate_record(NULL::public.layaways, p_new);
  v_old public.layaways := jsonb_populate_record(NULL::public.layaways, p_old);
  v_stands boolean;
BEGIN
  v_stands := app_private.layaway_sale_other(v_lay.business_id, v_lay.id, NULL);
  IF p_op = 'insert' THEN
    IF NOT app_private.customer_here(v_lay.business_id, v_lay.customer_id) THEN
      RETURN 'not_allowed: The customer is not one of the shop''s.';
    END IF;
    IF NOT (CASE v_lay.status
              WHEN 'open' THEN v_lay.sale_id IS NULL AND NOT v_stands AND coalesce(v_lay.cancel_fee, 0) = 0
              WHEN 'completed' THEN app_private.layaway_sale_stands(v_lay.business_id, v_lay.id, v_lay.sale_id) AND coalesce(v_lay.cancel_fee, 0) = 0
              WHEN 'cancelled' THEN NOT v_stands
              ELSE false END) THEN
      RETURN 'not_allowed: A layaway is open, completed with its own sale, or cancelled while no sale of it stands.';
    END IF;
    RETURN NULL;
  END IF;
  IF p_op <> 'change' THEN
    RETURN NULL;
  END IF;
  IF v_old.status = 'open' AND v_lay.status = 'completed' THEN
    IF NOT app_private.layaway_sale_stands(v_lay.business_id, v_lay.id, v_lay.sale_id)
       OR app_private.layaway_paid(v_lay.business_id, v_lay.id, NULL) < coalesce(v_lay.total, 0) - 0.005
       OR v_lay.cancel_fee IS DISTINCT FROM v_old.cancel_fee THEN
      RETURN 'not_allowed: A layaway is completed only by its own sale, once it is paid in full.';
    END IF;
  ELSIF v_old.status IN ('open', 'completed') AND v_lay.status = 'cancelled' THEN
    -- A completion whose sale stands is kept over a cancelling (0041); one whose sale was voided
    -- is open again.
    IF v_stands OR v_lay.sale_id IS DISTINCT FROM v_old.sale_id AND v_lay.sale_id IS NOT NULL
       OR NOT app_private.helper_may_still(v_lay.business_id, 'credit', app_private.caught_up_ms(v_lay.business_id)) THEN
      RETURN 'not_allowed: A layaway is cancelled only while no sale of it stands, with the credit right.';
    END IF;
  ELSIF NOT (v_old.status = 'cancelled' AND v_lay.status = 'completed'
             AND app_private.layaway_sale_stands(v_lay.business_id, v_lay.id, v_lay.sale_id)) THEN
    RETURN 'owner_only: A helper changes a layaway only by completing or cancelling it.';
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION app_private.rule_stocktake_counts(p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_op = 'insert' AND (
      NOT EXISTS (SELECT 1 FROM public.stocktakes s WHERE s.business_id = p_new ->> 'business_id' AND s.id = p_new ->> 'stocktake_id')
      OR NOT EXISTS (SELECT 1 FROM public.products p WHERE p.business_id = p_new ->> 'business_id' AND p.id = p_new ->> 'product_id'))
    THEN 'not_allowed: A count is of a product of the shop, in a stocktake of the shop.' END
$$;

-- ---------------------------------------------------------------------------------------------
-- The table's rule for a row, run when the transaction that wrote it commits.

-- Null when the calling helper may write as `p_who` says, else the refusal's code.
CREATE OR REPLACE FUNCTION app_private.helper_allowed(p_who text, p_business text, p_first_writer text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_who IN ('member', 'anyone') THEN NULL
    WHEN p_who LIKE 'right:%' THEN
      CASE WHEN coalesce(app_private.helper_may(p_business, substr(p_who, 7)), false) THEN NULL ELSE 'not_allowed' END
    WHEN p_who = 'own' THEN CASE WHEN p_first_writer = auth.uid()::text THEN NULL ELSE 'owner_only' END
    ELSE 'owner_only'
  END
$$;

CREATE OR REPLACE FUNCTION app_private.write_rules_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_new jsonb := to_jsonb(NEW);
  v_old jsonb;
  v_op text;
  v_rule app_private.write_rules;
  v_who text;
  v_code text;
  v_why text;
  v_changed text[];
BEGIN
  IF NOT app_private.is_helper_here(NEW.business_id) THEN
    RETURN NULL;
  END IF;
  -- Judged when the transaction commits, a refusal names its record in its hint: the caller
  -- can no longer tell from the statement which row it was (push_acts, 0068, reads it).
  IF TG_OP = 'UPDATE' THEN
    v_old := to_jsonb(OLD);
    -- A copy sent again, one the sync rule kept out as older, or the backend's own mark:
    -- nothing the helper wrote changed.
    IF app_private.written_form(v_new) = app_private.written_form(v_old) THEN
      RETURN NULL;
    END IF;
    v_op := CASE WHEN (v_old -> 'deleted_at' = 'null'::jsonb) = (v_new -> 'deleted_at' = 'null'::jsonb) THEN 'change'
                 WHEN v_new -> 'deleted_at' = 'null'::jsonb THEN 'restore' ELSE 'delete' END;
  ELSE
    v_op := 'insert';
  END IF;
  PERFORM app_private.note_contact(NEW.business_id);

  SELECT * INTO v_rule FROM app_private.write_rules r WHERE r.table_name = TG_TABLE_NAME;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501', TABLE = TG_TABLE_NAME, HINT = format('Record %s of %s.', NEW.id, TG_TABLE_NAME), DETAIL = format('No rule lets a helper write %s.', TG_TABLE_NAME);
  END IF;
  v_who := CASE v_op WHEN 'insert' THEN v_rule.insert_by WHEN 'change' THEN v_rule.change_by ELSE v_rule.delete_by END;
  v_code := app_private.helper_allowed(v_who, NEW.business_id, v_old ->> 'owner_id');
  IF v_code IS NOT NULL THEN
    RAISE EXCEPTION '%', v_code USING ERRCODE = '42501', TABLE = TG_TABLE_NAME, HINT = format('Record %s of %s.', NEW.id, TG_TABLE_NAME),
      DETAIL = format('A helper may not %s %s (%s).', CASE v_op WHEN 'insert' THEN 'add to' ELSE v_op END, TG_TABLE_NAME, v_who);
  END IF;
  IF v_op = 'change' AND v_rule.helper_columns IS NOT NULL THEN
    SELECT coalesce(array_agg(e.key ORDER BY e.key), '{}') INTO v_changed
    FROM jsonb_each(app_private.written_form(v_new)) e
    WHERE e.value IS DISTINCT FROM coalesce(app_private.written_form(v_old) -> e.key, 'null'::jsonb) AND e.key <> 'deleted_at';
    IF NOT v_changed <@ v_rule.helper_columns THEN
      RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501', TABLE = TG_TABLE_NAME, HINT = format('Record %s of %s.', NEW.id, TG_TABLE_NAME),
        DETAIL = format('A helper may not change %s of %s.', array_to_string(v_changed, ', '), TG_TABLE_NAME);
    END IF;
  END IF;
  IF v_rule.check_fn IS NOT NULL THEN
    EXECUTE format('SELECT app_private.%I($1, $2, $3)', v_rule.check_fn) INTO v_why USING v_op, v_new, v_old;
    IF v_why IS NOT NULL THEN
      RAISE EXCEPTION '%', split_part(v_why, ':', 1) USING ERRCODE = '42501', TABLE = TG_TABLE_NAME, HINT = format('Record %s of %s.', NEW.id, TG_TABLE_NAME),
        DETAIL = btrim(substr(v_why, length(split_part(v_why, ':', 1)) + 2));
    END IF;
  END IF;
  RETURN NULL;
END
$$;

REVOKE ALL ON FUNCTION app_private.kept_columns(), app_private.written_form(jsonb), app_private.name_form(text), app_private.writer_name(text),
  app_private.author_name_row(), app_private.customer_here(text, text), app_private.rule_customers(text, jsonb, jsonb),
  app_private.rule_customer_refs(text, jsonb, jsonb), app_private.layaway_sale_other(text, text, text),
  app_private.rule_sales(text, jsonb, jsonb), app_private.rule_payments(text, jsonb, jsonb),
  app_private.lines_qty(jsonb, text), app_private.moved_qty(text, text, text, text, integer),
  app_private.rule_stock_movements(text, jsonb, jsonb), app_private.rule_cash_ups(text, jsonb, jsonb),
  app_private.rule_gift_cards(text, jsonb, jsonb), app_private.rule_layaways(text, jsonb, jsonb),
  app_private.rule_stocktake_counts(text, jsonb, jsonb), app_private.helper_allowed(text, text, text),
  app_private.write_rules_row() FROM PUBLIC;
REVOKE ALL ON app_private.write_rules FROM PUBLIC;

-- The rules of 0007, 0033 and 0058 that the table now holds.
DROP TRIGGER IF EXISTS helper_rights ON public.products;
DROP TRIGGER IF EXISTS helper_rights ON public.expenses;
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['stock_movements', 'purchases', 'stocktakes', 'expenses', 'cash_ups', 'gift_cards'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS owner_work ON public.%I', t);
  END LOOP;
END $$;
DROP TRIGGER IF EXISTS owner_removes ON public.deliveries;
DROP TRIGGER IF EXISTS owner_removes ON public.appointments;

-- Every synchronised table but the business row (the owner's trigger of 0006 holds it) is
-- judged by the table; the writer's name is kept wherever a table has one.
DO $$
DECLARE
  t text;
BEGIN
  FOR t IN SELECT r.table_name FROM app_private.write_rules r WHERE r.table_name <> 'businesses' LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS write_rules ON public.%I', t);
    EXECUTE format('CREATE CONSTRAINT TRIGGER write_rules AFTER INSERT OR UPDATE ON public.%I
                    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION app_private.write_rules_row()', t);
    EXECUTE format('DROP TRIGGER IF EXISTS author_name ON public.%I', t);
    IF EXISTS (SELECT 1 FROM app_private.write_rules r WHERE r.table_name = t AND r.writer = 'created_by') THEN
      -- Row triggers fire in name order: this one before every rule that compares copies.
      EXECUTE format('CREATE TRIGGER author_name BEFORE INSERT OR UPDATE ON public.%I
                      FOR EACH ROW EXECUTE FUNCTION app_private.author_name_row()', t);
    END IF;
  END LOOP;
END $$;
