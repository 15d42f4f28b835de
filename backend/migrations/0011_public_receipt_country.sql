-- The public receipt names the shop's country, so that the page labels the tax number the way
-- the paper receipt does (a KRA PIN only where the shop is in Kenya), not by its currency.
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
  FROM public.sales s
  JOIN public.businesses b ON b.id = s.business_id
  WHERE length(p_token) >= 16 AND s.receipt_token = p_token AND s.deleted_at IS NULL
  -- A sale moved into another business exists there too; the newest copy speaks.
  ORDER BY s.server_updated_at DESC
  LIMIT 1
$$;
