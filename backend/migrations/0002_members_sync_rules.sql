-- Membership, the sync contract and row-level security. Re-runnable.

-- Functions are not callable by everyone unless a migration grants it.
ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;

CREATE SCHEMA IF NOT EXISTS app_private;
REVOKE ALL ON SCHEMA app_private FROM PUBLIC;
GRANT USAGE ON SCHEMA app_private TO anon, authenticated, service_role;

CREATE TABLE IF NOT EXISTS public.members (
  business_id text NOT NULL,
  user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
  role text NOT NULL CHECK (role IN ('owner', 'helper')),
  display_name text NOT NULL DEFAULT '',
  created_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (business_id, user_id)
);
CREATE INDEX IF NOT EXISTS members_user ON public.members (user_id);
-- One owner per business.
CREATE UNIQUE INDEX IF NOT EXISTS members_one_owner ON public.members (business_id) WHERE role = 'owner';

-- The businesses the caller belongs to. Used by every policy as an uncorrelated subquery, so
-- it runs once per statement rather than once per row.
CREATE OR REPLACE FUNCTION app_private.my_businesses() RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT m.business_id FROM public.members m WHERE m.user_id = auth.uid()
$$;

CREATE OR REPLACE FUNCTION app_private.is_member(p_business text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM public.members m WHERE m.business_id = p_business AND m.user_id = auth.uid())
$$;

CREATE OR REPLACE FUNCTION app_private.is_owner(p_business text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM public.members m
                 WHERE m.business_id = p_business AND m.user_id = auth.uid() AND m.role = 'owner')
$$;

-- One clock per business. Taking its row lock serialises the writers of a business, and the
-- time is read only once the lock is held, so stamps follow commit order: a reader can never
-- see a later stamp before an earlier one has committed. The +1 µs keeps stamps strictly
-- increasing even when the system clock stands still or steps back.
CREATE TABLE IF NOT EXISTS app_private.sync_clocks (
  business_id text PRIMARY KEY,
  last timestamptz NOT NULL
);

