-- What the backend keeps of a shop cannot be moved, frozen or seized by one member, and
-- every device of the shop ends with it. Re-runnable: it replaces the row triggers' functions
-- of 0002 and adds the owner's rule on the business row.

-- How far ahead of the backend's clock a device's `updated_at` is still believed. Ordinary
-- skew (a phone a minute fast) stays within it; a clock that is days or years ahead does not.
--
-- A time beyond it is brought down to the backend's own clock instead of refusing the write.
-- Refusing would keep every sale and change of that device off the backend until its clock is
-- mended, and even then the refused rows would still carry their future time and be refused
-- again. Bringing the time down keeps every write, lets the next real edit by anyone win as it
-- should, and the device learns of its clock from the times the backend answers.
CREATE OR REPLACE FUNCTION app_private.clock_allowance_ms() RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT 300000::numeric $$;

CREATE OR REPLACE FUNCTION app_private.believed_ms(p_at numeric, p_now numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_at > p_now + app_private.clock_allowance_ms() THEN p_now ELSE p_at END
$$;

-- Newer wins, with times believed as above. A write kept out (older, or any second copy of an
-- activity entry) is not dropped in silence: the stored row is stamped anew, so that the
-- device that sent it pulls the row that won at its next pull. A row's key (business_id, id)
-- never changes, whoever asks: an update that would move it into another business is refused.
CREATE OR REPLACE FUNCTION app_private.sync_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  now_ms numeric := floor(extract(epoch FROM clock_timestamp()) * 1000);
BEGIN
  IF TG_OP = 'UPDATE' THEN
    IF NEW.business_id IS DISTINCT FROM OLD.business_id OR NEW.id IS DISTINCT FROM OLD.id THEN
      RAISE EXCEPTION 'record_key_fixed' USING ERRCODE = '42501',
        DETAIL = 'The business_id and id of a stored record never change.';
    END IF;
    IF (TG_NARGS > 0 AND TG_ARGV[0] = 'first_copy')
       OR app_private.believed_ms(NEW.updated_at, now_ms) < app_private.believed_ms(OLD.updated_at, now_ms) THEN
      NEW := OLD;
    ELSE
      NEW.owner_id := OLD.owner_id;
    END IF;
  ELSE
    NEW.owner_id := auth.uid();
  END IF;
  NEW.updated_at := app_private.believed_ms(NEW.updated_at, now_ms);
  NEW.server_updated_at := app_private.next_stamp(NEW.business_id);
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION app_private.sync_business_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  now_ms numeric := floor(extract(epoch FROM clock_timestamp()) * 1000);
BEGIN
  IF TG_OP = 'UPDATE' THEN
    IF NEW.id IS DISTINCT FROM OLD.id THEN
      RAISE EXCEPTION 'record_key_fixed' USING ERRCODE = '42501',
        DETAIL = 'The id of a stored business never changes.';
    END IF;
    IF app_private.believed_ms(NEW.updated_at, now_ms) < app_private.believed_ms(OLD.updated_at, now_ms) THEN
      NEW := OLD;
    ELSE
      NEW.owner_id := OLD.owner_id;
    END IF;
  ELSE
    NEW.owner_id := auth.uid();
  END IF;
  NEW.updated_at := app_private.believed_ms(NEW.updated_at, now_ms);
  NEW.server_updated_at := app_private.next_stamp(NEW.id);
  RETURN NEW;
END
$$;

-- The business row is the owner's: its name, settings (the helpers' rights among them), kind,
-- tax details and deletion. No screen of a helper writes it, so a signed-in caller who is not
-- the owner changes none of it. Starting a business of one's own (an insert) stays open to
-- anyone; the service role (operators, server functions) is not a signed-in member and passes.
-- A row trigger rather than a policy: it judges only the row being changed, never other
-- businesses that a scan happens to pass.
CREATE OR REPLACE FUNCTION app_private.owner_changes_business() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF coalesce(auth.jwt() ->> 'role', '') = 'authenticated' AND NOT app_private.is_owner(OLD.id) THEN
    RAISE EXCEPTION 'not_owner' USING ERRCODE = '42501',
      DETAIL = 'Only the owner can change the business.';
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.clock_allowance_ms(), app_private.believed_ms(numeric, numeric),
  app_private.owner_changes_business() FROM PUBLIC;

-- Row triggers fire in name order: the owner's rule before the sync stamp.
DROP TRIGGER IF EXISTS owner_changes_business ON public.businesses;
CREATE TRIGGER owner_changes_business BEFORE UPDATE ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION app_private.owner_changes_business();

-- Rows stored before this rule with a time far ahead would still freeze their record until
-- that time: bring them down now (the trigger above does it on any write of the row).
DO $$
DECLARE
  t text;
  synced text[] := ARRAY['businesses', 'customers', 'suppliers', 'products', 'sales', 'payments',
    'stock_movements', 'purchases', 'expenses', 'cash_ups', 'returns', 'reminder_log', 'deliveries',
    'appointments', 'production_runs', 'layaways', 'gift_cards', 'stocktakes', 'stocktake_counts',
    'activity_log', 'mpesa_inbox', 'etims_invoices'];
BEGIN
  FOREACH t IN ARRAY synced LOOP
    EXECUTE format(
      'UPDATE public.%I SET updated_at = floor(extract(epoch FROM clock_timestamp()) * 1000)
       WHERE updated_at > floor(extract(epoch FROM clock_timestamp()) * 1000) + app_private.clock_allowance_ms()', t);
  END LOOP;
END $$;
