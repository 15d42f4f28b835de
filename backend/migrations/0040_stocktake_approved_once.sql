-- A stocktake is approved once. Two devices that approve one count before either has synced
-- write the same records (the ids of its corrections follow from the stocktake and the
-- product), but what each worked out may differ: the backend keeps the approval that reached
-- it first, with its corrections, and every device ends with that one. An approval is known
-- by its one time: `approved_at` of the stocktake and `moved_at` of each of its corrections.
-- Approving beats cancelling, whichever came later. Re-runnable.

CREATE TABLE IF NOT EXISTS app_private.stocktake_approvals (
  business_id text NOT NULL,
  stocktake_id text NOT NULL,
  approved_at numeric NOT NULL,
  PRIMARY KEY (business_id, stocktake_id)
);

-- The time of the approval that stays: the first one claimed. Only an approved stocktake row
-- claims, never a correction alone: a correction whose approval the backend refuses could
-- otherwise shut out the approval that is let in.
CREATE OR REPLACE FUNCTION app_private.claim_stocktake_approval(p_business text, p_stocktake text, p_at numeric) RETURNS numeric
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_at numeric;
BEGIN
  INSERT INTO app_private.stocktake_approvals (business_id, stocktake_id, approved_at)
  VALUES (p_business, p_stocktake, p_at)
  ON CONFLICT (business_id, stocktake_id) DO NOTHING;
  SELECT a.approved_at INTO v_at FROM app_private.stocktake_approvals a
  WHERE a.business_id = p_business AND a.stocktake_id = p_stocktake;
  RETURN v_at;
END
$$;

-- A write kept out here becomes the stored row, which the sync stamp then sends back to the
-- device that wrote it (app_private.sync_row keeps a copy that is not older).
CREATE OR REPLACE FUNCTION app_private.stocktake_outcome_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_kept numeric;
BEGIN
  IF NEW.status = 'approved' AND NEW.approved_at IS NOT NULL THEN
    v_kept := app_private.claim_stocktake_approval(NEW.business_id, NEW.id, NEW.approved_at);
    IF v_kept IS DISTINCT FROM NEW.approved_at THEN
      -- A second approval: the first stays, also over a row that is not yet approved here
      -- (its own approval row comes in the same push, ahead of the corrections).
      IF TG_OP = 'UPDATE' THEN
        NEW := OLD;
      END IF;
      RETURN NEW;
    END IF;
    IF TG_OP = 'UPDATE' AND OLD.status IS DISTINCT FROM 'approved' THEN
      -- Approving a count another device cancelled: the approval wins, even when older.
      NEW.updated_at := greatest(NEW.updated_at, OLD.updated_at);
    END IF;
  ELSIF TG_OP = 'UPDATE' AND OLD.status = 'approved' THEN
    -- Cancelled (or anything else) over an approval: the approval stays.
    NEW := OLD;
  END IF;
  RETURN NEW;
END
$$;

-- A correction of a stocktake whose kept approval is another one: an update leaves the kept
-- correction in place, an insert is stored as deleted, so that it changes no stock anywhere.
CREATE OR REPLACE FUNCTION app_private.stocktake_correction_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_kept numeric;
BEGIN
  IF NEW.reason IN ('stocktake', 'loss') AND NEW.ref_id IS NOT NULL THEN
    SELECT a.approved_at INTO v_kept FROM app_private.stocktake_approvals a
    WHERE a.business_id = NEW.business_id AND a.stocktake_id = NEW.ref_id;
    IF FOUND AND NEW.moved_at IS DISTINCT FROM v_kept THEN
      IF TG_OP = 'UPDATE' THEN
        NEW := OLD;
      ELSE
        NEW.deleted_at := coalesce(NEW.deleted_at, NEW.updated_at);
      END IF;
    END IF;
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.claim_stocktake_approval(text, text, numeric),
  app_private.stocktake_outcome_row(), app_private.stocktake_correction_row() FROM PUBLIC;

-- Named to fire before the sync stamp (row triggers fire in name order).
DROP TRIGGER IF EXISTS stocktake_outcome ON public.stocktakes;
CREATE TRIGGER stocktake_outcome BEFORE INSERT OR UPDATE ON public.stocktakes
  FOR EACH ROW EXECUTE FUNCTION app_private.stocktake_outcome_row();
DROP TRIGGER IF EXISTS stocktake_correction ON public.stock_movements;
CREATE TRIGGER stocktake_correction BEFORE INSERT OR UPDATE ON public.stock_movements
  FOR EACH ROW EXECUTE FUNCTION app_private.stocktake_correction_row();

-- Approvals stored before this rule: each is the one that stays.
INSERT INTO app_private.stocktake_approvals (business_id, stocktake_id, approved_at)
SELECT s.business_id, s.id, s.approved_at FROM public.stocktakes s
WHERE s.status = 'approved' AND s.approved_at IS NOT NULL
ON CONFLICT (business_id, stocktake_id) DO NOTHING;
