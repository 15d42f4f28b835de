-- A card's sale voided on one device while the card was spent on another, before either synced:
-- each device checked only its own copy (the void refuses a card already spent, the till a
-- card that is void). Once both arrive the buyer has had the card's price back and the goods
-- bought with it have gone too. Neither can be undone, so the mark of 0042 counts such a card
-- as worth nothing: everything spent on it is spent past its value, and the owner sees it
-- where the overspend of a card shows. A card voided by itself (lost, withdrawn) was paid for
-- and keeps its value. Re-runnable.

-- What the card is worth against its payments: nothing once the sale that sold it is void or
-- deleted, else its value.
CREATE OR REPLACE FUNCTION app_private.card_standing_value(p_business text, p_sale text, p_value numeric) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_sale IS NOT NULL AND EXISTS (
      SELECT 1 FROM public.sales s
      WHERE s.business_id = p_business AND s.id = p_sale AND (s.status = 'void' OR s.deleted_at IS NOT NULL))
    THEN 0
    ELSE p_value
  END
$$;

CREATE OR REPLACE FUNCTION app_private.gift_card_overspent_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  NEW.overspent := app_private.card_overspent(NEW.business_id, NEW.id,
    app_private.card_standing_value(NEW.business_id, NEW.sale_id, NEW.value));
  RETURN NEW;
END
$$;

-- Cards whose mark differs from what their payments and sale now say are written again with
-- the same content; the card's own trigger puts the mark right.
CREATE OR REPLACE FUNCTION app_private.payment_marks_card() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF NEW.gift_card_id IS NOT NULL THEN
    UPDATE public.gift_cards c SET overspent = c.overspent
    WHERE c.business_id = NEW.business_id AND c.id = NEW.gift_card_id
      AND c.overspent IS DISTINCT FROM app_private.card_overspent(c.business_id, c.id,
        app_private.card_standing_value(c.business_id, c.sale_id, c.value));
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.gift_card_id IS NOT NULL AND OLD.gift_card_id IS DISTINCT FROM NEW.gift_card_id THEN
    UPDATE public.gift_cards c SET overspent = c.overspent
    WHERE c.business_id = OLD.business_id AND c.id = OLD.gift_card_id
      AND c.overspent IS DISTINCT FROM app_private.card_overspent(c.business_id, c.id,
        app_private.card_standing_value(c.business_id, c.sale_id, c.value));
  END IF;
  RETURN NULL;
END
$$;

-- A sale voided, deleted or restored marks the cards it sold anew, whichever of the sale and
-- the card reaches the backend first.
CREATE OR REPLACE FUNCTION app_private.sale_marks_cards() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  UPDATE public.gift_cards c SET overspent = c.overspent
  WHERE c.business_id = NEW.business_id AND c.sale_id = NEW.id
    AND c.overspent IS DISTINCT FROM app_private.card_overspent(c.business_id, c.id,
      app_private.card_standing_value(c.business_id, c.sale_id, c.value));
  RETURN NULL;
END
$$;

REVOKE ALL ON FUNCTION app_private.card_standing_value(text, text, numeric), app_private.sale_marks_cards() FROM PUBLIC;

CREATE INDEX IF NOT EXISTS gift_cards_sale ON public.gift_cards (business_id, sale_id) WHERE sale_id IS NOT NULL;

DROP TRIGGER IF EXISTS sale_marks_cards ON public.sales;
CREATE TRIGGER sale_marks_cards AFTER UPDATE ON public.sales
  FOR EACH ROW WHEN (OLD.status IS DISTINCT FROM NEW.status OR (OLD.deleted_at IS NULL) <> (NEW.deleted_at IS NULL))
  EXECUTE FUNCTION app_private.sale_marks_cards();

-- Cards stored before this rule.
UPDATE public.gift_cards c SET overspent = c.overspent
WHERE c.overspent IS DISTINCT FROM app_private.card_overspent(c.business_id, c.id,
  app_private.card_standing_value(c.business_id, c.sale_id, c.value));
