-- Two tills that had not synced may each sell the same serial number: each refused a number it
-- knew was out with a customer, but neither knew of the other's sale. Both sales stand (the
-- goods left the shop, or a number was typed wrongly on one of them); the backend marks each
-- sale with the serial numbers it shares with another sale that stands, so that the owner is
-- shown them and a device that syncs late learns of it at its next pull. A number brought back
-- on a live return of its sale is no longer out with that sale, and a cancelled or deleted sale
-- holds none, as the till counts them. Like a sale's `returned_over` (0049), the mark is the
-- backend's alone: whatever a device sends in it is worked out again. No rule that compares a
-- sale with its stored copy reads `row_content` (0031), so the mark needs no place there.
-- Re-runnable.

ALTER TABLE public.sales ADD COLUMN IF NOT EXISTS serials_twice jsonb NOT NULL DEFAULT '[]'::jsonb;

-- The form serial numbers are compared in: no blanks anywhere, upper case.
CREATE OR REPLACE FUNCTION app_private.serial_form(p_serial text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT upper(regexp_replace(coalesce(p_serial, ''), '[[:space:]\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+', '', 'g'))
$$;

-- A line's serial numbers in that form, in their order, empty ones left out.
CREATE OR REPLACE FUNCTION app_private.line_serials(p_line jsonb) RETURNS text[]
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(array_agg(n.f ORDER BY s.ord), '{}')
  FROM jsonb_array_elements(CASE WHEN jsonb_typeof(p_line -> 'serials') = 'array' THEN p_line -> 'serials' ELSE '[]'::jsonb END)
       WITH ORDINALITY AS s(v, ord)
  CROSS JOIN LATERAL (SELECT app_private.serial_form(s.v #>> '{}') AS f) n
  WHERE jsonb_typeof(s.v) = 'string' AND n.f <> ''
$$;

-- Every serial number on a list of lines, each once. The index below is built over it: a
-- change to what it answers needs the index built again.
CREATE OR REPLACE FUNCTION app_private.sale_serials(p_items jsonb) RETURNS text[]
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(array_agg(DISTINCT f ORDER BY f), '{}')
  FROM jsonb_array_elements(CASE WHEN jsonb_typeof(p_items) = 'array' THEN p_items ELSE '[]'::jsonb END) l
  CROSS JOIN LATERAL unnest(app_private.line_serials(l)) f
$$;

-- The serial numbers that came back on a sale's live returns. A return line names at most as
-- many numbers as units it brings back: only the first of them came back.
CREATE OR REPLACE FUNCTION app_private.sale_serials_back(p_business text, p_sale text) RETURNS text[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(array_agg(DISTINCT f), '{}')
  FROM public.returns r
  CROSS JOIN LATERAL jsonb_array_elements(CASE WHEN jsonb_typeof(r.items) = 'array' THEN r.items ELSE '[]'::jsonb END) l
  CROSS JOIN LATERAL unnest((app_private.line_serials(l))[1:greatest(0, round(
    coalesce(app_private.json_number(l -> 'qty'), 0) * coalesce(nullif(app_private.json_number(l -> 'factor'), 0), 1)))::int]) f
  WHERE r.business_id = p_business AND r.sale_id = p_sale AND r.deleted_at IS NULL
$$;

-- The serial numbers out with a sale's customer: on its lines and not brought back, while the
-- sale stands.
CREATE OR REPLACE FUNCTION app_private.sale_serials_out(p_business text, p_sale text, p_items jsonb, p_stands boolean) RETURNS text[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN NOT coalesce(p_stands, false) THEN '{}'::text[]
    ELSE coalesce((SELECT array_agg(f ORDER BY f) FROM unnest(app_private.sale_serials(p_items)) f
                   WHERE f <> ALL (app_private.sale_serials_back(p_business, p_sale))), '{}') END
$$;

CREATE OR REPLACE FUNCTION app_private.sale_stands(p_kind text, p_status text, p_deleted_at numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(p_kind = 'sale' AND p_status = 'open' AND p_deleted_at IS NULL, false)
$$;

-- A standing sale's serial numbers are looked up among the business's other standing sales.
CREATE INDEX IF NOT EXISTS sales_serials ON public.sales USING gin (app_private.sale_serials(items))
  WHERE kind = 'sale' AND status = 'open' AND deleted_at IS NULL;

-- The serial numbers out with this sale that are out with another standing sale of the business too.
CREATE OR REPLACE FUNCTION app_private.sale_serials_twice(p_business text, p_sale text, p_items jsonb, p_stands boolean) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(jsonb_agg(m.f ORDER BY m.f), '[]'::jsonb)
  FROM unnest(app_private.sale_serials_out(p_business, p_sale, p_items, p_stands)) AS m(f)
  WHERE EXISTS (
    SELECT 1 FROM public.sales o
    WHERE app_private.sale_serials(o.items) @> ARRAY[m.f]
      AND o.kind = 'sale' AND o.status = 'open' AND o.deleted_at IS NULL
      AND o.business_id = p_business AND o.id IS DISTINCT FROM p_sale
      AND m.f = ANY (app_private.sale_serials_out(o.business_id, o.id, o.items, true)))
$$;

CREATE OR REPLACE FUNCTION app_private.sale_serials_twice_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  NEW.serials_twice := app_private.sale_serials_twice(NEW.business_id, NEW.id, NEW.items,
    app_private.sale_stands(NEW.kind, NEW.status, NEW.deleted_at));
  RETURN NEW;
END
$$;

-- The standing sales (but `p_except`) that carry any of the numbers and whose mark differs from
-- what the sales now say are written again with the same content: their own trigger puts the
-- mark right. Each keeps its `updated_at`, so no device's own change to it is overtaken; the
-- new stamp makes every device pull the mark.
CREATE OR REPLACE FUNCTION app_private.remark_serial_sales(p_business text, p_serials text[], p_except text) RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  UPDATE public.sales s SET serials_twice = s.serials_twice
  WHERE app_private.sale_serials(s.items) && p_serials
    AND s.kind = 'sale' AND s.status = 'open' AND s.deleted_at IS NULL
    AND s.business_id = p_business AND s.id IS DISTINCT FROM p_except
    AND s.serials_twice IS DISTINCT FROM app_private.sale_serials_twice(s.business_id, s.id, s.items, true)
$$;

-- A sale's serial numbers came or went (sold, cancelled, deleted, lines changed, or brought
-- back by a return or its undoing): the other sales that carry them are judged again, and for a
-- return its own sale too. A write of a sale that leaves them as they were, the marking itself
-- among them, changes nothing for the others.
CREATE OR REPLACE FUNCTION app_private.serials_moved() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_serials text[] := app_private.sale_serials(NEW.items);
BEGIN
  IF TG_OP = 'UPDATE' THEN
    IF TG_TABLE_NAME = 'sales' THEN
      IF (NEW.items, NEW.kind, NEW.status, NEW.deleted_at) IS NOT DISTINCT FROM (OLD.items, OLD.kind, OLD.status, OLD.deleted_at) THEN
        RETURN NULL;
      END IF;
    END IF;
    v_serials := v_serials || app_private.sale_serials(OLD.items);
  END IF;
  IF cardinality(v_serials) > 0 THEN
    PERFORM app_private.remark_serial_sales(NEW.business_id, v_serials, CASE WHEN TG_TABLE_NAME = 'sales' THEN NEW.id END);
  END IF;
  RETURN NULL;
END
$$;

REVOKE ALL ON FUNCTION app_private.serial_form(text), app_private.line_serials(jsonb), app_private.sale_serials(jsonb),
  app_private.sale_serials_back(text, text), app_private.sale_serials_out(text, text, jsonb, boolean),
  app_private.sale_stands(text, text, numeric), app_private.sale_serials_twice(text, text, jsonb, boolean),
  app_private.sale_serials_twice_row(), app_private.remark_serial_sales(text, text[], text),
  app_private.serials_moved() FROM PUBLIC;
-- The index's expression is worked out as the member who writes the sale: these three only read
-- the lines they are given.
GRANT EXECUTE ON FUNCTION app_private.serial_form(text), app_private.line_serials(jsonb), app_private.sale_serials(jsonb)
  TO authenticated, service_role;

-- Named to fire before the sync stamp (row triggers fire in name order).
DROP TRIGGER IF EXISTS sale_serials_twice ON public.sales;
CREATE TRIGGER sale_serials_twice BEFORE INSERT OR UPDATE ON public.sales
  FOR EACH ROW EXECUTE FUNCTION app_private.sale_serials_twice_row();
DROP TRIGGER IF EXISTS sale_marks_serial_sales ON public.sales;
CREATE TRIGGER sale_marks_serial_sales AFTER INSERT OR UPDATE ON public.sales
  FOR EACH ROW EXECUTE FUNCTION app_private.serials_moved();
DROP TRIGGER IF EXISTS return_marks_serial_sales ON public.returns;
CREATE TRIGGER return_marks_serial_sales AFTER INSERT OR UPDATE ON public.returns
  FOR EACH ROW EXECUTE FUNCTION app_private.serials_moved();

-- Sales stored before this rule: only standing ones with serial numbers can be marked.
UPDATE public.sales s SET serials_twice = s.serials_twice
WHERE s.kind = 'sale' AND s.status = 'open' AND s.deleted_at IS NULL
  AND cardinality(app_private.sale_serials(s.items)) > 0
  AND s.serials_twice IS DISTINCT FROM app_private.sale_serials_twice(s.business_id, s.id, s.items, true);
