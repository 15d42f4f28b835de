-- Digital receipts sent by the `receipts` server function. The function acts with the caller's
-- own token, so these checks run as the caller: only a member of the sale's business learns the
-- sale's receipt token and customer contact, and a send that already went out is remembered so
-- that a device retrying after a lost answer never makes the customer receive it twice.
CREATE TABLE IF NOT EXISTS app_private.receipt_sends (
  business_id text NOT NULL,
  sale_id text NOT NULL,
  channel text NOT NULL CHECK (channel IN ('email', 'whatsapp')),
  sent_to text NOT NULL,
  sent_at timestamptz NOT NULL DEFAULT now(),
  sent_by uuid,
  PRIMARY KEY (business_id, sale_id, channel)
);

-- What a send needs of one sale: null unless the caller is a member of the business and the
-- sale exists there with a receipt token.
CREATE OR REPLACE FUNCTION public.receipt_for_send(p_business text, p_sale text, p_channel text) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'token', s.receipt_token,
    'number', s.number,
    'business_name', b.name,
    'customer_email', c.email,
    'customer_phone', c.phone,
    'sent', EXISTS (SELECT 1 FROM app_private.receipt_sends r
                    WHERE r.business_id = s.business_id AND r.sale_id = s.id AND r.channel = p_channel))
  FROM public.sales s
  JOIN public.businesses b ON b.id = s.business_id
  LEFT JOIN public.customers c ON c.business_id = s.business_id AND c.id = s.customer_id AND c.deleted_at IS NULL
  WHERE app_private.is_member(p_business)
    AND s.business_id = p_business AND s.id = p_sale AND s.deleted_at IS NULL
    AND coalesce(length(s.receipt_token), 0) >= 16
  LIMIT 1
$$;

-- Remembers a send that went out; true when this call recorded it.
CREATE OR REPLACE FUNCTION public.receipt_sent(p_business text, p_sale text, p_channel text, p_to text) RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF NOT app_private.is_member(p_business)
     OR NOT EXISTS (SELECT 1 FROM public.sales s WHERE s.business_id = p_business AND s.id = p_sale) THEN
    RAISE EXCEPTION 'not_member' USING ERRCODE = '42501';
  END IF;
  INSERT INTO app_private.receipt_sends (business_id, sale_id, channel, sent_to, sent_by)
  VALUES (p_business, p_sale, p_channel, left(p_to, 200), auth.uid())
  ON CONFLICT DO NOTHING;
  RETURN FOUND;
END
$$;

REVOKE ALL ON FUNCTION public.receipt_for_send(text, text, text), public.receipt_sent(text, text, text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.receipt_for_send(text, text, text), public.receipt_sent(text, text, text, text) FROM anon;
GRANT EXECUTE ON FUNCTION public.receipt_for_send(text, text, text), public.receipt_sent(text, text, text, text)
  TO authenticated, service_role;
