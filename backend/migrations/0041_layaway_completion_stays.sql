-- A layaway cancelled on one device and paid off on another, before either synced: the same
-- rule as on the devices (web/lib/selling/layaway-settle.ts) decides which act stays, whichever
-- reached the backend last. The completion stays while its sale stands (live, open, made from
-- this layaway): the customer paid the rest and took the goods. A completion whose sale was
-- voided since no longer counts, so a layaway reopened by voiding its sale can be cancelled.
-- The devices undo the cancelling's stock and refund themselves, with their own records.
-- Re-runnable.

CREATE OR REPLACE FUNCTION app_private.layaway_sale_stands(p_business text, p_layaway text, p_sale text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT EXISTS (
    SELECT 1 FROM public.sales s
    WHERE s.business_id = p_business AND s.id = p_sale AND s.layaway_id = p_layaway
      AND s.kind = 'sale' AND s.status = 'open' AND s.deleted_at IS NULL)
$$;

-- A write kept out here becomes the stored row, which the sync stamp then sends back to the
-- device that wrote it (app_private.sync_row keeps a copy that is not older).
CREATE OR REPLACE FUNCTION app_private.layaway_outcome_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF OLD.status = 'completed' AND NEW.status = 'cancelled'
     AND app_private.layaway_sale_stands(OLD.business_id, OLD.id, OLD.sale_id) THEN
    NEW := OLD;
  ELSIF OLD.status = 'cancelled' AND NEW.status = 'completed'
     AND app_private.layaway_sale_stands(NEW.business_id, NEW.id, NEW.sale_id) THEN
    -- The completion wins also when the cancelling was written later.
    NEW.updated_at := greatest(NEW.updated_at, OLD.updated_at);
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.layaway_sale_stands(text, text, text), app_private.layaway_outcome_row() FROM PUBLIC;

-- Named to fire before the sync stamp (row triggers fire in name order). A sale is pushed
-- before its layaway, so the completion's sale is here when the layaway comes.
DROP TRIGGER IF EXISTS layaway_outcome ON public.layaways;
CREATE TRIGGER layaway_outcome BEFORE UPDATE ON public.layaways
  FOR EACH ROW EXECUTE FUNCTION app_private.layaway_outcome_row();
