-- What only the owner does is refused to a helper by the backend too, whatever the device
-- sends: stock counted, lost or corrected by hand, purchases, starting over or approving a
-- stocktake, a gift card given without a sale, changing another person's expense or cash-up,
-- and changing any stock movement once written. (Cancelling sales and changing payments are
-- judged with the money rules of 0032.) A copy sent again unchanged always passes, so a
-- device's repeated push never fails on it. Re-runnable.

CREATE OR REPLACE FUNCTION app_private.owner_work_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_new jsonb := to_jsonb(NEW);
  v_old jsonb;
  v_stored boolean;
  v_refused boolean := false;
BEGIN
  IF NOT app_private.is_helper_here(NEW.business_id) THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    -- An upsert of a stored row is judged as the update it becomes.
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I t WHERE t.business_id = $1 AND t.id = $2)', TG_TABLE_NAME)
      INTO v_stored USING NEW.business_id, NEW.id;
    IF v_stored THEN
      RETURN NEW;
    END IF;
  ELSE
    IF app_private.kept_out(NEW.updated_at, OLD.updated_at) THEN
      RETURN NEW;
    END IF;
    v_old := to_jsonb(OLD);
    IF app_private.row_content(v_new) = app_private.row_content(v_old) THEN
      RETURN NEW;
    END IF;
  END IF;
  PERFORM app_private.note_contact(NEW.business_id);

  CASE TG_TABLE_NAME
    WHEN 'stock_movements' THEN
      -- Movements are never changed; a helper's till writes those of selling, returns and
      -- layaways, never a correction of the stock.
      v_refused := v_old IS NOT NULL OR v_new ->> 'reason' IN ('adjust', 'loss', 'stocktake', 'purchase', 'void');
    WHEN 'purchases' THEN
      v_refused := true;
    WHEN 'stocktakes' THEN
      -- A helper counts; starting over, cancelling and approving are the owner's.
      v_refused := v_old IS NOT NULL OR v_new ->> 'status' IS DISTINCT FROM 'counting'
                   OR jsonb_typeof(v_new -> 'result') IS DISTINCT FROM 'null'
                   OR jsonb_typeof(v_new -> 'approved_at') IS DISTINCT FROM 'null';
    WHEN 'expenses', 'cash_ups' THEN
      -- Each person's own: whoever first wrote the row.
      v_refused := v_old IS NOT NULL AND (v_old ->> 'owner_id') IS DISTINCT FROM auth.uid()::text;
    WHEN 'gift_cards' THEN
      -- A helper sells a card with its sale (sent before the card); giving one away is the owner's.
      v_refused := v_old IS NOT NULL
        OR NOT coalesce(app_private.json_number(v_new -> 'value') > 0, false)
        OR NOT EXISTS (SELECT 1 FROM public.sales s
                       WHERE s.business_id = NEW.business_id AND s.id = v_new ->> 'sale_id' AND s.kind = 'sale'
                         AND s.status = 'open' AND s.deleted_at IS NULL
                         AND s.total >= app_private.json_number(v_new -> 'value') - 0.005)
        OR EXISTS (SELECT 1 FROM public.gift_cards g
                   WHERE g.business_id = NEW.business_id AND g.sale_id = v_new ->> 'sale_id' AND g.id <> NEW.id);
    ELSE
      v_refused := false;
  END CASE;
  IF v_refused THEN
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
      DETAIL = format('Only the owner does this to %s.', TG_TABLE_NAME);
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.owner_work_row() FROM PUBLIC;

-- Named to fire after the helper's rights (0007) and before the sync stamp.
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['stock_movements', 'purchases', 'stocktakes', 'expenses', 'cash_ups', 'gift_cards'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS owner_work ON public.%I', t);
    EXECUTE format('CREATE TRIGGER owner_work BEFORE INSERT OR UPDATE ON public.%I
                    FOR EACH ROW EXECUTE FUNCTION app_private.owner_work_row()', t);
  END LOOP;
END $$;
