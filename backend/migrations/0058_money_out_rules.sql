-- Money a helper's till hands out, and the records that say why, hold on the backend too:
-- * A payment out is a return's refund (no more than that return gives back) or the refund of
--   a layaway the helper cancelled (no more than was paid on it, less the shop's fee, and only
--   with the credit right); never money out tied to nothing. A gift card's money back is 0050's.
-- * A return gives back only lines its sale sold, no more of each than the sale sold counting
--   the person's own earlier returns of it, at no more than the sale charged, and refunds no
--   more than it is worth nor more than was paid; once stored, only the owner changes it.
-- * A layaway cancelled by a helper needs the credit right and keeps the shop's own fee.
-- * An expense is an amount above 0, and once saved only the owner changes or deletes it.
-- * A helper counts only their own cash: a cash-up under their own name, one a day.
-- * Removing or bringing back a delivery or a booking is the owner's.
-- Two tills that had not synced may each have returned the same goods; both returns and their
-- refunds stay (0049), so a return is held to what its own writer could have known.
-- Devices send a payment out after the returns and layaways it belongs to. A copy sent again
-- unchanged always passes. Re-runnable.

CREATE INDEX IF NOT EXISTS payments_customer ON public.payments (business_id, customer_id) WHERE customer_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS payments_layaway ON public.payments (business_id, layaway_id) WHERE layaway_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS returns_customer ON public.returns (business_id, customer_id) WHERE customer_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS cash_ups_day ON public.cash_ups (business_id, day);

-- What a row trigger judges of a write: `none` when no helper's rule applies (the writer is no
-- helper, the copy is sent again unchanged, or the sync keeps it out as older), `new` for a row
-- not stored yet, `change` for a stored one it changes. An upsert of a stored row is judged as
-- the update it becomes.
CREATE OR REPLACE FUNCTION app_private.helper_write(p_table text, p_op text, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_stored boolean;
BEGIN
  IF NOT app_private.is_helper_here(p_new ->> 'business_id') THEN
    RETURN 'none';
  END IF;
  IF p_op = 'INSERT' THEN
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I t WHERE t.business_id = $1 AND t.id = $2)', p_table)
      INTO v_stored USING p_new ->> 'business_id', p_new ->> 'id';
    RETURN CASE WHEN v_stored THEN 'none' ELSE 'new' END;
  END IF;
  IF app_private.kept_out((p_new ->> 'updated_at')::numeric, (p_old ->> 'updated_at')::numeric)
     OR app_private.row_content(p_new) = app_private.row_content(p_old) THEN
    RETURN 'none';
  END IF;
  RETURN 'change';
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Returns.

-- Why a helper's new return is refused, or null. What was paid is the sale's own money for a
-- walk-in sale, and the customer's money for a customer's sale (a customer's payments settle
-- their sales together).
CREATE OR REPLACE FUNCTION app_private.return_refusal(p_return public.returns) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_sale public.sales;
  v_items jsonb := CASE WHEN jsonb_typeof(p_return.items) = 'array' THEN p_return.items END;
  v_sold jsonb;
  v_lines numeric;
  v_mine numeric;
  v_paid numeric;
  v_refunded numeric;
