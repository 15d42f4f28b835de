-- A helper's sales follow the owner's `prices` and `credit` rights on the backend too: without
-- `prices` a product is sold only at one of its own prices, without `credit` a sale is paid in
-- full by the payments stored for it (the device sends a sale's payments before the sale).
--
-- A sale is judged by the rule as it stood when the helper's phone wrote it: a phone that had
-- not yet pulled a new price, or the owner's taking away of `credit`, keeps the sale it made
-- in the meantime (it could not be sent otherwise, and would be lost). For this the backend
-- remembers each product's replaced prices and when a helper last lost `credit`.
-- Re-runnable.

CREATE TABLE IF NOT EXISTS app_private.replaced_prices (
  business_id text NOT NULL,
  product_id text NOT NULL,
  base_unit text,
  sell_price numeric,
  units jsonb,
  level_prices jsonb,
  replaced_ms numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS replaced_prices_product ON app_private.replaced_prices (business_id, product_id, replaced_ms);

CREATE TABLE IF NOT EXISTS app_private.rights_removed (
  business_id text NOT NULL,
  user_id text NOT NULL,
  right_name text NOT NULL,
  removed_ms numeric NOT NULL,
  PRIMARY KEY (business_id, user_id, right_name)
);

-- A right in a settings object, with the defaults of a helper without an entry.
CREATE OR REPLACE FUNCTION app_private.right_in(p_settings jsonb, p_user text, p_right text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN jsonb_typeof(p_settings -> 'helpers' -> p_user -> 'can' -> p_right) = 'boolean'
      THEN (p_settings -> 'helpers' -> p_user -> 'can' ->> p_right)::boolean
    ELSE p_right IN ('credit', 'expenses')
  END
$$;

-- Every price a product has for a unit: the unit's own and its price-level prices.
CREATE OR REPLACE FUNCTION app_private.unit_prices(p_base_unit text, p_sell_price numeric, p_units jsonb,
                                                   p_levels jsonb, p_unit text) RETURNS SETOF numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_sell_price WHERE p_unit = p_base_unit
  UNION ALL
  SELECT (u ->> 'price')::numeric
  FROM jsonb_array_elements(CASE WHEN jsonb_typeof(p_units) = 'array' THEN p_units ELSE '[]' END) u
  WHERE u ->> 'name' = p_unit AND p_unit IS DISTINCT FROM p_base_unit AND jsonb_typeof(u -> 'price') = 'number'
  UNION ALL
  SELECT (l.value ->> p_unit)::numeric
  FROM jsonb_each(CASE WHEN jsonb_typeof(p_levels) = 'object' THEN p_levels ELSE '{}' END) l
  WHERE jsonb_typeof(l.value) = 'object' AND jsonb_typeof(l.value -> p_unit) = 'number'
$$;

CREATE OR REPLACE FUNCTION app_private.keep_replaced_prices() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF (OLD.base_unit, OLD.sell_price, OLD.units, OLD.level_prices)
     IS DISTINCT FROM (NEW.base_unit, NEW.sell_price, NEW.units, NEW.level_prices) THEN
    INSERT INTO app_private.replaced_prices (business_id, product_id, base_unit, sell_price, units, level_prices, replaced_ms)
    VALUES (OLD.business_id, OLD.id, OLD.base_unit, OLD.sell_price, OLD.units, OLD.level_prices,
            floor(extract(epoch FROM clock_timestamp()) * 1000));
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION app_private.keep_rights_removed() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_user text;
  v_right text;
BEGIN
  FOR v_user IN
    SELECT jsonb_object_keys(CASE WHEN jsonb_typeof(OLD.settings -> 'helpers') = 'object' THEN OLD.settings -> 'helpers' ELSE '{}' END)
    UNION
    SELECT jsonb_object_keys(CASE WHEN jsonb_typeof(NEW.settings -> 'helpers') = 'object' THEN NEW.settings -> 'helpers' ELSE '{}' END)
  LOOP
    FOREACH v_right IN ARRAY ARRAY['credit', 'prices'] LOOP
      IF app_private.right_in(OLD.settings, v_user, v_right) AND NOT app_private.right_in(NEW.settings, v_user, v_right) THEN
        INSERT INTO app_private.rights_removed (business_id, user_id, right_name, removed_ms)
        VALUES (NEW.id, v_user, v_right, floor(extract(epoch FROM clock_timestamp()) * 1000))
        ON CONFLICT (business_id, user_id, right_name) DO UPDATE SET removed_ms = EXCLUDED.removed_ms;
      END IF;
    END LOOP;
  END LOOP;
  RETURN NULL;
END
$$;

-- True when the helper wrote the sale (by the phone's time) before the right was last taken away.
CREATE OR REPLACE FUNCTION app_private.written_while_allowed(p_business text, p_right text, p_written numeric) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce((SELECT p_written < r.removed_ms FROM app_private.rights_removed r
                   WHERE r.business_id = p_business AND r.user_id = auth.uid()::text AND r.right_name = p_right), false)
$$;

-- Whether a sale line sells its product at a price the product has, had when the sale was
-- written, or that the owner gave it on a quote of this shop.
CREATE OR REPLACE FUNCTION app_private.line_price_allowed(p_business text, p_sale text, p_line jsonb, p_written numeric) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT
    jsonb_typeof(p_line -> 'product_id') IS DISTINCT FROM 'string'
    OR NOT EXISTS (SELECT 1 FROM public.products p WHERE p.business_id = p_business AND p.id = p_line ->> 'product_id')
    OR jsonb_typeof(p_line -> 'price') IS DISTINCT FROM 'number'
    OR EXISTS (
      SELECT 1 FROM public.products p,
        LATERAL app_private.unit_prices(p.base_unit, p.sell_price, p.units, p.level_prices, p_line ->> 'unit') price
      WHERE p.business_id = p_business AND p.id = p_line ->> 'product_id'
        AND abs(price - (p_line ->> 'price')::numeric) < 0.005)
    OR EXISTS (
      SELECT 1 FROM app_private.replaced_prices h,
        LATERAL app_private.unit_prices(h.base_unit, h.sell_price, h.units, h.level_prices, p_line ->> 'unit') price
      WHERE h.business_id = p_business AND h.product_id = p_line ->> 'product_id' AND h.replaced_ms > p_written
        AND abs(price - (p_line ->> 'price')::numeric) < 0.005)
    OR EXISTS (
      SELECT 1 FROM public.sales q, jsonb_array_elements(CASE WHEN jsonb_typeof(q.items) = 'array' THEN q.items ELSE '[]' END) ql
      WHERE q.business_id = p_business AND q.kind = 'quote' AND q.deleted_at IS NULL
        AND (q.status = 'open' OR q.converted_sale_id = p_sale)
        AND ql -> 'product_id' = p_line -> 'product_id' AND ql -> 'unit' IS NOT DISTINCT FROM p_line -> 'unit'
        AND jsonb_typeof(ql -> 'price') = 'number' AND abs((ql ->> 'price')::numeric - (p_line ->> 'price')::numeric) < 0.005)
$$;

CREATE OR REPLACE FUNCTION app_private.sale_rights_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_old public.sales;
  v_line jsonb;
  v_paid numeric;
BEGIN
  IF coalesce(auth.jwt() ->> 'role', '') <> 'authenticated'
     OR NOT app_private.is_member(NEW.business_id) OR app_private.is_owner(NEW.business_id) THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    -- An upsert of a stored sale is judged as the update it becomes.
    IF EXISTS (SELECT 1 FROM public.sales s WHERE s.business_id = NEW.business_id AND s.id = NEW.id) THEN
      RETURN NEW;
    END IF;
  ELSE
    -- An older copy is kept out by the sync rule anyway.
    IF NEW.updated_at < OLD.updated_at THEN
      RETURN NEW;
    END IF;
    v_old := OLD;
  END IF;

  IF NOT coalesce(app_private.helper_may(NEW.business_id, 'prices'), false)
     AND NOT app_private.written_while_allowed(NEW.business_id, 'prices', NEW.created_at)
     AND jsonb_typeof(NEW.items) = 'array' THEN
    FOR v_line IN SELECT * FROM jsonb_array_elements(NEW.items) LOOP
      CONTINUE WHEN jsonb_typeof(v_old.items) = 'array' AND v_old.items @> jsonb_build_array(v_line);
      IF NOT app_private.line_price_allowed(NEW.business_id, NEW.id, v_line, NEW.created_at) THEN
        RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
          DETAIL = 'The owner has not given this helper the right prices.';
      END IF;
    END LOOP;
  END IF;

  IF NEW.kind = 'sale' AND NEW.deleted_at IS NULL AND coalesce(NEW.status, 'open') = 'open'
     AND (v_old.id IS NULL OR v_old.kind IS DISTINCT FROM 'sale' OR coalesce(NEW.total, 0) > coalesce(v_old.total, 0))
     AND NOT coalesce(app_private.helper_may(NEW.business_id, 'credit'), false)
     AND NOT app_private.written_while_allowed(NEW.business_id, 'credit', NEW.created_at) THEN
    SELECT coalesce(sum(p.amount), 0) INTO v_paid FROM public.payments p
    WHERE p.business_id = NEW.business_id AND p.sale_id = NEW.id AND p.direction = 'in' AND p.deleted_at IS NULL;
    IF v_paid < coalesce(NEW.total, 0) - 0.005 THEN
      RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
        DETAIL = 'The owner has not given this helper the right credit.';
    END IF;
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.right_in(jsonb, text, text),
  app_private.unit_prices(text, numeric, jsonb, jsonb, text), app_private.keep_replaced_prices(),
  app_private.keep_rights_removed(), app_private.written_while_allowed(text, text, numeric),
  app_private.line_price_allowed(text, text, jsonb, numeric), app_private.sale_rights_row() FROM PUBLIC;

DROP TRIGGER IF EXISTS keep_replaced_prices ON public.products;
CREATE TRIGGER keep_replaced_prices AFTER UPDATE ON public.products
  FOR EACH ROW EXECUTE FUNCTION app_private.keep_replaced_prices();
DROP TRIGGER IF EXISTS keep_rights_removed ON public.businesses;
CREATE TRIGGER keep_rights_removed AFTER UPDATE ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION app_private.keep_rights_removed();
-- Named to fire after the helper's other rights and before the sync stamp.
DROP TRIGGER IF EXISTS sale_rights ON public.sales;
CREATE TRIGGER sale_rights BEFORE INSERT OR UPDATE ON public.sales
  FOR EACH ROW EXECUTE FUNCTION app_private.sale_rights_row();
