-- Value a return puts back on a gift card that has expired since could never be spent: the
-- till gives such a card the end a card made at that moment gets (web/lib/selling/returns.ts),
-- and a helper's till must be able to store it. So a helper may change a stored card in this
-- one way and no other (the table of 0074 refuses a helper every other change to a stored card):
--   * nothing of the card but its end changes (the overspent mark is the backend's, 0042/0043,
--     and worked out again whatever the device sends);
--   * the card is live and active and had an end, and the new end is later (or none, where the
--     shop's cards never expire);
--   * value went back on the card after its end as the refund of a live return, both written
--     by this helper (sent before the card: payments and returns go first);
--   * the new end lies no further than the shop's validity from that moment, by the settings
--     the helper's device may still hold (0031), with a day for the device's own time zone.
-- Money given back in cash instead stays the owner's (0050). The table of what a member writes
-- (0074) asks this of a helper's change of a stored card. Re-runnable.

CREATE OR REPLACE FUNCTION app_private.card_renewal_refusal(p_business text, p_old jsonb, p_new jsonb) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_old_end numeric := app_private.json_number(p_old -> 'expires_at');
  v_new_end numeric := app_private.json_number(p_new -> 'expires_at');
  v_no_end boolean := jsonb_typeof(p_new -> 'expires_at') IS NOT DISTINCT FROM 'null' OR NOT (p_new ? 'expires_at');
  v_moment numeric;
  v_months numeric;
  v_never boolean;
BEGIN
  IF app_private.row_content(p_new) - 'expires_at' IS DISTINCT FROM app_private.row_content(p_old) - 'expires_at' THEN
    RETURN 'changed';
  END IF;
  IF p_old ->> 'status' IS DISTINCT FROM 'active' OR jsonb_typeof(p_old -> 'deleted_at') IS DISTINCT FROM 'null' OR v_old_end IS NULL THEN
    RETURN 'card';
  END IF;
  IF NOT v_no_end AND NOT coalesce(v_new_end > v_old_end, false) THEN
    RETURN 'end';
  END IF;
  -- The latest moment this helper put value back on the card as a return's refund, no later
  -- than the backend's clock allows.
  SELECT max(least(p.paid_at, app_private.now_ms() + app_private.clock_allowance_ms())) INTO v_moment
  FROM public.payments p
  JOIN public.returns r ON r.business_id = p.business_id AND r.sale_id = p.sale_id AND r.created_at = p.created_at
  WHERE p.business_id = p_business AND p.gift_card_id = p_old ->> 'id' AND p.direction = 'out'
    AND p.deleted_at IS NULL AND p.owner_id = auth.uid() AND p.amount > 0
    AND r.deleted_at IS NULL AND r.owner_id = auth.uid() AND r.refund > 0;
  IF v_moment IS NULL OR v_moment <= v_old_end THEN
    RETURN 'no_renewal';
  END IF;
  SELECT max(m), bool_or(m <= 0) INTO v_months, v_never
  FROM (SELECT coalesce(app_private.json_number(s -> 'gift_card_months'), 12) AS m
        FROM app_private.settings_in_reach(p_business, app_private.caught_up_ms(p_business)) s) x;
  IF v_no_end THEN
    RETURN CASE WHEN coalesce(v_never, false) THEN NULL ELSE 'end' END;
  END IF;
  IF v_new_end > extract(epoch FROM to_timestamp(v_moment / 1000.0)
                          + make_interval(months => least(greatest(round(coalesce(v_months, 12)), 0), 1200)::int)
                          + interval '1 day') * 1000 THEN
    RETURN 'end';
  END IF;
  RETURN NULL;
END
$$;

REVOKE ALL ON FUNCTION app_private.card_renewal_refusal(text, jsonb, jsonb) FROM PUBLIC;

