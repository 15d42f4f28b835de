-- A suspended business's records stay as they are on the backend: its members' writes are
-- refused until the operator lifts the suspension, whatever a device does. Re-runnable.

-- Raises rather than answering false, so that the refusal carries its reason instead of the
-- generic row-level security message.
CREATE OR REPLACE FUNCTION app_private.writable(p_business text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM app_private.business_flags f WHERE f.business_id = p_business AND f.suspended) THEN
    RAISE EXCEPTION 'suspended' USING ERRCODE = '42501';
  END IF;
  RETURN true;
END
$$;

REVOKE ALL ON FUNCTION app_private.writable(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION app_private.writable(text) TO authenticated, service_role;

-- Restrictive policies narrow the members' own ones; service_role (server functions filling
-- mpesa_inbox and etims_invoices, the operator) is not subject to row-level security.
DO $$
DECLARE
  t text;
  col text;
  synced text[] := ARRAY['businesses', 'customers', 'suppliers', 'products', 'sales', 'payments',
    'stock_movements', 'purchases', 'expenses', 'cash_ups', 'returns', 'reminder_log', 'deliveries',
    'appointments', 'production_runs', 'layaways', 'gift_cards', 'stocktakes', 'stocktake_counts',
    'activity_log', 'mpesa_inbox', 'etims_invoices'];
BEGIN
  FOREACH t IN ARRAY synced LOOP
    col := CASE WHEN t = 'businesses' THEN 'id' ELSE 'business_id' END;
    EXECUTE format('DROP POLICY IF EXISTS not_suspended_add ON public.%I', t);
    EXECUTE format('DROP POLICY IF EXISTS not_suspended_change ON public.%I', t);
    EXECUTE format('CREATE POLICY not_suspended_add ON public.%I AS RESTRICTIVE FOR INSERT TO authenticated
                    WITH CHECK (app_private.writable(%I))', t, col);
    EXECUTE format('CREATE POLICY not_suspended_change ON public.%I AS RESTRICTIVE FOR UPDATE TO authenticated
                    USING (true) WITH CHECK (app_private.writable(%I))', t, col);
  END LOOP;
END $$;
