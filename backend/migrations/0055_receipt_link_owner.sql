-- A receipt link shows its own shop's sale, whoever else writes its token or the sale's id.
--
-- A shop hands the link to its customer at the moment of the sale, often before its phone has
-- a network, so the token can reach the backend first in someone else's sale. Being first
-- therefore proves nothing. What does: a token made from the sale's business and id by a
-- one-way hash (`receipt_token_for`, the same function as web/data/receipt-token.ts). A row of
-- that business with that id carries it by right, and holding the token gives nobody a
-- (business, id) of their own that hashes to it.
--
-- So, when a sale is stored with a token:
--   * its own token (made from its business and id) is its link, taken over from whoever
--     held it before;
--   * a token it held before this rule (links already shared) stays its own;
--   * the same sale moved by the owner of the business that holds its link takes the link with
--     it (the owner's sale going into another business of theirs);
--   * a token another sale holds is refused (`receipt_token_taken`): the device gives the sale
--     its own token and sends it again;
--   * any other token (one nobody holds, the link of a sale copied into another business, a
--     token made by an older app) is replaced by the sale's own. The sale is stored all the
--     same, and the device receives its new link with its next pull; what it sent never
--     becomes a link to this row, so a forged token never shows the forger's figures.
-- The public receipt is read from the business that holds the link only, never from the copy
-- written last. Re-runnable; replaces `receipt_token_row` and `get_receipt` of 0034.

CREATE OR REPLACE FUNCTION app_private.receipt_token_for(p_business text, p_sale text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog, pg_temp AS $$
  SELECT string_agg(substr('abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789', get_byte(d.h, i) % 57 + 1, 1), '' ORDER BY i)
  FROM (SELECT sha256(convert_to('receipt:' || p_business || ':' || p_sale, 'UTF8')) AS h) d,
       generate_series(0, 19) AS i
$$;

REVOKE ALL ON FUNCTION app_private.receipt_token_for(text, text) FROM PUBLIC;

CREATE OR REPLACE FUNCTION app_private.receipt_token_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_own text;
  v_holder app_private.receipt_tokens%ROWTYPE;
BEGIN
  IF coalesce(NEW.receipt_token, '') = '' THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND (NEW.receipt_token IS NOT DISTINCT FROM OLD.receipt_token
                           OR app_private.kept_out(NEW.updated_at, OLD.updated_at)) THEN
    RETURN NEW;
  END IF;
  v_own := app_private.receipt_token_for(NEW.business_id, NEW.id);
  IF NEW.receipt_token <> v_own THEN
    -- The row lock serialises two writers of one held token.
    SELECT * INTO v_holder FROM app_private.receipt_tokens t WHERE t.token = NEW.receipt_token FOR UPDATE;
    IF FOUND THEN
      IF v_holder.sale_id = NEW.id AND v_holder.business_id = NEW.business_id THEN
        RETURN NEW;
      END IF;
      IF v_holder.sale_id = NEW.id AND app_private.is_owner(v_holder.business_id) THEN
        UPDATE app_private.receipt_tokens SET business_id = NEW.business_id WHERE token = NEW.receipt_token;
        RETURN NEW;
      END IF;
      IF v_holder.sale_id <> NEW.id THEN
        RAISE EXCEPTION 'receipt_token_taken' USING ERRCODE = '23505',
          DETAIL = 'This receipt token belongs to another sale.';
      END IF;
    END IF;
    NEW.receipt_token := v_own;
  END IF;
  INSERT INTO app_private.receipt_tokens AS t (token, sale_id, business_id, claimed_ms)
  VALUES (v_own, NEW.id, NEW.business_id, app_private.now_ms())
  ON CONFLICT (token) DO UPDATE SET sale_id = EXCLUDED.sale_id, business_id = EXCLUDED.business_id, claimed_ms = EXCLUDED.claimed_ms
  WHERE t.sale_id IS DISTINCT FROM EXCLUDED.sale_id OR t.business_id IS DISTINCT FROM EXCLUDED.business_id;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.receipt_token_row() FROM PUBLIC;

-- Fires before the sync stamp and the sale rules, which then see the token that is stored.
DROP TRIGGER IF EXISTS receipt_token ON public.sales;
CREATE TRIGGER receipt_token BEFORE INSERT OR UPDATE ON public.sales
  FOR EACH ROW EXECUTE FUNCTION app_private.receipt_token_row();

-- The public receipt of the sale that holds the token, as its own business stores it; null for
-- a token no sale holds.
CREATE OR REPLACE FUNCTION public.get_receipt(p_token text) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'business', jsonb_build_object('name', b.name, 'phone', b.phone, 'address', b.address,
                                   'kra_pin', b.kra_pin, 'currency', b.currency,
                                   'receipt_footer', b.receipt_footer,
                                   'country', b.settings ->> 'country'),
    'sale', jsonb_build_object('number', s.number, 'kind', s.kind, 'status', s.status,
                               'sold_at', s.sold_at, 'customer_name', s.customer_name,
                               'items', s.items, 'subtotal', s.subtotal, 'vat_rate', s.vat_rate,
                               'vat_amount', s.vat_amount, 'total', s.total, 'discount', s.discount),
    'returned', coalesce((SELECT sum(r.total) FROM public.returns r
                          WHERE r.business_id = s.business_id AND r.sale_id = s.id
                            AND r.deleted_at IS NULL), 0),
    'paid_with_sale', coalesce((SELECT sum(p.amount) FROM public.payments p
                                WHERE p.business_id = s.business_id AND p.sale_id = s.id
                                  AND p.direction = 'in' AND p.deleted_at IS NULL), 0))
  FROM app_private.receipt_tokens t
  JOIN public.sales s ON s.business_id = t.business_id AND s.id = t.sale_id AND s.receipt_token = t.token
  JOIN public.businesses b ON b.id = s.business_id
  WHERE length(p_token) >= 16 AND t.token = p_token AND s.deleted_at IS NULL
$$;
