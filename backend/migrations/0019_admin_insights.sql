-- What the admin console reads about the platform as a whole: the overview and the analytics
-- over a period. Test businesses are left out of every figure. Days are Nairobi days.
-- Re-runnable.

-- Live businesses that count: not deleted, not marked as a test.
CREATE OR REPLACE VIEW app_private.counted_businesses AS
SELECT b.id, b.name, b.settings, b.created_at, app_private.ms_time(b.created_at) AS registered_at
FROM public.businesses b
LEFT JOIN app_private.business_admin a ON a.business_id = b.id
WHERE b.deleted_at IS NULL AND NOT coalesce(a.is_test, false);
REVOKE ALL ON app_private.counted_businesses FROM PUBLIC, anon, authenticated;

-- A sale that counts: a sale (not a quote) that is neither deleted nor cancelled.
CREATE OR REPLACE FUNCTION app_private.counted_sale(p_kind text, p_status text, p_deleted numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_deleted IS NULL AND coalesce(p_kind, 'sale') = 'sale' AND coalesce(p_status, '') NOT IN ('cancelled', 'void')
$$;

-- Businesses active since a moment: they recorded a sale or opened the app (a usage report in
-- their name) since then.
CREATE OR REPLACE FUNCTION app_private.active_businesses(p_since timestamptz) RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT s.business_id FROM public.sales s
  WHERE s.created_at >= extract(epoch FROM p_since) * 1000
    AND app_private.counted_sale(s.kind, s.status, s.deleted_at)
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
        WHERE app_private.counted_sale(sa.kind, sa.status, sa.deleted_at)) s;
  RETURN v_out;
END
$$;

-- Growth and use over the last p_days Nairobi days (today included).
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
    WHERE coalesce(s.sold_at, s.created_at) >= v_first_ms AND app_private.counted_sale(s.kind, s.status, s.deleted_at)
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
                       SELECT 1 FROM public.sales s WHERE s.business_id = b.id AND app_private.counted_sale(s.kind, s.status, s.deleted_at))),
      'active_7d', (SELECT count(*) FROM counted b WHERE b.id IN (SELECT app_private.active_businesses(now() - interval '7 days')))),
    'adoption', jsonb_build_object(
      'businesses', (SELECT count(*) FROM counted),
      'products', (SELECT count(*) FROM counted b WHERE EXISTS (
                     SELECT 1 FROM public.products p WHERE p.business_id = b.id AND p.deleted_at IS NULL)),
      'credit_sales', (SELECT count(*) FROM counted b WHERE EXISTS (
                         SELECT 1 FROM public.sales s WHERE s.business_id = b.id AND s.customer_id IS NOT NULL
                           AND app_private.counted_sale(s.kind, s.status, s.deleted_at))),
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
            WHERE app_private.counted_sale(s.kind, s.status, s.deleted_at)
            GROUP BY b.id, b.name ORDER BY count(*) DESC, b.id LIMIT 10) t), '[]'))
  INTO v_out;
  RETURN v_out;
END
$$;

REVOKE ALL ON FUNCTION public.admin_overview(), public.admin_analytics(integer) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_overview(), public.admin_analytics(integer) TO authenticated, service_role;

-- Devices that ever reported in a test business's name: left out with the business.
CREATE OR REPLACE FUNCTION app_private.test_devices() RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT DISTINCT u.device FROM app_private.usage_reports u
  JOIN app_private.business_admin a ON a.business_id = u.business_id AND a.is_test
$$;

