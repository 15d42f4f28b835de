-- A gift card spent on two devices that had not synced may pay for more than its value: each
-- device refused to take more than it knew was left. The goods have gone, so both payments
-- stay; the backend marks on the card how much its payments came to beyond its value, so that
-- screens that do not read the payments (Today) show it, and a device that syncs late learns
-- of it at its next pull. The mark is the backend's alone: whatever a device sends in it is
-- worked out again. Re-runnable.

ALTER TABLE public.gift_cards ADD COLUMN IF NOT EXISTS overspent numeric NOT NULL DEFAULT 0;

-- Payments are found by card on every card payment written.
CREATE INDEX IF NOT EXISTS payments_gift_card ON public.payments (business_id, gift_card_id) WHERE gift_card_id IS NOT NULL;

-- Spent (in) less put back (out), over the card's live payments, beyond its value; 0 at most.
CREATE OR REPLACE FUNCTION app_private.card_overspent(p_business text, p_card text, p_value numeric) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT greatest(round(coalesce(sum(CASE WHEN p.direction = 'in' THEN p.amount ELSE -p.amount END), 0) - coalesce(p_value, 0), 2), 0)
  FROM public.payments p
  WHERE p.business_id = p_business AND p.gift_card_id = p_card AND p.deleted_at IS NULL
    AND p.direction IN ('in', 'out') AND p.amount IS NOT NULL
$$;

CREATE OR REPLACE FUNCTION app_private.gift_card_overspent_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  NEW.overspent := app_private.card_overspent(NEW.business_id, NEW.id, NEW.value);
  RETURN NEW;
END
$$;

-- A change to a card's payments marks the card anew. The card keeps its `updated_at`, so no
-- device's own change to it is overtaken; the new stamp makes every device pull the mark.
CREATE OR REPLACE FUNCTION app_private.payment_marks_card() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF NEW.gift_card_id IS NOT NULL THEN
    UPDATE public.gift_cards c SET overspent = c.overspent
    WHERE c.business_id = NEW.business_id AND c.id = NEW.gift_card_id
      AND c.overspent IS DISTINCT FROM app_private.card_overspent(c.business_id, c.id, c.value);
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.gift_card_id IS NOT NULL AND OLD.gift_card_id IS DISTINCT FROM NEW.gift_card_id THEN
    UPDATE public.gift_cards c SET overspent = c.overspent
    WHERE c.business_id = OLD.business_id AND c.id = OLD.gift_card_id
      AND c.overspent IS DISTINCT FROM app_private.card_overspent(c.business_id, c.id, c.value);
  END IF;
  RETURN NULL;
END
$$;

REVOKE ALL ON FUNCTION app_private.card_overspent(text, text, numeric), app_private.gift_card_overspent_row(),
  app_private.payment_marks_card() FROM PUBLIC;

-- Named to fire before the sync stamp (row triggers fire in name order).
DROP TRIGGER IF EXISTS gift_card_overspent ON public.gift_cards;
CREATE TRIGGER gift_card_overspent BEFORE INSERT OR UPDATE ON public.gift_cards
  FOR EACH ROW EXECUTE FUNCTION app_private.gift_card_overspent_row();
DROP TRIGGER IF EXISTS payment_marks_card ON public.payments;
CREATE TRIGGER payment_marks_card AFTER INSERT OR UPDATE ON public.payments
  FOR EACH ROW EXECUTE FUNCTION app_private.payment_marks_card();

-- Cards stored before this rule.
UPDATE public.gift_cards c SET overspent = c.overspent
WHERE c.overspent IS DISTINCT FROM app_private.card_overspent(c.business_id, c.id, c.value);
