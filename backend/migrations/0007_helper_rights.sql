-- What a helper may write follows the rights the owner gave them in the business settings, on
-- the backend as on the device: a helper without the `products` right writes no product
-- (adding, editing, prices, barcodes), one without `expenses` writes no expense. A device that
-- is not the app, or an app that has not yet pulled a changed right, is held to the same rule.
-- Re-runnable.

-- A right of the calling helper in a business: the stored `can` value when it is a boolean,
-- else the default (credit and expenses on, prices and products off).
CREATE OR REPLACE FUNCTION app_private.helper_may(p_business text, p_right text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN jsonb_typeof(b.settings -> 'helpers' -> (auth.uid()::text) -> 'can' -> p_right) = 'boolean'
      THEN (b.settings -> 'helpers' -> (auth.uid()::text) -> 'can' ->> p_right)::boolean
    ELSE p_right IN ('credit', 'expenses')
  END
  FROM (SELECT 1) one
  LEFT JOIN public.businesses b ON b.id = p_business
$$;

-- The row rule: the right to check is the trigger's argument. Owners, the service role and
-- callers who are not members (whom the row policies already refuse) are not judged here.
CREATE OR REPLACE FUNCTION app_private.helper_rights_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF coalesce(auth.jwt() ->> 'role', '') = 'authenticated'
     AND app_private.is_member(NEW.business_id)
     AND NOT app_private.is_owner(NEW.business_id)
     AND NOT coalesce(app_private.helper_may(NEW.business_id, TG_ARGV[0]), false) THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = format('The owner has not given this helper the right %s.', TG_ARGV[0]);
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.helper_may(text, text), app_private.helper_rights_row() FROM PUBLIC;

-- Row triggers fire in name order: the helper's rights before the sync stamp.
DROP TRIGGER IF EXISTS helper_rights ON public.products;
CREATE TRIGGER helper_rights BEFORE INSERT OR UPDATE ON public.products
  FOR EACH ROW EXECUTE FUNCTION app_private.helper_rights_row('products');
DROP TRIGGER IF EXISTS helper_rights ON public.expenses;
CREATE TRIGGER helper_rights BEFORE INSERT OR UPDATE ON public.expenses
  FOR EACH ROW EXECUTE FUNCTION app_private.helper_rights_row('expenses');
