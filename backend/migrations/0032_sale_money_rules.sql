-- A helper's sales and payments follow the owner's `credit` and `prices` rights on the backend,
-- judged as the sale and its live payments stand after each write, whatever order the rows
-- come in and whatever times they carry. Re-runnable: it replaces the sale rule of 0008.
--
-- Credit: no write of a helper without the right leaves a sale owing more than it did before
-- (a new sale not paid in full, a cancelled or deleted sale brought back, a total raised, a
-- payment taken off). Prices: without the right, every line sells its product at one of the
-- product's prices, and the amounts taken off (`line_total` against price x quantity, the
-- sale's `discount` and `total`) stay within the helpers' limit and the owner's saved
-- discounts; `subtotal` and VAT add up to the total. The terms the owner gave on a quote or a
-- layaway go through. A right or price the helper's device may still hold (0031) counts.

CREATE OR REPLACE FUNCTION app_private.json_number(p_value jsonb) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN jsonb_typeof(p_value) = 'number' THEN (p_value #>> '{}')::numeric END
$$;

-- What a discount takes off a base, as the till computes it.
CREATE OR REPLACE FUNCTION app_private.discount_off(p_base numeric, p_kind text, p_value numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT round(least(greatest(CASE WHEN p_kind = 'percent' THEN p_base * least(greatest(coalesce(p_value, 0), 0), 100) / 100
                                    ELSE greatest(coalesce(p_value, 0), 0) END, 0),
                     greatest(coalesce(p_base, 0), 0)), 2)
$$;

-- What a line takes off its price x quantity.
CREATE OR REPLACE FUNCTION app_private.line_off(p_line jsonb) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT greatest(coalesce(round(app_private.json_number(p_line -> 'qty') * app_private.json_number(p_line -> 'price'), 2)
                           - app_private.json_number(p_line -> 'line_total'), 0),
                  coalesce(app_private.json_number(p_line -> 'discount'), 0), 0)
$$;

-- What a sale still owes of its total, as the app counts it: only an open, live sale or
-- opening balance owes.
CREATE OR REPLACE FUNCTION app_private.sale_owed(p_kind text, p_status text, p_deleted numeric, p_total numeric, p_paid numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_kind IN ('sale', 'opening') AND p_status = 'open' AND p_deleted IS NULL
              THEN greatest(coalesce(p_total, 0) - coalesce(p_paid, 0), 0) ELSE 0 END
$$;

-- What a payment pays of a sale: money in with the sale, live. A layaway's deposit counts for
-- the sale that layaway became, not for any other.
CREATE OR REPLACE FUNCTION app_private.pays_sale(p_payment public.payments, p_sale public.sales) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_payment.sale_id = p_sale.id AND p_payment.direction = 'in' AND p_payment.deleted_at IS NULL
                   AND (p_payment.layaway_id IS NULL OR p_payment.layaway_id = p_sale.layaway_id)
              THEN coalesce(p_payment.amount, 0) ELSE 0 END
$$;

-- A sale's payments are read at every write of a helper's sale and payment.
CREATE INDEX IF NOT EXISTS payments_sale ON public.payments (business_id, sale_id) WHERE sale_id IS NOT NULL;

CREATE OR REPLACE FUNCTION app_private.sale_paid(p_sale public.sales) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(sum(app_private.pays_sale(p, p_sale)), 0) FROM public.payments p
  WHERE p.business_id = p_sale.business_id AND p.sale_id = p_sale.id
$$;

-- The lines whose terms the owner gave: open quotes of the shop and the quote this sale came
-- from, and the layaway this sale completes.
CREATE OR REPLACE FUNCTION app_private.source_lines(p_business text, p_sale text, p_layaway text) RETURNS SETOF jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT ql FROM public.sales q, jsonb_array_elements(CASE WHEN jsonb_typeof(q.items) = 'array' THEN q.items ELSE '[]' END) ql
  WHERE q.business_id = p_business AND q.kind = 'quote' AND q.deleted_at IS NULL
    AND (q.status = 'open' OR q.converted_sale_id = p_sale)
  UNION ALL
  SELECT ll FROM public.layaways l, jsonb_array_elements(CASE WHEN jsonb_typeof(l.items) = 'array' THEN l.items ELSE '[]' END) ll
  WHERE l.business_id = p_business AND l.id = p_layaway AND l.deleted_at IS NULL
$$;

CREATE OR REPLACE FUNCTION app_private.same_terms(p_a jsonb, p_b jsonb) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_a -> 'product_id' IS NOT DISTINCT FROM p_b -> 'product_id' AND p_a -> 'unit' IS NOT DISTINCT FROM p_b -> 'unit'
     AND jsonb_typeof(p_a -> 'price') = 'number' AND jsonb_typeof(p_b -> 'price') = 'number'
     AND abs(app_private.json_number(p_a -> 'price') - app_private.json_number(p_b -> 'price')) < 0.005
$$;

-- Whether a line sells its product at a price the product has, had while the helper's device
-- may not yet have heard otherwise, or that the owner gave it on a quote or the layaway.
-- A line without a known product is an item typed by hand, whose price any helper gives.
CREATE OR REPLACE FUNCTION app_private.line_price_known(p_business text, p_sale text, p_layaway text, p_line jsonb, p_reach numeric) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT
    jsonb_typeof(p_line -> 'product_id') IS DISTINCT FROM 'string'
    OR NOT EXISTS (SELECT 1 FROM public.products p WHERE p.business_id = p_business AND p.id = p_line ->> 'product_id')
    OR EXISTS (
      SELECT 1 FROM public.products p,
        LATERAL app_private.unit_prices(p.base_unit, p.sell_price, p.units, p.level_prices, p_line ->> 'unit') price
      WHERE p.business_id = p_business AND p.id = p_line ->> 'product_id'
        AND abs(price - app_private.json_number(p_line -> 'price')) < 0.005)
    OR EXISTS (
      SELECT 1 FROM app_private.replaced_prices h,
        LATERAL app_private.unit_prices(h.base_unit, h.sell_price, h.units, h.level_prices, p_line ->> 'unit') price
      WHERE h.business_id = p_business AND h.product_id = p_line ->> 'product_id' AND h.replaced_ms > p_reach
        AND abs(price - app_private.json_number(p_line -> 'price')) < 0.005)
    OR EXISTS (SELECT 1 FROM app_private.source_lines(p_business, p_sale, p_layaway) s WHERE app_private.same_terms(s, p_line))
$$;

-- Why the amounts of a sale (or layaway) written by a helper without the `prices` right are
-- refused, or null. Lines found unchanged in `p_old_items` keep the terms they were stored with.
CREATE OR REPLACE FUNCTION app_private.amounts_refusal(
  p_business text, p_sale text, p_layaway text, p_items jsonb, p_old_items jsonb,
  p_total numeric, p_subtotal numeric, p_vat numeric, p_discount numeric, p_reach numeric) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_cap numeric;
  v_saved jsonb;
  v_line jsonb;
  v_product public.products;
  v_qty numeric;
  v_price numeric;
  v_gross numeric;
  v_off numeric;
  v_extra numeric;
  v_gross_sum numeric;
  v_items numeric;
  v_extras numeric;
  v_lines integer;
  v_sale_off numeric;
  v_sale_extra numeric;
  v_sources boolean;
BEGIN
  IF jsonb_typeof(p_items) IS DISTINCT FROM 'array' THEN
    RETURN 'items';
  END IF;
  IF p_total IS NULL OR p_total < 0 THEN
    RETURN 'total';
  END IF;
  -- The most the settings in reach allow: the highest limit and every saved discount.
  SELECT coalesce(max(CASE WHEN jsonb_typeof(s -> 'helper_max_discount_pct') = 'number'
                           THEN least(greatest((s ->> 'helper_max_discount_pct')::numeric, 0), 100) ELSE 10 END), 0),
         coalesce(jsonb_agg(d) FILTER (WHERE d IS NOT NULL), '[]')
    INTO v_cap, v_saved
  FROM app_private.settings_in_reach(p_business, p_reach) s
  LEFT JOIN LATERAL jsonb_array_elements(CASE WHEN jsonb_typeof(s -> 'discounts') = 'array' THEN s -> 'discounts' ELSE '[]' END) d ON true;

  -- Judged first by the limit and the saved discounts alone; only what goes beyond them is
  -- looked for on the shop's quotes and the layaway, which cost a search of the sales.
  FOREACH v_sources IN ARRAY ARRAY[false, true] LOOP
    v_gross_sum := 0;
    v_items := 0;
    v_extras := 0;
    v_lines := 0;
    <<lines>>
    FOR v_line IN SELECT * FROM jsonb_array_elements(p_items) LOOP
      v_qty := app_private.json_number(v_line -> 'qty');
      v_price := app_private.json_number(v_line -> 'price');
      IF v_qty IS NULL OR v_price IS NULL OR app_private.json_number(v_line -> 'line_total') IS NULL THEN
        RETURN 'line';
      END IF;
      v_gross := round(v_qty * v_price, 2);
      v_off := app_private.line_off(v_line);
      IF jsonb_typeof(p_old_items) = 'array' AND p_old_items @> jsonb_build_array(v_line) THEN
        v_extra := v_off;
      ELSE
        -- A line of nothing, or at a price below nothing, takes money off the others.
        IF v_qty <= 0 OR v_price < 0 THEN
          RETURN 'line';
        END IF;
        IF NOT app_private.line_price_known(p_business, p_sale, p_layaway, v_line, p_reach) THEN
          RETURN 'price';
        END IF;
        v_product := NULL;
        IF jsonb_typeof(v_line -> 'product_id') = 'string' THEN
          SELECT * INTO v_product FROM public.products p WHERE p.business_id = p_business AND p.id = v_line ->> 'product_id';
        END IF;
        v_extra := 0;
        IF v_product.id IS NOT NULL THEN
          SELECT coalesce(max(app_private.discount_off(v_gross, d ->> 'kind', app_private.json_number(d -> 'value'))), 0) INTO v_extra
          FROM jsonb_array_elements(v_saved) d
          WHERE d ->> 'applies_to' = 'items'
            AND ((jsonb_typeof(d -> 'product_ids') = 'array'
                  AND (d -> 'product_ids' ? v_product.id
                       OR (coalesce(v_product.variant ->> 'group', '') <> '' AND d -> 'product_ids' ? (v_product.variant ->> 'group'))))
                 OR (btrim(coalesce(v_product.category, '')) <> '' AND jsonb_typeof(d -> 'categories') = 'array'
                     AND EXISTS (SELECT 1 FROM jsonb_array_elements_text(d -> 'categories') c
                                 WHERE lower(btrim(c)) = lower(btrim(v_product.category)))));
        END IF;
        IF v_sources THEN
          SELECT greatest(v_extra, coalesce(max(app_private.line_off(s)), 0)) INTO v_extra
          FROM app_private.source_lines(p_business, p_sale, p_layaway) s WHERE app_private.same_terms(s, v_line);
        END IF;
        IF v_off > greatest(round(v_gross * v_cap / 100, 2), v_extra) + 0.005 THEN
          IF v_sources THEN
            RETURN 'discount';
          END IF;
          EXIT lines;
        END IF;
      END IF;
      v_gross_sum := v_gross_sum + v_gross;
      v_items := v_items + app_private.json_number(v_line -> 'line_total');
      v_extras := v_extras + v_extra;
      v_lines := v_lines + 1;
    END LOOP;
    -- A line refused in the first pass is judged again with the owner's terms.
    CONTINUE WHEN NOT v_sources AND v_lines < jsonb_array_length(p_items);

    v_items := round(v_items, 2);
    v_sale_off := v_items - p_total;
    SELECT coalesce(max(app_private.discount_off(v_items, d ->> 'kind', app_private.json_number(d -> 'value'))), 0) INTO v_sale_extra
    FROM jsonb_array_elements(v_saved) d WHERE d ->> 'applies_to' = 'sale';
    IF v_sources THEN
      -- The owner's discount on a quote this sale shares a line with, or on the layaway it completes.
      SELECT greatest(v_sale_extra, coalesce(max(q.discount), 0)) INTO v_sale_extra
      FROM public.sales q
      WHERE q.business_id = p_business AND q.kind = 'quote' AND q.deleted_at IS NULL
        AND (q.status = 'open' OR q.converted_sale_id = p_sale) AND jsonb_typeof(q.items) = 'array'
        AND EXISTS (SELECT 1 FROM jsonb_array_elements(q.items) ql, jsonb_array_elements(p_items) sl WHERE app_private.same_terms(ql, sl));
      SELECT greatest(v_sale_extra, coalesce(max(round(
               (SELECT coalesce(sum(app_private.json_number(ll -> 'line_total')), 0)
                FROM jsonb_array_elements(CASE WHEN jsonb_typeof(l.items) = 'array' THEN l.items ELSE '[]' END) ll) - coalesce(l.total, 0), 2)), 0))
        INTO v_sale_extra
      FROM public.layaways l WHERE l.business_id = p_business AND l.id = p_layaway AND l.deleted_at IS NULL;
    END IF;

    IF v_sale_off > greatest(round(v_items * v_cap / 100, 2), v_sale_extra) + 0.005
       -- Typed discounts on the lines and on the sale together stay within the limit of the whole.
       OR v_gross_sum - p_total > round(v_gross_sum * v_cap / 100, 2) + v_extras + v_sale_extra + 0.005 * (v_lines + 1) THEN
      IF v_sources THEN
        RETURN 'discount';
      END IF;
      CONTINUE;
    END IF;
    EXIT;
  END LOOP;

  IF coalesce(p_discount, 0) > 0 AND abs(p_discount - greatest(v_sale_off, 0)) > 0.01 THEN
    RETURN 'discount';
  END IF;
  IF p_vat IS NOT NULL AND (p_vat < 0 OR p_vat > p_total + 0.005) THEN
    RETURN 'total';
  END IF;
  IF p_subtotal IS NOT NULL AND abs(p_subtotal + coalesce(p_vat, 0) - p_total) > 0.01 THEN
    RETURN 'total';
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION app_private.sale_rights_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_old public.sales;
  v_reach numeric;
  v_why text;
BEGIN
  IF NOT app_private.is_helper_here(NEW.business_id) THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    -- An upsert of a stored sale is judged as the update it becomes.
    IF EXISTS (SELECT 1 FROM public.sales s WHERE s.business_id = NEW.business_id AND s.id = NEW.id) THEN
      RETURN NEW;
    END IF;
  ELSE
    IF app_private.kept_out(NEW.updated_at, OLD.updated_at) THEN
      RETURN NEW;
    END IF;
    v_old := OLD;
  END IF;
  PERFORM app_private.note_contact(NEW.business_id);
  v_reach := app_private.caught_up_ms(NEW.business_id);

  -- Cancelling, deleting or bringing back a sale, or making it into something else, is the
  -- owner's work. A helper's till only turns an open quote into a sale.
  IF v_old.id IS NOT NULL AND (v_old.kind IN ('sale', 'quote', 'opening') OR NEW.kind IN ('sale', 'quote', 'opening'))
     AND (NEW.kind IS DISTINCT FROM v_old.kind
          OR (v_old.deleted_at IS NULL) <> (NEW.deleted_at IS NULL)
          OR (NEW.status IS DISTINCT FROM v_old.status
              AND NOT (v_old.kind = 'quote' AND v_old.status = 'open' AND NEW.status = 'converted'))) THEN
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
      DETAIL = 'Only the owner cancels, deletes or restores a sale.';
  END IF;

  IF NEW.kind IN ('sale', 'quote', 'opening')
     AND (v_old.id IS NULL
          OR (NEW.items, NEW.total, NEW.subtotal, NEW.vat_amount, NEW.discount)
             IS DISTINCT FROM (v_old.items, v_old.total, v_old.subtotal, v_old.vat_amount, v_old.discount))
     AND NOT app_private.helper_may_still(NEW.business_id, 'prices', v_reach) THEN
    v_why := app_private.amounts_refusal(NEW.business_id, NEW.id, NEW.layaway_id, NEW.items, v_old.items,
                                         NEW.total, NEW.subtotal, NEW.vat_amount, NEW.discount, v_reach);
    IF v_why IS NOT NULL THEN
      RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
        DETAIL = format('The owner has not given this helper the right prices (%s).', v_why);
    END IF;
  END IF;

  IF NEW.kind IN ('sale', 'opening') AND NEW.status = 'open' AND NEW.deleted_at IS NULL
     AND NOT app_private.helper_may_still(NEW.business_id, 'credit', v_reach)
     AND app_private.sale_owed(NEW.kind, NEW.status, NEW.deleted_at, NEW.total, app_private.sale_paid(NEW))
       > (CASE WHEN v_old.id IS NULL THEN 0
               ELSE app_private.sale_owed(v_old.kind, v_old.status, v_old.deleted_at, v_old.total, app_private.sale_paid(v_old)) END) + 0.005 THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = 'The owner has not given this helper the right credit.';
  END IF;
  RETURN NEW;
END
$$;

-- A helper records payments; changing or cancelling one is the owner's work, and so is paying
-- suppliers. The sales a payment belongs to are judged again as they stand after it.
CREATE OR REPLACE FUNCTION app_private.payment_rules_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_old public.payments;
  v_sale public.sales;
  v_reach numeric;
  v_before numeric;
  v_after numeric;
BEGIN
  IF NOT app_private.is_helper_here(NEW.business_id) THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF EXISTS (SELECT 1 FROM public.payments p WHERE p.business_id = NEW.business_id AND p.id = NEW.id) THEN
      RETURN NEW;
    END IF;
  ELSE
    IF app_private.kept_out(NEW.updated_at, OLD.updated_at) THEN
      RETURN NEW;
    END IF;
    v_old := OLD;
  END IF;
  PERFORM app_private.note_contact(NEW.business_id);

  IF v_old.id IS NULL THEN
    IF NEW.supplier_id IS NOT NULL OR NEW.purchase_id IS NOT NULL THEN
      RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
        DETAIL = 'Only the owner pays suppliers and purchases.';
    END IF;
    IF NOT coalesce(NEW.amount > 0, false) THEN
      RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
        DETAIL = 'A payment is an amount above 0.';
    END IF;
  ELSIF app_private.row_content(to_jsonb(NEW)) IS DISTINCT FROM app_private.row_content(to_jsonb(v_old))
        -- The one change a till makes to a stored payment: a layaway's deposit joins the sale
        -- the layaway became.
        AND NOT (v_old.sale_id IS NULL AND NEW.sale_id IS NOT NULL AND v_old.layaway_id IS NOT NULL AND v_old.deleted_at IS NULL
                 AND app_private.row_content(to_jsonb(NEW)) - 'sale_id' = app_private.row_content(to_jsonb(v_old)) - 'sale_id') THEN
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
      DETAIL = 'Only the owner changes or cancels a payment.';
  END IF;

  v_reach := app_private.caught_up_ms(NEW.business_id);
  FOR v_sale IN SELECT s.* FROM public.sales s WHERE s.business_id = NEW.business_id AND s.id IN (NEW.sale_id, v_old.sale_id) LOOP
    v_before := app_private.sale_paid(v_sale);
    v_after := v_before - app_private.pays_sale(v_old, v_sale) + app_private.pays_sale(NEW, v_sale);
    IF app_private.sale_owed(v_sale.kind, v_sale.status, v_sale.deleted_at, v_sale.total, v_after)
         > app_private.sale_owed(v_sale.kind, v_sale.status, v_sale.deleted_at, v_sale.total, v_before) + 0.005
       AND NOT app_private.helper_may_still(NEW.business_id, 'credit', v_reach) THEN
      RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
        DETAIL = 'The owner has not given this helper the right credit.';
    END IF;
  END LOOP;
  RETURN NEW;
END
$$;

-- A layaway is a sale waiting to be taken home: its lines follow the `prices` right too, so
-- that the sale it becomes may keep them.
CREATE OR REPLACE FUNCTION app_private.layaway_prices_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_old public.layaways;
  v_reach numeric;
  v_why text;
BEGIN
  IF NOT app_private.is_helper_here(NEW.business_id) THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF EXISTS (SELECT 1 FROM public.layaways l WHERE l.business_id = NEW.business_id AND l.id = NEW.id) THEN
      RETURN NEW;
    END IF;
  ELSE
    IF app_private.kept_out(NEW.updated_at, OLD.updated_at)
       OR (NEW.items, NEW.total) IS NOT DISTINCT FROM (OLD.items, OLD.total) THEN
      RETURN NEW;
    END IF;
    v_old := OLD;
  END IF;
  v_reach := app_private.caught_up_ms(NEW.business_id);
  IF NOT app_private.helper_may_still(NEW.business_id, 'prices', v_reach) THEN
    v_why := app_private.amounts_refusal(NEW.business_id, NULL, NULL, NEW.items, v_old.items, NEW.total, NULL, NULL, NULL, v_reach);
    IF v_why IS NOT NULL THEN
      RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
        DETAIL = format('The owner has not given this helper the right prices (%s).', v_why);
    END IF;
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.json_number(jsonb), app_private.discount_off(numeric, text, numeric),
  app_private.line_off(jsonb), app_private.sale_owed(text, text, numeric, numeric, numeric),
  app_private.pays_sale(public.payments, public.sales), app_private.sale_paid(public.sales),
  app_private.source_lines(text, text, text), app_private.same_terms(jsonb, jsonb),
  app_private.line_price_known(text, text, text, jsonb, numeric),
  app_private.amounts_refusal(text, text, text, jsonb, jsonb, numeric, numeric, numeric, numeric, numeric),
  app_private.sale_rights_row(), app_private.payment_rules_row(), app_private.layaway_prices_row() FROM PUBLIC;

-- Row triggers fire in name order: these before the sync stamp.
DROP TRIGGER IF EXISTS sale_rights ON public.sales;
CREATE TRIGGER sale_rights BEFORE INSERT OR UPDATE ON public.sales
  FOR EACH ROW EXECUTE FUNCTION app_private.sale_rights_row();
DROP TRIGGER IF EXISTS payment_rules ON public.payments;
CREATE TRIGGER payment_rules BEFORE INSERT OR UPDATE ON public.payments
  FOR EACH ROW EXECUTE FUNCTION app_private.payment_rules_row();
DROP TRIGGER IF EXISTS layaway_prices ON public.layaways;
CREATE TRIGGER layaway_prices BEFORE INSERT OR UPDATE ON public.layaways
  FOR EACH ROW EXECUTE FUNCTION app_private.layaway_prices_row();
