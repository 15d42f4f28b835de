-- A receipt link tells what was paid when, and what came back. `paid_with_sale` is the money
-- paid by the moment of the sale (a layaway's deposits, the till's payments, and anything paid
-- within a minute of it); a walk-in sale's debt paid later is listed apart with its day
-- (`paid_later`), not counted as paid at the sale.
-- Each live return comes with its goods and how its money went back (`returns`): the refund's
-- payments, and for a gift card only the last four characters of its code, since a card's code
-- is what spends it and a link may be passed on. Whether the sale is on a customer's account
-- (`has_customer`) says whether later payments can show here at all: a customer pays on the
-- account, not on one sale. Re-runnable; replaces `get_receipt` of 0055.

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
                               'vat_amount', s.vat_amount, 'total', s.total, 'discount', s.discount,
                               'has_customer', s.customer_id IS NOT NULL),
    'returned', coalesce((SELECT sum(r.total) FROM public.returns r
                          WHERE r.business_id = s.business_id AND r.sale_id = s.id
                            AND r.deleted_at IS NULL), 0),
    'paid_with_sale', coalesce((SELECT sum(p.amount) FROM public.payments p
                                WHERE p.business_id = s.business_id AND p.sale_id = s.id
                                  AND p.direction = 'in' AND p.deleted_at IS NULL
                                  AND coalesce(p.paid_at, moment.sold) <= moment.sold), 0),
    'paid_later', coalesce((SELECT jsonb_agg(jsonb_build_object('amount', p.amount, 'paid_at', p.paid_at, 'method', p.method)
                                             ORDER BY p.paid_at, p.id)
                            FROM public.payments p
                            WHERE p.business_id = s.business_id AND p.sale_id = s.id
                              AND p.direction = 'in' AND p.deleted_at IS NULL AND p.paid_at > moment.sold), '[]'::jsonb),
    'returns', coalesce((SELECT jsonb_agg(jsonb_build_object(
                                  'returned_at', r.returned_at, 'total', r.total, 'refund', r.refund,
                                  'refund_method', r.refund_method,
                                  'items', (SELECT coalesce(jsonb_agg(jsonb_build_object('name', l ->> 'name', 'qty', l -> 'qty', 'unit', l ->> 'unit')), '[]'::jsonb)
                                            FROM jsonb_array_elements(CASE WHEN jsonb_typeof(r.items) = 'array' THEN r.items ELSE '[]'::jsonb END) l),
                                  'back', (SELECT coalesce(jsonb_agg(jsonb_build_object(
                                                    'method', CASE WHEN p.gift_card_id IS NOT NULL THEN 'gift_card' ELSE p.method END,
                                                    'amount', p.amount,
                                                    'code_end', CASE WHEN p.gift_card_id IS NOT NULL THEN right(coalesce(g.code, p.reference), 4) END,
                                                    'expires_at', g.expires_at) ORDER BY p.amount DESC, p.id), '[]'::jsonb)
                                           FROM public.payments p
                                           LEFT JOIN public.gift_cards g ON g.business_id = p.business_id AND g.id = p.gift_card_id
                                           WHERE p.business_id = r.business_id AND p.direction = 'out' AND p.deleted_at IS NULL
                                             AND p.supplier_id IS NULL AND p.created_at = r.created_at
                                             AND p.customer_id IS NOT DISTINCT FROM r.customer_id
                                             AND (p.sale_id = s.id OR (r.customer_id IS NOT NULL AND p.sale_id IS NULL))))
                                ORDER BY r.returned_at, r.id)
                         FROM public.returns r
                         WHERE r.business_id = s.business_id AND r.sale_id = s.id AND r.deleted_at IS NULL), '[]'::jsonb))
  FROM app_private.receipt_tokens t
  JOIN public.sales s ON s.business_id = t.business_id AND s.id = t.sale_id AND s.receipt_token = t.token
  JOIN public.businesses b ON b.id = s.business_id
  -- The till writes a sale and its payments at one moment; a minute's grace keeps a payment
  -- taken as the customer stood there with the sale.
  CROSS JOIN LATERAL (SELECT coalesce(s.sold_at, s.created_at) + 60000 AS sold) moment
  WHERE length(p_token) >= 16 AND t.token = p_token AND s.deleted_at IS NULL
$$;
