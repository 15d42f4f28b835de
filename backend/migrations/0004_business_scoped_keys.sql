-- Databases made before records were keyed by (business_id, id): switch their keys.
-- Re-runnable: a table already keyed that way is left alone.
DO $$
DECLARE
  t text;
  pk_name text;
  pk_cols text;
BEGIN
  FOREACH t IN ARRAY ARRAY['customers', 'suppliers', 'products', 'sales', 'payments',
    'stock_movements', 'purchases', 'expenses', 'cash_ups', 'returns', 'reminder_log', 'deliveries',
    'appointments', 'production_runs', 'layaways', 'gift_cards', 'stocktakes', 'stocktake_counts',
    'activity_log', 'mpesa_inbox', 'etims_invoices'] LOOP
    SELECT c.conname, string_agg(a.attname, ',' ORDER BY k.ord)
      INTO pk_name, pk_cols
    FROM pg_constraint c
    CROSS JOIN LATERAL unnest(c.conkey) WITH ORDINALITY AS k(attnum, ord)
    JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.attnum
    WHERE c.conrelid = format('public.%I', t)::regclass AND c.contype = 'p'
    GROUP BY c.conname;
    IF pk_cols IS DISTINCT FROM 'business_id,id' THEN
      IF pk_name IS NOT NULL THEN
        EXECUTE format('ALTER TABLE public.%I DROP CONSTRAINT %I', t, pk_name);
      END IF;
      EXECUTE format('ALTER TABLE public.%I ADD PRIMARY KEY (business_id, id)', t);
    END IF;
  END LOOP;
END $$;