BEGIN
  SELECT * INTO v_sale FROM public.sales s WHERE s.business_id = p_return.business_id AND s.id = p_return.sale_id;
  IF v_sale.id IS NULL OR v_sale.kind IS DISTINCT FROM 'sale' THEN
    RETURN 'sale';
  END IF;
  IF p_return.customer_id IS DISTINCT FROM v_sale.customer_id THEN
    RETURN 'customer';
  END IF;
  IF v_items IS NULL THEN
    RETURN 'items';
  END IF;
  v_sold := CASE WHEN jsonb_typeof(v_sale.items) = 'array' THEN v_sale.items ELSE '[]' END;

  -- Each line: a quantity above 0 of a line the sale sold, valued at no more than the sale
  -- charged a unit of it.
  IF EXISTS (
    SELECT 1 FROM jsonb_array_elements(v_items) l
    LEFT JOIN LATERAL (
      SELECT sum(coalesce(app_private.json_number(s -> 'qty'), 0)) AS qty,
             sum(coalesce(app_private.json_number(s -> 'line_total'), 0)) AS value
      FROM jsonb_array_elements(v_sold) s WHERE app_private.return_line_key(s) = app_private.return_line_key(l)) k ON true
    WHERE NOT coalesce(app_private.json_number(l -> 'qty') > 0, false)
       OR NOT coalesce(app_private.json_number(l -> 'line_total') >= 0, false)
       OR NOT coalesce(k.qty > 0, false)
       OR app_private.json_number(l -> 'line_total')
          > app_private.json_number(l -> 'qty') * greatest(k.value, 0) / nullif(k.qty, 0) + 0.01) THEN
    RETURN 'line';
  END IF;

  -- No more of a line than the sale sold, with what this person already took back of it.
  IF EXISTS (
    SELECT 1 FROM (
      SELECT app_private.return_line_key(l) AS k, sum(app_private.json_number(l -> 'qty')) AS qty
      FROM (SELECT v_items AS items
            UNION ALL
            SELECT r.items FROM public.returns r
            WHERE r.business_id = p_return.business_id AND r.sale_id = v_sale.id AND r.id <> p_return.id
              AND r.deleted_at IS NULL AND r.owner_id = auth.uid() AND jsonb_typeof(r.items) = 'array') mine,
           jsonb_array_elements(mine.items) l
      GROUP BY 1) back
    JOIN (SELECT app_private.return_line_key(s) AS k, sum(coalesce(app_private.json_number(s -> 'qty'), 0)) AS qty
          FROM jsonb_array_elements(v_sold) s GROUP BY 1) sold ON sold.k = back.k
    WHERE round(back.qty - sold.qty, 6) > 0) THEN
    RETURN 'quantity';
  END IF;

  SELECT coalesce(sum(app_private.json_number(l -> 'line_total')), 0) INTO v_lines FROM jsonb_array_elements(v_items) l;
  SELECT coalesce(sum(coalesce(r.total, 0)), 0) INTO v_mine FROM public.returns r
  WHERE r.business_id = p_return.business_id AND r.sale_id = v_sale.id AND r.id <> p_return.id
    AND r.deleted_at IS NULL AND r.owner_id = auth.uid();
  IF p_return.total IS NULL OR p_return.total < 0 OR p_return.total > v_lines + 0.005
     OR p_return.total + v_mine > coalesce(v_sale.total, 0) + 0.005 THEN
    RETURN 'total';
  END IF;

  IF coalesce(p_return.refund, 0) < 0 OR coalesce(p_return.refund, 0) > p_return.total + 0.005 THEN
    RETURN 'refund';
  END IF;
  IF coalesce(p_return.refund, 0) > 0 THEN
    SELECT coalesce(sum(coalesce(p.amount, 0)), 0) INTO v_paid FROM public.payments p
    WHERE p.business_id = p_return.business_id AND p.direction = 'in' AND p.deleted_at IS NULL
      AND CASE WHEN v_sale.customer_id IS NULL THEN p.sale_id = v_sale.id
               -- A layaway's deposit is the customer's money only once the layaway is a sale.
               ELSE (p.customer_id = v_sale.customer_id AND NOT (p.layaway_id IS NOT NULL AND p.sale_id IS NULL))
                    OR (p.sale_id = v_sale.id AND p.customer_id IS NULL) END;
    SELECT coalesce(sum(coalesce(r.refund, 0)), 0) INTO v_refunded FROM public.returns r
    WHERE r.business_id = p_return.business_id AND r.id <> p_return.id AND r.deleted_at IS NULL AND r.owner_id = auth.uid()
      AND CASE WHEN v_sale.customer_id IS NULL THEN r.sale_id = v_sale.id ELSE r.customer_id = v_sale.customer_id END;
    IF p_return.refund + v_refunded > v_paid + 0.005 THEN
      RETURN 'paid';
    END IF;
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION app_private.return_rules_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_write text := app_private.helper_write(TG_TABLE_NAME, TG_OP, to_jsonb(NEW), to_jsonb(OLD));
  v_why text;
BEGIN
  IF v_write = 'none' THEN
    RETURN NEW;
  END IF;
  IF v_write = 'change' THEN
    -- Taking a return back and correcting its refund are the owner's (the device's undoReturn
    -- and editPayment).
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
      DETAIL = 'Only the owner changes or takes back a return.';
  END IF;
  v_why := app_private.return_refusal(NEW);
  IF v_why IS NOT NULL THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = format('A return gives back only what its sale sold and was paid for (%s).', v_why);
  END IF;
  RETURN NEW;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Layaways cancelled by a helper.

