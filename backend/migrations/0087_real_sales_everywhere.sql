-- What the console and the sales team count as a sale is what every report of the shop counts: a
-- sale (not a quote or an opening balance) that is open and not deleted, and that did not sell a
-- gift card. A card sold brings money in, but the goods are sold when the card is spent: counted
-- as a sale, a 10,000 card made a shop with 200 of sales read "Value of sales KES 10,200" in the
-- console, and ten cards made a shop "Using it" for its rep.
-- Re-runnable.

-- A gift card sold is written as a sale of one line, without a product, named "Gift card " and
-- the card's eight-character code.
CREATE OR REPLACE FUNCTION app_private.gift_card_sale(p_items jsonb) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(jsonb_typeof(p_items) = 'array' AND jsonb_array_length(p_items) = 1
                  AND coalesce(jsonb_typeof(p_items->0->'product_id'), 'null') = 'null'
                  AND (p_items->0->>'name') ~ '^Gift card [A-Z0-9]{8}$', false)
$$;

-- A sale that reports count. Left without its own search path so that the planner can inline it
-- into the aggregates over every shop's sales; it names nothing a caller's path could change.
CREATE OR REPLACE FUNCTION app_private.real_sale(p_kind text, p_status text, p_deleted numeric, p_items jsonb) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_deleted IS NULL AND coalesce(p_kind = 'sale' AND p_status = 'open', false) AND NOT app_private.gift_card_sale(p_items)
$$;

REVOKE ALL ON FUNCTION app_private.gift_card_sale(jsonb), app_private.real_sale(text, text, numeric, jsonb) FROM PUBLIC, anon, authenticated;

-- ---------------------------------------------------------------------------------------------
-- The console's overview and analytics.

CREATE OR REPLACE FUNCTION app_private.active_businesses(p_since timestamptz) RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT s.business_id FROM public.sales s
  WHERE s.created_at >= extract(epoch FROM p_since) * 1000
    AND app_private.real_sale(s.kind, s.status, s.deleted_at, s.items)
  UNION
  SELECT u.business_id FROM app_private.usage_reports u
  WHERE u.business_id IS NOT NULL AND u.received_at >= p_since
$$;

CREATE OR REPLACE FUNCTION public.admin_overview() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  SELECT jsonb_build_object(
    'businesses', (SELECT count(*) FROM app_private.counted_businesses),
    'new_businesses_7d', (SELECT count(*) FROM app_private.counted_businesses WHERE registered_at > now() - interval '7 days'),
    'active_7d', (SELECT count(*) FROM app_private.counted_businesses b
                  WHERE b.id IN (SELECT app_private.active_businesses(now() - interval '7 days'))),
    'active_30d', (SELECT count(*) FROM app_private.counted_businesses b
                   WHERE b.id IN (SELECT app_private.active_businesses(now() - interval '30 days'))),
    'suspended', (SELECT count(*) FROM app_private.counted_businesses b
                  JOIN app_private.business_flags f ON f.business_id = b.id WHERE f.suspended),
    'customers', (SELECT count(*) FROM public.customers c JOIN app_private.counted_businesses b ON b.id = c.business_id
                  WHERE c.deleted_at IS NULL),
    'products', (SELECT count(*) FROM public.products p JOIN app_private.counted_businesses b ON b.id = p.business_id
                 WHERE p.deleted_at IS NULL),
    'sales', s.n,
    'sales_value', s.value,
    'accounts', (SELECT count(*) FROM auth.users u WHERE NOT u.is_anonymous),
    'recent_businesses', coalesce((
      SELECT jsonb_agg(jsonb_build_object('id', r.id, 'name', r.name,
               'owner_name', nullif(r.settings->'owner'->>'name', ''), 'owner_whatsapp', nullif(r.settings->'owner'->>'whatsapp', ''),
               'contact_email', nullif(r.settings->'owner'->>'email', ''),
               'owner_email', (SELECT u.email FROM public.members m JOIN auth.users u ON u.id = m.user_id
                               WHERE m.business_id = r.id AND m.role = 'owner' AND NOT u.is_anonymous LIMIT 1),
               'registered_at', r.registered_at)
             ORDER BY r.registered_at DESC NULLS LAST, r.id)
      FROM (SELECT x.* FROM app_private.counted_businesses x ORDER BY x.registered_at DESC NULLS LAST, x.id LIMIT 8) r), '[]'))
  INTO v_out
  FROM (SELECT count(*) AS n, coalesce(sum(coalesce(sa.total, 0)), 0) AS value
        FROM public.sales sa JOIN app_private.counted_businesses b ON b.id = sa.business_id
        WHERE app_private.real_sale(sa.kind, sa.status, sa.deleted_at, sa.items)) s;
  RETURN v_out;