CREATE OR REPLACE FUNCTION app_private.next_stamp(p_business text) RETURNS text
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  INSERT INTO app_private.sync_clocks AS c (business_id, last)
  VALUES (p_business, clock_timestamp())
  ON CONFLICT (business_id) DO UPDATE
    SET last = greatest(clock_timestamp(), c.last + interval '1 microsecond')
  RETURNING to_char(last AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"')
$$;

-- Newer wins: an incoming row replaces the stored one only when its updated_at is not older.
-- With the argument 'first_copy' (activity_log) a stored row is never replaced.
-- The device never sets server_updated_at or owner_id; whatever it sends is overwritten.
CREATE OR REPLACE FUNCTION app_private.sync_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF TG_OP = 'UPDATE' THEN
    IF TG_NARGS > 0 AND TG_ARGV[0] = 'first_copy' THEN
      RETURN NULL;
    END IF;
    IF NEW.updated_at < OLD.updated_at THEN
      RETURN NULL;
    END IF;
    NEW.owner_id := OLD.owner_id;
  ELSE
    NEW.owner_id := auth.uid();
  END IF;
  NEW.server_updated_at := app_private.next_stamp(NEW.business_id);
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION app_private.sync_business_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF TG_OP = 'UPDATE' THEN
    IF NEW.updated_at < OLD.updated_at THEN
      RETURN NULL;
    END IF;
    NEW.owner_id := OLD.owner_id;
  ELSE
    NEW.owner_id := auth.uid();
  END IF;
  NEW.server_updated_at := app_private.next_stamp(NEW.id);
  RETURN NEW;
END
$$;

-- Whoever creates a business becomes its owner.
CREATE OR REPLACE FUNCTION app_private.business_created() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF auth.uid() IS NOT NULL THEN
    INSERT INTO public.members (business_id, user_id, role)
    VALUES (NEW.id, auth.uid(), 'owner')
    ON CONFLICT DO NOTHING;
  END IF;
  RETURN NULL;
END
$$;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA app_private FROM PUBLIC;
GRANT EXECUTE ON FUNCTION app_private.my_businesses(), app_private.is_member(text), app_private.is_owner(text)
  TO authenticated, service_role;

DO $$
DECLARE
  t text;
  synced text[] := ARRAY['businesses', 'customers', 'suppliers', 'products', 'sales', 'payments',
    'stock_movements', 'purchases', 'expenses', 'cash_ups', 'returns', 'reminder_log', 'deliveries',
    'appointments', 'production_runs', 'layaways', 'gift_cards', 'stocktakes', 'stocktake_counts',
    'activity_log', 'mpesa_inbox', 'etims_invoices'];
BEGIN
  FOREACH t IN ARRAY synced LOOP
    EXECUTE format('ALTER TABLE public.%I ENABLE ROW LEVEL SECURITY', t);
    EXECUTE format('REVOKE ALL ON public.%I FROM anon, authenticated', t);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE ON public.%I TO authenticated', t);
    EXECUTE format('GRANT ALL ON public.%I TO service_role', t);
    EXECUTE format('DROP TRIGGER IF EXISTS sync_row ON public.%I', t);
    EXECUTE format('DROP POLICY IF EXISTS members_read ON public.%I', t);
    EXECUTE format('DROP POLICY IF EXISTS members_add ON public.%I', t);
    EXECUTE format('DROP POLICY IF EXISTS members_change ON public.%I', t);
    IF t = 'businesses' THEN
      EXECUTE 'CREATE TRIGGER sync_row BEFORE INSERT OR UPDATE ON public.businesses
               FOR EACH ROW EXECUTE FUNCTION app_private.sync_business_row()';
      EXECUTE 'DROP TRIGGER IF EXISTS business_created ON public.businesses';
      EXECUTE 'CREATE TRIGGER business_created AFTER INSERT ON public.businesses
               FOR EACH ROW EXECUTE FUNCTION app_private.business_created()';
      -- The creator's own clause lets an upsert of a new business see the row it proposes
      -- (an upsert checks the new row against the read policy before membership exists).
      EXECUTE 'CREATE POLICY members_read ON public.businesses FOR SELECT TO authenticated
               USING (id IN (SELECT app_private.my_businesses()) OR owner_id = auth.uid())';
      -- Any signed-in user may start a business; an existing id goes down the update path.
      EXECUTE 'CREATE POLICY members_add ON public.businesses FOR INSERT TO authenticated
               WITH CHECK (auth.uid() IS NOT NULL)';
      EXECUTE 'CREATE POLICY members_change ON public.businesses FOR UPDATE TO authenticated
               USING (id IN (SELECT app_private.my_businesses()))
               WITH CHECK (id IN (SELECT app_private.my_businesses()))';
    ELSE
      EXECUTE format('CREATE TRIGGER sync_row BEFORE INSERT OR UPDATE ON public.%I
                      FOR EACH ROW EXECUTE FUNCTION app_private.sync_row(%L)', t,
                     CASE WHEN t = 'activity_log' THEN 'first_copy' ELSE 'newer_wins' END);
      EXECUTE format('CREATE POLICY members_read ON public.%I FOR SELECT TO authenticated
                      USING (business_id IN (SELECT app_private.my_businesses()))', t);
      EXECUTE format('CREATE POLICY members_add ON public.%I FOR INSERT TO authenticated
                      WITH CHECK (business_id IN (SELECT app_private.my_businesses()))', t);
      EXECUTE format('CREATE POLICY members_change ON public.%I FOR UPDATE TO authenticated
                      USING (business_id IN (SELECT app_private.my_businesses()))
                      WITH CHECK (business_id IN (SELECT app_private.my_businesses()))', t);
    END IF;
  END LOOP;
END $$;

ALTER TABLE public.members ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON public.members FROM anon, authenticated;
GRANT SELECT, DELETE ON public.members TO authenticated;
GRANT ALL ON public.members TO service_role;
DROP POLICY IF EXISTS members_read ON public.members;
CREATE POLICY members_read ON public.members FOR SELECT TO authenticated
  USING (business_id IN (SELECT app_private.my_businesses()));
-- The owner removes helpers; nobody removes the owner this way.
DROP POLICY IF EXISTS owner_removes_helpers ON public.members;
CREATE POLICY owner_removes_helpers ON public.members FOR DELETE TO authenticated
  USING (role = 'helper' AND app_private.is_owner(business_id));