-- The fee the shop's setting takes when a layaway is cancelled, as the till works it out.
CREATE OR REPLACE FUNCTION app_private.layaway_fee(p_setting jsonb, p_total numeric, p_paid numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN jsonb_typeof(p_setting) IS DISTINCT FROM 'object' OR NOT coalesce(app_private.json_number(p_setting -> 'value') > 0, false) THEN 0
    ELSE round(least(greatest(round(CASE WHEN p_setting ->> 'kind' = 'percent'
                                         THEN coalesce(p_total, 0) * least(app_private.json_number(p_setting -> 'value'), 100) / 100
                                         ELSE app_private.json_number(p_setting -> 'value') END, 2), 0),
                     greatest(coalesce(p_paid, 0), 0)), 2)
  END
$$;

-- What the live payments of a layaway come to, money in less money out, leaving one out.
CREATE OR REPLACE FUNCTION app_private.layaway_paid(p_business text, p_layaway text, p_except text) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(sum(CASE WHEN p.direction = 'in' THEN coalesce(p.amount, 0) WHEN p.direction = 'out' THEN -coalesce(p.amount, 0) ELSE 0 END), 0)
  FROM public.payments p
  WHERE p.business_id = p_business AND p.layaway_id = p_layaway AND p.deleted_at IS NULL AND p.id IS DISTINCT FROM p_except
$$;

CREATE OR REPLACE FUNCTION app_private.layaway_cancel_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_write text := app_private.helper_write(TG_TABLE_NAME, TG_OP, to_jsonb(NEW), to_jsonb(OLD));
  v_reach numeric;
  v_paid numeric;
BEGIN
  -- Only the cancelling of an open layaway is judged here.
  IF v_write = 'none' OR NEW.status IS DISTINCT FROM 'cancelled'
     OR (v_write = 'change' AND (OLD.status IS DISTINCT FROM 'open' OR OLD.deleted_at IS NOT NULL)) THEN
    RETURN NEW;
  END IF;
  v_reach := app_private.caught_up_ms(NEW.business_id);
  IF NOT app_private.helper_may_still(NEW.business_id, 'credit', v_reach) THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = 'The owner has not given this helper the right credit.';
  END IF;
  -- The refund is sent after the layaway: what was paid is what the till saw.
  v_paid := app_private.layaway_paid(NEW.business_id, NEW.id, NULL);
  IF NOT EXISTS (SELECT 1 FROM app_private.settings_in_reach(NEW.business_id, v_reach) s
                 WHERE abs(app_private.layaway_fee(s -> 'layaway_cancel_fee', NEW.total, v_paid) - coalesce(NEW.cancel_fee, 0)) < 0.005) THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = 'A helper cancels a layaway with the shop''s own fee.';
  END IF;
  RETURN NEW;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Money out.

CREATE OR REPLACE FUNCTION app_private.money_out_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_layaway public.layaways;
  v_refunds numeric;
  v_returns integer;
  v_out numeric;
BEGIN
  -- A stored payment is never changed by a helper (0032).
  IF app_private.helper_write(TG_TABLE_NAME, TG_OP, to_jsonb(NEW), to_jsonb(OLD)) <> 'new' THEN
    RETURN NEW;
  END IF;
  IF NEW.direction IS DISTINCT FROM 'in' AND NEW.direction IS DISTINCT FROM 'out' THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = 'A payment is money in or money out.';
  END IF;
  -- Money in is judged by the money rules (0032), a card's money back by 0050, a supplier's by
  -- 0032; a payment of nothing, or one already cancelled, hands nothing out.
  IF NEW.direction = 'in' OR NEW.gift_card_id IS NOT NULL OR NEW.supplier_id IS NOT NULL OR NEW.purchase_id IS NOT NULL
     OR NEW.deleted_at IS NOT NULL OR NOT coalesce(NEW.amount > 0, false) THEN
    RETURN NEW;
  END IF;

  IF NEW.layaway_id IS NOT NULL THEN
    SELECT * INTO v_layaway FROM public.layaways l
    WHERE l.business_id = NEW.business_id AND l.id = NEW.layaway_id AND l.deleted_at IS NULL;
    IF v_layaway.id IS NULL OR v_layaway.status IS DISTINCT FROM 'cancelled' OR NEW.sale_id IS NOT NULL
       OR NEW.customer_id IS DISTINCT FROM v_layaway.customer_id THEN
      RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
        DETAIL = 'Money goes out of a layaway only as the refund of its cancelling.';
    END IF;
    IF NOT app_private.helper_may_still(NEW.business_id, 'credit', app_private.caught_up_ms(NEW.business_id)) THEN
      RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
        DETAIL = 'The owner has not given this helper the right credit.';
    END IF;
    IF NEW.amount > app_private.layaway_paid(NEW.business_id, v_layaway.id, NEW.id) - coalesce(v_layaway.cancel_fee, 0) + 0.005 THEN
      RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
        DETAIL = 'A layaway gives back no more than was paid on it, less its fee.';
    END IF;
    RETURN NEW;
  END IF;

  -- A return's refund: written with the return, at its moment, to its customer (or for a
  -- walk-in sale, to the sale), together with the return's other refund payments no more than
  -- its refund. Only the person who wrote the return pays its refund.
  SELECT coalesce(sum(coalesce(r.refund, 0)), 0), count(*) INTO v_refunds, v_returns
  FROM public.returns r
  WHERE r.business_id = NEW.business_id AND r.deleted_at IS NULL AND r.created_at = NEW.created_at
    AND r.refund > 0 AND r.owner_id = auth.uid()
    AND r.customer_id IS NOT DISTINCT FROM NEW.customer_id AND (NEW.customer_id IS NOT NULL OR r.sale_id = NEW.sale_id);
  IF v_returns = 0 THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = 'Money goes out only as the refund of a return or of a cancelled layaway.';
  END IF;
  SELECT coalesce(sum(coalesce(p.amount, 0)), 0) INTO v_out FROM public.payments p
  WHERE p.business_id = NEW.business_id AND p.direction = 'out' AND p.deleted_at IS NULL AND p.id <> NEW.id
    AND p.created_at = NEW.created_at AND p.supplier_id IS NULL AND p.purchase_id IS NULL AND p.layaway_id IS NULL
    AND p.customer_id IS NOT DISTINCT FROM NEW.customer_id AND (NEW.customer_id IS NOT NULL OR p.sale_id = NEW.sale_id);
  IF NEW.amount + v_out > v_refunds + 0.005 THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = 'A return''s refund is no more than the return gives back.';
  END IF;
  RETURN NEW;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Expenses and cash-ups.

