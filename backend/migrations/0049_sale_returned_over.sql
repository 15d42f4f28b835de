-- Two tills that had not synced may each take back the same goods of one sale: each refused to
-- take back more than it knew was left. The refunds have been handed over and the goods came
-- in at both, so both returns stay; the backend marks on the sale the value its live returns
-- brought back beyond what it sold, so that screens that do not read the returns (Today) show
-- it, and a device that syncs late learns of it at its next pull. A sale voided on one device
-- while it was returned on another sold nothing against those returns: the void took back all
-- it had, so all they brought back counts. Like a gift card's `overspent` (0042, 0043), the
-- mark is the backend's alone: whatever a device sends in it is worked out again, and the rules
-- that tell a member's change from a copy leave it out. Re-runnable.

ALTER TABLE public.sales ADD COLUMN IF NOT EXISTS returned_over numeric NOT NULL DEFAULT 0;

-- A sale's returns are read at every write of the sale and of its returns.
CREATE INDEX IF NOT EXISTS returns_sale ON public.returns (business_id, sale_id) WHERE sale_id IS NOT NULL;

-- How a line is told apart from the sale's other lines when counting what came back: by its
-- product (its name for an item typed by hand) and its unit, as the till counts it.
CREATE OR REPLACE FUNCTION app_private.return_line_key(p_line jsonb) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(p_line ->> 'product_id', p_line ->> 'name', '') || '|' || coalesce(p_line ->> 'unit', '')
$$;

-- For each line key, the quantity its live returns brought back beyond what the sale sold, at
-- the value they came back at; summed over the keys, to the cent. A sale that does not stand
-- (void, deleted) sold nothing against them.
CREATE OR REPLACE FUNCTION app_private.sale_returned_over(p_business text, p_sale text, p_items jsonb, p_stands boolean) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  WITH back AS (
    SELECT app_private.return_line_key(l) AS k,
           sum(coalesce(app_private.json_number(l -> 'qty'), 0)) AS qty,
           sum(coalesce(app_private.json_number(l -> 'line_total'), 0)) AS value
    FROM public.returns r
    CROSS JOIN LATERAL jsonb_array_elements(CASE WHEN jsonb_typeof(r.items) = 'array' THEN r.items ELSE '[]'::jsonb END) l
    WHERE r.business_id = p_business AND r.sale_id = p_sale AND r.deleted_at IS NULL
    GROUP BY 1
  ), sold AS (
    SELECT app_private.return_line_key(l) AS k, sum(coalesce(app_private.json_number(l -> 'qty'), 0)) AS qty
    FROM jsonb_array_elements(CASE WHEN p_stands AND jsonb_typeof(p_items) = 'array' THEN p_items ELSE '[]'::jsonb END) l
    GROUP BY 1
  )
  SELECT greatest(round(coalesce(sum(
           CASE WHEN b.qty > 0 AND round(b.qty - coalesce(s.qty, 0), 6) > 0
                THEN round(b.qty - coalesce(s.qty, 0), 6) * b.value / b.qty ELSE 0 END), 0), 2), 0)
  FROM back b LEFT JOIN sold s ON s.k = b.k
$$;

CREATE OR REPLACE FUNCTION app_private.sale_returned_over_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  NEW.returned_over := app_private.sale_returned_over(NEW.business_id, NEW.id, NEW.items,
    NEW.status IS DISTINCT FROM 'void' AND NEW.deleted_at IS NULL);
  RETURN NEW;
END
$$;

-- A sale whose mark differs from what its returns now say is written again with the same
-- content: its own trigger puts the mark right. The sale keeps its `updated_at`, so no device's
-- own change to it is overtaken; the new stamp makes every device pull the mark.
CREATE OR REPLACE FUNCTION app_private.remark_sale(p_business text, p_sale text) RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  UPDATE public.sales s SET returned_over = s.returned_over
  WHERE s.business_id = p_business AND s.id = p_sale
    AND s.returned_over IS DISTINCT FROM app_private.sale_returned_over(s.business_id, s.id, s.items,
      s.status IS DISTINCT FROM 'void' AND s.deleted_at IS NULL)
$$;

CREATE OR REPLACE FUNCTION app_private.return_marks_sale() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF NEW.sale_id IS NOT NULL THEN
    PERFORM app_private.remark_sale(NEW.business_id, NEW.sale_id);
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.sale_id IS NOT NULL AND OLD.sale_id IS DISTINCT FROM NEW.sale_id THEN
    PERFORM app_private.remark_sale(OLD.business_id, OLD.sale_id);
  END IF;
  RETURN NULL;
END
$$;

-- The mark is not what a device wrote (0043 left out the card's the same way).
CREATE OR REPLACE FUNCTION app_private.row_content(p_row jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_row - 'updated_at' - 'server_updated_at' - 'owner_id' - 'overspent' - 'returned_over'
$$;

REVOKE ALL ON FUNCTION app_private.return_line_key(jsonb), app_private.sale_returned_over(text, text, jsonb, boolean),
  app_private.sale_returned_over_row(), app_private.remark_sale(text, text), app_private.return_marks_sale(),
  app_private.row_content(jsonb) FROM PUBLIC;

-- Named to fire before the sync stamp (row triggers fire in name order).
DROP TRIGGER IF EXISTS sale_returned_over ON public.sales;
CREATE TRIGGER sale_returned_over BEFORE INSERT OR UPDATE ON public.sales
  FOR EACH ROW EXECUTE FUNCTION app_private.sale_returned_over_row();
DROP TRIGGER IF EXISTS return_marks_sale ON public.returns;
CREATE TRIGGER return_marks_sale AFTER INSERT OR UPDATE ON public.returns
  FOR EACH ROW EXECUTE FUNCTION app_private.return_marks_sale();

-- Sales stored before this rule: only those with returns can be marked.
UPDATE public.sales s SET returned_over = s.returned_over
WHERE EXISTS (SELECT 1 FROM public.returns r WHERE r.business_id = s.business_id AND r.sale_id = s.id)
  AND s.returned_over IS DISTINCT FROM app_private.sale_returned_over(s.business_id, s.id, s.items,
    s.status IS DISTINCT FROM 'void' AND s.deleted_at IS NULL);
