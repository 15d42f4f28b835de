-- A receipt token belongs to one sale: the first sale stored with it, in whatever business.
-- Another sale can no longer take it, so a shop started by anyone cannot make a customer's
-- receipt link show that shop and its figures. The same sale moved into another business at
-- sign-in keeps its id, and so its token: the link then shows the sale where it lives now.
-- Re-runnable.

CREATE TABLE IF NOT EXISTS app_private.receipt_tokens (
  token text PRIMARY KEY,
  sale_id text NOT NULL,
  business_id text NOT NULL,
  claimed_ms numeric NOT NULL
);

-- Tokens already in use go to the sale that has carried them longest on the backend.
INSERT INTO app_private.receipt_tokens (token, sale_id, business_id, claimed_ms)
SELECT DISTINCT ON (s.receipt_token) s.receipt_token, s.id, s.business_id, app_private.now_ms()
FROM public.sales s
WHERE coalesce(s.receipt_token, '') <> ''
ORDER BY s.receipt_token, s.server_updated_at, s.id
ON CONFLICT (token) DO NOTHING;

CREATE OR REPLACE FUNCTION app_private.receipt_token_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_holder text;
BEGIN
  IF coalesce(NEW.receipt_token, '') = '' THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND (NEW.receipt_token IS NOT DISTINCT FROM OLD.receipt_token
                           OR app_private.kept_out(NEW.updated_at, OLD.updated_at)) THEN
    RETURN NEW;
  END IF;
  -- The key serialises two writers of one token: the second waits and then sees the first.
  INSERT INTO app_private.receipt_tokens (token, sale_id, business_id, claimed_ms)
  VALUES (NEW.receipt_token, NEW.id, NEW.business_id, app_private.now_ms())
  ON CONFLICT (token) DO NOTHING;
  SELECT t.sale_id INTO v_holder FROM app_private.receipt_tokens t WHERE t.token = NEW.receipt_token;
  IF v_holder IS DISTINCT FROM NEW.id THEN
    RAISE EXCEPTION 'receipt_token_taken' USING ERRCODE = '23505',
      DETAIL = 'This receipt token belongs to another sale.';
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.receipt_token_row() FROM PUBLIC;

-- Named to fire before the sync stamp.
DROP TRIGGER IF EXISTS receipt_token ON public.sales;
CREATE TRIGGER receipt_token BEFORE INSERT OR UPDATE ON public.sales
  FOR EACH ROW EXECUTE FUNCTION app_private.receipt_token_row();

-- The public receipt of the sale that holds the token; of its copies, the one written last.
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
  JOIN public.sales s ON s.id = t.sale_id AND s.receipt_token = t.token
  JOIN public.businesses b ON b.id = s.business_id
  WHERE length(p_token) >= 16 AND t.token = p_token AND s.deleted_at IS NULL
  ORDER BY s.server_updated_at DESC
  LIMIT 1
$$;