CREATE OR REPLACE FUNCTION app_private.saved_expense_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_write text := app_private.helper_write(TG_TABLE_NAME, TG_OP, to_jsonb(NEW), to_jsonb(OLD));
BEGIN
  -- numeric's NaN sorts above every number.
  IF v_write = 'new' AND NOT coalesce(NEW.amount > 0 AND NEW.amount <> 'NaN'::numeric, false) THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = 'An expense is an amount above 0.';
  END IF;
  IF v_write = 'change' THEN
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
      DETAIL = 'Only the owner changes or deletes an expense once it is saved.';
  END IF;
  RETURN NEW;
END
$$;

-- Whether a name is that of another person of the shop (the owner, another helper, or a staff
-- member whose account is another's), and none of the caller's own.
CREATE OR REPLACE FUNCTION app_private.someone_elses_name(p_business text, p_name text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  WITH b AS (SELECT coalesce(x.settings, '{}'::jsonb) AS s FROM public.businesses x WHERE x.id = p_business),
  helpers AS (SELECT h.key, h.value FROM b, jsonb_each(CASE WHEN jsonb_typeof(b.s -> 'helpers') = 'object' THEN b.s -> 'helpers' ELSE '{}' END) h),
  staff AS (SELECT e FROM b, jsonb_array_elements(CASE WHEN jsonb_typeof(b.s -> 'staff') = 'array' THEN b.s -> 'staff' ELSE '[]' END) e),
  mine AS (
    SELECT m.display_name AS n FROM public.members m WHERE m.business_id = p_business AND m.user_id = auth.uid()
    UNION ALL SELECT h.value ->> 'name' FROM helpers h WHERE h.key = auth.uid()::text
    UNION ALL SELECT e ->> 'name' FROM staff WHERE e ->> 'user_id' = auth.uid()::text),
  theirs AS (
    SELECT b.s -> 'owner' ->> 'name' AS n FROM b
    UNION ALL SELECT m.display_name FROM public.members m WHERE m.business_id = p_business AND m.user_id <> auth.uid()
    UNION ALL SELECT h.value ->> 'name' FROM helpers h WHERE h.key <> auth.uid()::text
    UNION ALL SELECT e ->> 'name' FROM staff WHERE jsonb_typeof(e -> 'user_id') = 'string' AND e ->> 'user_id' <> auth.uid()::text)
  SELECT lower(btrim(coalesce(p_name, ''))) <> ''
     AND EXISTS (SELECT 1 FROM theirs WHERE lower(btrim(theirs.n)) = lower(btrim(p_name)))
     AND NOT EXISTS (SELECT 1 FROM mine WHERE lower(btrim(mine.n)) = lower(btrim(p_name)))
$$;

CREATE OR REPLACE FUNCTION app_private.person_counts_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  -- Another person's count is refused as such (0033); a count taken away counts nothing.
  IF app_private.helper_write(TG_TABLE_NAME, TG_OP, to_jsonb(NEW), to_jsonb(OLD)) = 'none' OR NEW.deleted_at IS NOT NULL THEN
    RETURN NEW;
  END IF;
  IF NEW.person IS DISTINCT FROM NEW.created_by OR app_private.someone_elses_name(NEW.business_id, NEW.person) THEN
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
      DETAIL = 'A helper counts only their own cash.';
  END IF;
  IF EXISTS (SELECT 1 FROM public.cash_ups c
             WHERE c.business_id = NEW.business_id AND c.day = NEW.day AND c.person IS NOT DISTINCT FROM NEW.person
               AND c.id <> NEW.id AND c.deleted_at IS NULL) THEN
    RAISE EXCEPTION 'not_allowed' USING ERRCODE = '42501',
      DETAIL = 'One count a day for each person: counting again replaces it.';
  END IF;
  RETURN NEW;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Deliveries and bookings.

CREATE OR REPLACE FUNCTION app_private.owner_removes_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF app_private.is_helper_here(NEW.business_id) AND NOT app_private.kept_out(NEW.updated_at, OLD.updated_at)
     AND (OLD.deleted_at IS NULL) <> (NEW.deleted_at IS NULL) THEN
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
      DETAIL = format('Only the owner removes or brings back %s.', TG_TABLE_NAME);
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.helper_write(text, text, jsonb, jsonb), app_private.return_refusal(public.returns),
  app_private.return_rules_row(), app_private.layaway_fee(jsonb, numeric, numeric), app_private.layaway_paid(text, text, text),
  app_private.layaway_cancel_row(), app_private.money_out_row(), app_private.saved_expense_row(),
  app_private.someone_elses_name(text, text), app_private.person_counts_row(), app_private.owner_removes_row() FROM PUBLIC;

-- Row triggers fire in name order: each after the rules of earlier migrations on its table, so
-- that their codes come first, and before the sync stamp.
DROP TRIGGER IF EXISTS return_rules ON public.returns;
CREATE TRIGGER return_rules BEFORE INSERT OR UPDATE ON public.returns
  FOR EACH ROW EXECUTE FUNCTION app_private.return_rules_row();
DROP TRIGGER IF EXISTS layaway_refund_rules ON public.layaways;
CREATE TRIGGER layaway_refund_rules BEFORE INSERT OR UPDATE ON public.layaways
  FOR EACH ROW EXECUTE FUNCTION app_private.layaway_cancel_row();
DROP TRIGGER IF EXISTS refund_rules ON public.payments;
CREATE TRIGGER refund_rules BEFORE INSERT OR UPDATE ON public.payments
  FOR EACH ROW EXECUTE FUNCTION app_private.money_out_row();
DROP TRIGGER IF EXISTS saved_expense ON public.expenses;
CREATE TRIGGER saved_expense BEFORE INSERT OR UPDATE ON public.expenses
  FOR EACH ROW EXECUTE FUNCTION app_private.saved_expense_row();
DROP TRIGGER IF EXISTS person_counts ON public.cash_ups;
CREATE TRIGGER person_counts BEFORE INSERT OR UPDATE ON public.cash_ups
  FOR EACH ROW EXECUTE FUNCTION app_private.person_counts_row();
DROP TRIGGER IF EXISTS owner_removes ON public.deliveries;
CREATE TRIGGER owner_removes BEFORE UPDATE ON public.deliveries
  FOR EACH ROW EXECUTE FUNCTION app_private.owner_removes_row();
DROP TRIGGER IF EXISTS owner_removes ON public.appointments;
CREATE TRIGGER owner_removes BEFORE UPDATE ON public.appointments
  FOR EACH ROW EXECUTE FUNCTION app_private.owner_removes_row();
