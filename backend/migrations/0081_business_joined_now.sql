-- A shop joins when the backend first stores it: the `created_at` a signed-in caller sends
-- with a new business is replaced by the backend's own time, whatever it says. A time in the
-- past counted too before: a rival who inserted a shop with an owner's number and a year-old
-- time made the number "a shop that joined before", and the rep who saved it lost the
-- owner's real sign-up. Changes keep the first time stored, as before; operators and the
-- server functions (no signed-in session) still set what they set. Re-runnable: it replaces
-- the row function of 0060.

CREATE OR REPLACE FUNCTION app_private.business_joined_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF coalesce(auth.jwt() ->> 'role', '') <> 'authenticated' THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    NEW.created_at := OLD.created_at;
  ELSE
    NEW.created_at := app_private.now_ms();
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.business_joined_row() FROM PUBLIC, anon, authenticated;
