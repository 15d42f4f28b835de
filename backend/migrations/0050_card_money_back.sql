-- Money a gift card paid goes back on the card, on the backend too. A helper's return of a sale
-- that cards paid part of gives its money back on the cards (any rest in cash), never the
-- cards' value as money; and a helper's till puts back on a card no more than that card paid
-- of the sale the payment names, so no card gains value from nothing. The owner may choose
-- otherwise. A copy sent again unchanged always passes. Re-runnable.

-- What the live cards that paid part of a sale have not had back, one card or all of them,
-- leaving out one payment (the one being judged).
CREATE OR REPLACE FUNCTION app_private.card_paid_left(p_business text, p_sale text, p_card text, p_except text) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(sum(greatest(per_card.left_on_sale, 0)), 0) FROM (
    SELECT sum(CASE WHEN p.direction = 'in' THEN coalesce(p.amount, 0) ELSE -coalesce(p.amount, 0) END) AS left_on_sale
    FROM public.payments p
    JOIN public.gift_cards g ON g.business_id = p.business_id AND g.id = p.gift_card_id
    WHERE p.business_id = p_business AND p.sale_id = p_sale AND p.deleted_at IS NULL
      AND (p_card IS NULL OR p.gift_card_id = p_card) AND p.id IS DISTINCT FROM p_except
      AND g.deleted_at IS NULL AND g.status IS DISTINCT FROM 'void'
    GROUP BY p.gift_card_id) per_card
$$;

CREATE OR REPLACE FUNCTION app_private.card_money_back_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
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
  ELSIF app_private.kept_out(NEW.updated_at, OLD.updated_at)
        OR app_private.row_content(to_jsonb(NEW)) = app_private.row_content(to_jsonb(OLD)) THEN
    RETURN NEW;
  END IF;

  IF TG_TABLE_NAME = 'returns' THEN
    -- Payments go before returns, so a card's part already sent back on it is counted.
    v_refused := coalesce(to_jsonb(NEW) ->> 'refund', '0')::numeric > 0
      AND (to_jsonb(NEW) ->> 'refund_method') IS DISTINCT FROM 'gift_card'
      AND (TG_OP = 'INSERT'
           OR (to_jsonb(NEW) -> 'refund', to_jsonb(NEW) -> 'refund_method', to_jsonb(NEW) -> 'deleted_at')
              IS DISTINCT FROM (to_jsonb(OLD) -> 'refund', to_jsonb(OLD) -> 'refund_method', to_jsonb(OLD) -> 'deleted_at'))
      AND app_private.card_paid_left(NEW.business_id, to_jsonb(NEW) ->> 'sale_id', NULL, NULL) > 0.005;
  ELSIF TG_OP = 'INSERT' AND to_jsonb(NEW) ->> 'direction' = 'out' AND (to_jsonb(NEW) ->> 'gift_card_id') IS NOT NULL THEN
    -- Changing a stored payment is refused to a helper by the money rules (0032).
    v_refused := (to_jsonb(NEW) ->> 'sale_id') IS NULL
      OR coalesce(app_private.json_number(to_jsonb(NEW) -> 'amount'), 0)
         > app_private.card_paid_left(NEW.business_id, to_jsonb(NEW) ->> 'sale_id', to_jsonb(NEW) ->> 'gift_card_id', NEW.id) + 0.005;
  END IF;
  IF v_refused THEN
    RAISE EXCEPTION 'owner_only' USING ERRCODE = '42501',
      DETAIL = 'Only the owner gives a gift card''s value back other than on the card.';
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.card_paid_left(text, text, text, text), app_private.card_money_back_row() FROM PUBLIC;

-- Named to fire before the money rules of 0032 and the sync stamp.
DROP TRIGGER IF EXISTS card_money_back ON public.returns;
CREATE TRIGGER card_money_back BEFORE INSERT OR UPDATE ON public.returns
  FOR EACH ROW EXECUTE FUNCTION app_private.card_money_back_row();
DROP TRIGGER IF EXISTS card_money_back ON public.payments;
CREATE TRIGGER card_money_back BEFORE INSERT OR UPDATE ON public.payments
  FOR EACH ROW EXECUTE FUNCTION app_private.card_money_back_row();
