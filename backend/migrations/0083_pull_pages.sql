-- One page of a pull: the rows of a business changed after a cursor, in (server_updated_at, id)
-- order, after the last row of the previous page. Re-runnable.
--
-- Asked of the table itself, the planner chose the plan by its estimate of the rows past the
-- cursor: with statistics older than a big push (or a business far larger than a table's
-- average one) it expected a dozen rows, read every row after the cursor by bitmap and sorted
-- them for each page, so a 40,000-row table's first pages cost three times its last ones. Here
-- the page is read by the table's pull index from the cursor on and stops after the page's
-- rows: the keyset step is a row comparison, which the index can start at, and sorting is off,
-- so no estimate makes the plan read more. Row-level security applies as for any read of the
-- table (the function runs with the caller's rights).

CREATE OR REPLACE FUNCTION public.pull_page(
  p_table text,
  p_business text,
  p_cursor text,
  p_after_stamp text DEFAULT NULL,
  p_after_id text DEFAULT NULL,
  p_limit integer DEFAULT 500
) RETURNS SETOF json
LANGUAGE plpgsql STABLE SECURITY INVOKER
SET search_path = pg_catalog, pg_temp
SET enable_sort = off
AS $$
DECLARE
  v_limit integer := least(greatest(coalesce(p_limit, 500), 1), 1000);
BEGIN
  IF p_table IS NULL OR NOT p_table = ANY (ARRAY['businesses', 'customers', 'suppliers', 'products', 'sales', 'payments',
      'stock_movements', 'purchases', 'expenses', 'cash_ups', 'returns', 'reminder_log', 'deliveries', 'appointments',
      'production_runs', 'layaways', 'gift_cards', 'stocktakes', 'stocktake_counts', 'activity_log', 'mpesa_inbox',
      'etims_invoices']) THEN
    RAISE EXCEPTION 'not a synchronised table' USING ERRCODE = '22023';
  END IF;
  IF p_business IS NULL OR p_cursor IS NULL OR (p_after_stamp IS NULL) <> (p_after_id IS NULL) THEN
    RAISE EXCEPTION 'a business, a cursor, and the previous row in full or not at all' USING ERRCODE = '22023';
  END IF;
  IF p_table = 'businesses' THEN
    -- One row at most: its key.
    RETURN QUERY
      SELECT row_to_json(b) FROM public.businesses AS b
      WHERE b.id = p_business
        AND CASE WHEN p_after_stamp IS NULL THEN b.server_updated_at > p_cursor
                 ELSE (b.server_updated_at, b.id) > (p_after_stamp, p_after_id) END;
    RETURN;
  END IF;
  IF p_after_stamp IS NULL THEN
    RETURN QUERY EXECUTE format(
      'SELECT row_to_json(t) FROM public.%I AS t
       WHERE t.business_id = $1 AND t.server_updated_at > $2
       ORDER BY t.server_updated_at, t.id LIMIT $3', p_table)
      USING p_business, p_cursor, v_limit;
  ELSE
    RETURN QUERY EXECUTE format(
      'SELECT row_to_json(t) FROM public.%I AS t
       WHERE t.business_id = $1 AND (t.server_updated_at, t.id) > ($2, $3)
       ORDER BY t.server_updated_at, t.id LIMIT $4', p_table)
      USING p_business, p_after_stamp, p_after_id, v_limit;
  END IF;
END
$$;

REVOKE ALL ON FUNCTION public.pull_page(text, text, text, text, text, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.pull_page(text, text, text, text, text, integer) TO authenticated, service_role;