-- How the app is used over the last p_days Nairobi days, counted per device. Averages are left
-- to the page, which guards them against empty periods.
CREATE OR REPLACE FUNCTION public.admin_usage(p_days integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_days integer := least(greatest(coalesce(p_days, 30), 1), 366);
  v_today date := (now() AT TIME ZONE 'Africa/Nairobi')::date;
  v_first date := v_today - (v_days - 1);
  v_from timestamptz := v_first::timestamp AT TIME ZONE 'Africa/Nairobi';
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  WITH everything AS (
    SELECT u.*, (u.received_at AT TIME ZONE 'Africa/Nairobi')::date AS day
    FROM app_private.usage_reports u
    WHERE u.surface = 'app' AND u.device IS NOT NULL AND u.device NOT IN (SELECT app_private.test_devices())
  ), firsts AS (
    SELECT device, min(day) AS first_day, bool_or(coalesce((report->>'installed')::boolean, false)) AS installed
    FROM everything GROUP BY device
  ), r AS (
    SELECT e.*, coalesce((e.report->>'seconds')::numeric, 0) AS secs FROM everything e WHERE e.received_at >= v_from
  ), ev AS (
    SELECT r.device, r.business_id, r.day, e->>'k' AS k, e->>'n' AS n
    FROM r, jsonb_array_elements(CASE WHEN jsonb_typeof(r.report->'events') = 'array' THEN r.report->'events' ELSE '[]' END) e
  ), latest AS (
    SELECT DISTINCT ON (device) device, report, user_agent FROM r ORDER BY device, received_at DESC
  ), days AS (
    SELECT d::date AS day FROM generate_series(v_first, v_today, interval '1 day') d
  ), breakdown AS (
    SELECT 'by_install' AS dim, CASE WHEN coalesce((report->>'installed')::boolean, false) THEN 'Installed' ELSE 'In the browser' END AS label FROM latest
    UNION ALL SELECT 'by_type', app_private.agent_type(user_agent) FROM latest
    UNION ALL SELECT 'by_os', app_private.agent_os(user_agent) FROM latest
    UNION ALL SELECT 'by_model', coalesce(report->>'model', '') FROM latest
    UNION ALL SELECT 'by_browser', app_private.agent_browser(user_agent) FROM latest
    UNION ALL SELECT 'by_language', left(coalesce(report->>'lang', ''), 2) FROM latest
    UNION ALL SELECT 'by_country', '' FROM latest
    UNION ALL SELECT 'by_build', coalesce(report->>'build', '') FROM latest
  )
  SELECT jsonb_build_object(
    'devices_total', (SELECT count(*) FROM firsts),
    'installed_total', (SELECT count(*) FROM firsts WHERE installed),
    'active_devices', (SELECT count(DISTINCT device) FROM r),
    'active_today', (SELECT count(DISTINCT device) FROM r WHERE day = v_today),
    'new_devices', (SELECT count(*) FROM firsts WHERE first_day >= v_first),
    'installs', (SELECT count(DISTINCT device) FROM ev WHERE k = 'action' AND n = 'installed'),
    'businesses_active', (SELECT count(DISTINCT business_id) FROM r),
    'signed_in_devices', (SELECT count(DISTINCT device) FROM r WHERE business_id IS NOT NULL),
    'seconds', (SELECT coalesce(sum(secs), 0) FROM r),
    'device_days', (SELECT count(*) FROM (SELECT DISTINCT device, day FROM r) x),
    'sessions', (SELECT count(DISTINCT session) FROM r),
    'series', (SELECT jsonb_agg(jsonb_build_object('date', to_char(d.day, 'YYYY-MM-DD'),
                 'devices', (SELECT count(DISTINCT device) FROM r WHERE r.day = d.day),
                 'seconds', (SELECT coalesce(sum(secs), 0) FROM r WHERE r.day = d.day),
                 'new_devices', (SELECT count(*) FROM firsts f WHERE f.first_day = d.day),
                 'installs', (SELECT count(DISTINCT device) FROM ev WHERE ev.day = d.day AND k = 'action' AND n = 'installed'))
                 ORDER BY d.day) FROM days d),
    'hours', (SELECT jsonb_agg(jsonb_build_object('hour', h, 'sessions', coalesce(n, 0)) ORDER BY h)
              FROM generate_series(0, 23) h
              LEFT JOIN (SELECT extract(hour FROM (s.started AT TIME ZONE 'Africa/Nairobi'))::int AS hour, count(*) AS n
                         FROM (SELECT session, min(received_at) AS started FROM r GROUP BY session) s GROUP BY 1) c ON c.hour = h),
    'screens', coalesce((SELECT jsonb_agg(jsonb_build_object('name', n, 'views', views, 'devices', devices, 'businesses', businesses) ORDER BY views DESC, n)
                         FROM (SELECT n, count(*) AS views, count(DISTINCT device) AS devices, count(DISTINCT business_id) AS businesses
                               FROM ev WHERE k = 'page' GROUP BY n ORDER BY count(*) DESC, n LIMIT 30) s), '[]'),
    'actions', coalesce((SELECT jsonb_agg(jsonb_build_object('name', n, 'times', times, 'devices', devices, 'businesses', businesses) ORDER BY times DESC, n)
                         FROM (SELECT n, count(*) AS times, count(DISTINCT device) AS devices, count(DISTINCT business_id) AS businesses
                               FROM ev WHERE k = 'action' GROUP BY n ORDER BY count(*) DESC, n LIMIT 30) s), '[]'))
    || coalesce((SELECT jsonb_object_agg(dim, items) FROM (
         SELECT dim, jsonb_agg(jsonb_build_object('label', label, 'value', n) ORDER BY n DESC, label) AS items
         FROM (SELECT dim, label, count(*) AS n FROM breakdown GROUP BY dim, label) g GROUP BY dim) b), '{}')
    || jsonb_build_object('businesses', coalesce((
         SELECT jsonb_agg(jsonb_build_object('id', x.business_id, 'name', b.name, 'seconds', x.secs, 'sessions', x.sessions, 'devices', x.devices, 'last_at', x.last_at)
                          ORDER BY x.secs DESC, x.business_id)
         FROM (SELECT business_id, sum(secs) AS secs, count(DISTINCT session) AS sessions, count(DISTINCT device) AS devices, max(received_at) AS last_at
               FROM r WHERE business_id IS NOT NULL GROUP BY business_id ORDER BY sum(secs) DESC, business_id LIMIT 20) x
         JOIN public.businesses b ON b.id = x.business_id), '[]'))
  INTO v_out;
  RETURN jsonb_build_object('by_install', '[]'::jsonb, 'by_type', '[]'::jsonb, 'by_os', '[]'::jsonb, 'by_model', '[]'::jsonb,
    'by_browser', '[]'::jsonb, 'by_language', '[]'::jsonb, 'by_country', '[]'::jsonb, 'by_build', '[]'::jsonb) || v_out;
END
$$;

REVOKE ALL ON FUNCTION public.admin_usage(integer) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_usage(integer) TO authenticated, service_role;