END
$$;

CREATE OR REPLACE FUNCTION public.admin_analytics(p_days integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_days integer := least(greatest(coalesce(p_days, 30), 1), 366);
  v_today date := (now() AT TIME ZONE 'Africa/Nairobi')::date;
  v_first date := v_today - (v_days - 1);
  v_first_ms numeric := extract(epoch FROM (v_first::timestamp AT TIME ZONE 'Africa/Nairobi')) * 1000;
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  WITH days AS (
    SELECT d::date AS day FROM generate_series(v_first, v_today, interval '1 day') d
  ), biz AS (
    SELECT (b.registered_at AT TIME ZONE 'Africa/Nairobi')::date AS day, count(*) AS n
    FROM app_private.counted_businesses b WHERE b.registered_at >= v_first::timestamp AT TIME ZONE 'Africa/Nairobi' GROUP BY 1
  ), acc AS (
    SELECT (u.created_at AT TIME ZONE 'Africa/Nairobi')::date AS day, count(*) AS n
    FROM auth.users u WHERE NOT u.is_anonymous AND u.created_at >= v_first::timestamp AT TIME ZONE 'Africa/Nairobi' GROUP BY 1
  ), sal AS (
    SELECT (app_private.ms_time(coalesce(s.sold_at, s.created_at)) AT TIME ZONE 'Africa/Nairobi')::date AS day,
           count(*) AS n, coalesce(sum(coalesce(s.total, 0)), 0) AS value, count(DISTINCT s.business_id) AS sellers
    FROM public.sales s JOIN app_private.counted_businesses b ON b.id = s.business_id
    WHERE coalesce(s.sold_at, s.created_at) >= v_first_ms AND app_private.real_sale(s.kind, s.status, s.deleted_at, s.items)
    GROUP BY 1
  ), counted AS (
    SELECT id FROM app_private.counted_businesses
  )
  SELECT jsonb_build_object(
    'series', (SELECT jsonb_agg(jsonb_build_object('date', to_char(d.day, 'YYYY-MM-DD'),
                 'new_businesses', coalesce(biz.n, 0), 'new_accounts', coalesce(acc.n, 0),
                 'selling_businesses', coalesce(sal.sellers, 0), 'sales', coalesce(sal.n, 0), 'sales_value', coalesce(sal.value, 0))
                 ORDER BY d.day)
               FROM days d LEFT JOIN biz ON biz.day = d.day LEFT JOIN acc ON acc.day = d.day LEFT JOIN sal ON sal.day = d.day),
    'businesses_before', (SELECT count(*) FROM app_private.counted_businesses b
                          WHERE b.registered_at IS NULL OR b.registered_at < v_first::timestamp AT TIME ZONE 'Africa/Nairobi'),
    'funnel', jsonb_build_object(
      'accounts', (SELECT count(*) FROM auth.users u WHERE NOT u.is_anonymous),
      'businesses', (SELECT count(*) FROM counted),
      'with_customers', (SELECT count(*) FROM counted b WHERE EXISTS (
                           SELECT 1 FROM public.customers c WHERE c.business_id = b.id AND c.deleted_at IS NULL)),
      'with_sales', (SELECT count(*) FROM counted b WHERE EXISTS (
                       SELECT 1 FROM public.sales s WHERE s.business_id = b.id AND app_private.real_sale(s.kind, s.status, s.deleted_at, s.items))),
      'active_7d', (SELECT count(*) FROM counted b WHERE b.id IN (SELECT app_private.active_businesses(now() - interval '7 days')))),
    'adoption', jsonb_build_object(
      'businesses', (SELECT count(*) FROM counted),
      'products', (SELECT count(*) FROM counted b WHERE EXISTS (
                     SELECT 1 FROM public.products p WHERE p.business_id = b.id AND p.deleted_at IS NULL)),
      'credit_sales', (SELECT count(*) FROM counted b WHERE EXISTS (
                         SELECT 1 FROM public.sales s WHERE s.business_id = b.id AND s.customer_id IS NOT NULL
                           AND app_private.real_sale(s.kind, s.status, s.deleted_at, s.items))),
      'quotes', (SELECT count(*) FROM counted b WHERE EXISTS (
                   SELECT 1 FROM public.sales s WHERE s.business_id = b.id AND s.kind = 'quote' AND s.deleted_at IS NULL)),
      'purchases', (SELECT count(*) FROM counted b WHERE EXISTS (
                      SELECT 1 FROM public.purchases p WHERE p.business_id = b.id AND p.deleted_at IS NULL)),
      'helpers', (SELECT count(*) FROM counted b WHERE EXISTS (
                    SELECT 1 FROM public.members m WHERE m.business_id = b.id AND m.role = 'helper')),
      'vat', (SELECT count(*) FROM public.businesses x JOIN counted b ON b.id = x.id WHERE coalesce(x.vat_enabled, false))),
    'payment_methods', coalesce((
      SELECT jsonb_object_agg(method, n) FROM (
        SELECT coalesce(nullif(p.method, ''), 'other') AS method, count(*) AS n
        FROM public.payments p JOIN counted b ON b.id = p.business_id
        WHERE p.deleted_at IS NULL AND p.direction = 'in' AND p.supplier_id IS NULL
          AND coalesce(p.paid_at, p.created_at) >= v_first_ms
        GROUP BY 1) m), '{}'),
    'top_businesses', coalesce((
      SELECT jsonb_agg(jsonb_build_object('id', t.id, 'name', t.name, 'sales', t.n, 'sales_value', t.value) ORDER BY t.n DESC, t.id)
      FROM (SELECT b.id, b.name, count(*) AS n, coalesce(sum(coalesce(s.total, 0)), 0) AS value
            FROM public.sales s JOIN app_private.counted_businesses b ON b.id = s.business_id
            WHERE app_private.real_sale(s.kind, s.status, s.deleted_at, s.items)
            GROUP BY b.id, b.name ORDER BY count(*) DESC, b.id LIMIT 10) t), '[]'))
  INTO v_out;
  RETURN v_out;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- The console's business list and page.

CREATE OR REPLACE VIEW app_private.admin_business_rows AS
SELECT b.id, b.name, b.preset,
       nullif(b.settings->'owner'->>'name', '') AS owner_name,
       nullif(b.settings->'owner'->>'whatsapp', '') AS owner_whatsapp,
       nullif(b.settings->'owner'->>'email', '') AS contact_email,
       (SELECT u.email FROM public.members m JOIN auth.users u ON u.id = m.user_id
         WHERE m.business_id = b.id AND m.role = 'owner' AND NOT u.is_anonymous LIMIT 1) AS owner_email,
       coalesce(f.suspended, false) AS suspended,
       coalesce(f.suspended_reason, '') AS suspended_reason,
       coalesce(a.is_test, false) AS is_test,
       coalesce(a.admin_note, '') AS admin_note,
       nullif(b.settings->'set_up_by'->>'name', '') AS set_up_by_helper,
       (SELECT count(*) FROM public.customers c WHERE c.business_id = b.id AND c.deleted_at IS NULL) AS customers,
       (SELECT count(*) FROM public.sales s WHERE s.business_id = b.id AND app_private.real_sale(s.kind, s.status, s.deleted_at, s.items)) AS sales,
       greatest(b.server_updated_at,
                coalesce((SELECT max(s.server_updated_at) FROM public.sales s WHERE s.business_id = b.id), '')) AS last_activity_text,
       app_private.ms_time(b.created_at) AS registered_at
FROM public.businesses b
LEFT JOIN app_private.business_flags f ON f.business_id = b.id
LEFT JOIN app_private.business_admin a ON a.business_id = b.id
WHERE b.deleted_at IS NULL;
REVOKE ALL ON app_private.admin_business_rows FROM PUBLIC, anon, authenticated;

CREATE OR REPLACE FUNCTION public.admin_get_business(p_business text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  b public.businesses;
  r app_private.admin_business_rows;
  v_features jsonb;
  v_overrides jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  SELECT * INTO b FROM public.businesses WHERE id = p_business AND deleted_at IS NULL;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'business_not_found' USING ERRCODE = '22023';
  END IF;
  SELECT * INTO r FROM app_private.admin_business_rows WHERE id = p_business;
  SELECT coalesce(features, '{}') INTO v_features FROM app_private.app_settings WHERE id;
  SELECT coalesce(features, '{}') INTO v_overrides FROM app_private.business_flags WHERE business_id = p_business;
  v_features := coalesce(v_features, '{}');
  v_overrides := coalesce(v_overrides, '{}');
  RETURN jsonb_build_object(
    'business', jsonb_build_object('id', b.id, 'name', b.name, 'phone', b.phone, 'kra_pin', b.kra_pin, 'address', b.address,
                                   'preset', b.preset, 'vat_enabled', b.vat_enabled, 'vat_rate', b.vat_rate, 'currency', b.currency),
    'overview', jsonb_build_object(
      'registered_at', r.registered_at,
      'last_activity', CASE WHEN r.last_activity_text = '' THEN NULL ELSE r.last_activity_text::timestamptz END,
      'suspended', r.suspended, 'suspended_reason', r.suspended_reason, 'admin_note', r.admin_note,
      'owner_name', r.owner_name, 'owner_whatsapp', r.owner_whatsapp, 'contact_email', r.contact_email,
      'owner_email', r.owner_email, 'set_up_by_helper', r.set_up_by_helper,
      'sales_value', (SELECT coalesce(sum(s.total), 0) FROM public.sales s WHERE s.business_id = b.id AND app_private.real_sale(s.kind, s.status, s.deleted_at, s.items)),
      'sales', r.sales,
      'quotes', (SELECT count(*) FROM public.sales s WHERE s.business_id = b.id AND s.deleted_at IS NULL AND s.kind = 'quote'),
      'purchases', (SELECT count(*) FROM public.purchases p WHERE p.business_id = b.id AND p.deleted_at IS NULL),
      'customers', r.customers,
      'products', (SELECT count(*) FROM public.products p WHERE p.business_id = b.id AND p.deleted_at IS NULL),
      'members', (SELECT count(*) FROM public.members m WHERE m.business_id = b.id)),
    'is_test', r.is_test,
    'members', coalesce((SELECT jsonb_agg(jsonb_build_object('user_id', m.user_id, 'email', CASE WHEN u.is_anonymous THEN NULL ELSE u.email END,
                           'display_name', m.display_name, 'role', m.role, 'last_sign_in_at', u.last_sign_in_at) ORDER BY m.role DESC, m.created_at)
                         FROM public.members m JOIN auth.users u ON u.id = m.user_id WHERE m.business_id = b.id), '[]'),
    -- Every switch the console knows and every key set for the platform or this shop, by name.
    'features', coalesce((SELECT jsonb_agg(jsonb_build_object('key', keys.k, 'name', coalesce(nullif(f.name, ''), keys.k),
                            'override', CASE WHEN v_overrides ? keys.k AND v_overrides->>keys.k IN ('true', 'false') THEN to_jsonb((v_overrides->>keys.k)::boolean) ELSE 'null'::jsonb END,
                            -- What the shop's phones get without an override: the platform's switch, else on.
                            'plan_default', CASE WHEN v_features->>keys.k IN ('true', 'false') THEN (v_features->>keys.k)::boolean ELSE true END)
                            ORDER BY coalesce(nullif(f.name, ''), keys.k), keys.k)
                          FROM (SELECT key AS k FROM app_private.feature_flags
                                UNION SELECT jsonb_object_keys(v_features) UNION SELECT jsonb_object_keys(v_overrides)) keys
                          LEFT JOIN app_private.feature_flags f ON f.key = keys.k), '[]'));
END
$$;

-- ---------------------------------------------------------------------------------------------
-- The sales team's "Using it": a shop's sales, as the console and the rep's portal count them.

CREATE OR REPLACE FUNCTION app_private.rep_shop_sales(p_business text) RETURNS bigint
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT count(*) FROM public.sales y WHERE y.business_id = p_business AND app_private.real_sale(y.kind, y.status, y.deleted_at, y.items)
$$;

REVOKE ALL ON FUNCTION app_private.rep_shop_sales(text), app_private.active_businesses(timestamptz) FROM PUBLIC, anon, authenticated;
REVOKE ALL ON FUNCTION public.admin_overview(), public.admin_analytics(integer), public.admin_get_business(text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_overview(), public.admin_analytics(integer), public.admin_get_business(text) TO authenticated, service_role;
