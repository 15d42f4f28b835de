-- The console's business list and page count real sales as its other figures do (a sale that is
-- neither a quote, an opening balance, deleted nor cancelled); a business's feature rows name
-- every feature key of the app, under its name, also on a platform where nobody has saved a
-- switch yet; crash reports leave test shops and their devices out, as every report page does.
-- Re-runnable.

-- ---------------------------------------------------------------------------------------------
-- The business list and page.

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
       (SELECT count(*) FROM public.sales s WHERE s.business_id = b.id AND app_private.counted_sale(s.kind, s.status, s.deleted_at)) AS sales,
       greatest(b.server_updated_at,
                coalesce((SELECT max(s.server_updated_at) FROM public.sales s WHERE s.business_id = b.id), '')) AS last_activity_text,
       app_private.ms_time(b.created_at) AS registered_at
FROM public.businesses b
LEFT JOIN app_private.business_flags f ON f.business_id = b.id
LEFT JOIN app_private.business_admin a ON a.business_id = b.id
WHERE b.deleted_at IS NULL;
REVOKE ALL ON app_private.admin_business_rows FROM PUBLIC, anon, authenticated;

-- The app's feature keys with the names the console shows. A key the console has never saved a
-- switch for still has its row; a switch already saved keeps its own name and state.
INSERT INTO app_private.feature_flags (key, name, description, enabled)
SELECT k.key, k.name, '', coalesce((SELECT (s.features->>k.key)::boolean FROM app_private.app_settings s WHERE s.id AND s.features->>k.key IN ('true', 'false')), true)
FROM (VALUES
  ('barcode_scan', 'Barcode scanning'), ('mpesa_sms_paste', 'Paste an M-Pesa SMS'), ('helpers', 'Helpers'), ('quotes', 'Quotes'),
  ('suppliers', 'Suppliers and purchases'), ('receipt_picture', 'Receipt as a picture'), ('cash_up', 'Cash-up'), ('expenses', 'Expenses'),
  ('price_levels', 'Price levels'), ('credit_limits', 'Credit limits'), ('returns', 'Returns'), ('auto_reminders', 'Debt reminders'),
  ('owner_summary', 'Daily summary'), ('reorder', 'What to reorder'), ('starter_products', 'Common products'), ('referrals', 'Invite a shop'),
  ('business_record', 'Business record'), ('expiry_tracking', 'Expiry dates'), ('voice_entry', 'Voice sales'), ('digital_receipts', 'Digital receipts'),
  ('deliveries', 'Deliveries'), ('bookings', 'Bookings'), ('staff_pay', 'Staff and pay'), ('serials', 'Serial numbers'),
  ('variants', 'Sizes and colours'), ('production', 'Production'), ('daftari_import', 'Copy the paper book'), ('mpesa_inbox', 'M-Pesa inbox'),
  ('bluetooth_print', 'Bluetooth printing'), ('park_sale', 'Park a sale'), ('etims', 'KRA eTIMS'), ('pay_qr', 'Payment QR'),
  ('photo_bills', 'Bills from a photo'), ('ai_help', 'Help assistant'), ('ai_voice', 'Smarter voice sales'), ('ai_messages', 'Message writer'),
  ('multi_shop', 'Several shops'), ('discounts', 'Discounts'), ('gift_cards', 'Gift cards'), ('layaway', 'Layaway'),
  ('stocktake', 'Stocktake'), ('labels', 'Labels'), ('staff_performance', 'Staff performance'), ('accounting_export', 'Accounting export'),
  ('shop_activity_log', 'Activity log')
) AS k(key, name)
ON CONFLICT (key) DO NOTHING;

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
      'sales_value', (SELECT coalesce(sum(s.total), 0) FROM public.sales s WHERE s.business_id = b.id AND app_private.counted_sale(s.kind, s.status, s.deleted_at)),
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
-- Crash reports without test shops: a report made in a test business's name, or on a device that
-- ever reported for one, is left out, also from before the business was marked.

CREATE OR REPLACE VIEW app_private.counted_error_reports AS
SELECT e.* FROM app_private.error_reports e
WHERE NOT EXISTS (SELECT 1 FROM app_private.business_admin a WHERE a.business_id = e.business_id AND a.is_test)
  AND NOT EXISTS (SELECT 1 FROM app_private.test_devices() t WHERE t = e.device);
REVOKE ALL ON app_private.counted_error_reports FROM PUBLIC, anon, authenticated;

CREATE OR REPLACE FUNCTION public.admin_errors(p_days integer, p_show text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_days integer := least(greatest(coalesce(p_days, 30), 1), 366);
  v_from timestamptz;
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  v_from := ((now() AT TIME ZONE 'Africa/Nairobi')::date - (v_days - 1)) AT TIME ZONE 'Africa/Nairobi';
  WITH er AS (SELECT * FROM app_private.counted_error_reports WHERE at >= v_from),
  g AS (
    SELECT er.fingerprint, (array_agg(er.message ORDER BY er.at DESC))[1] AS message, (array_agg(er.kind ORDER BY er.at DESC))[1] AS kind,
           (array_agg(er.route ORDER BY er.at DESC))[1] AS route, (array_agg(er.stack ORDER BY er.at DESC))[1] AS stack,
           max(er.at) AS last_at, count(*) AS times, count(DISTINCT er.device) AS devices,
           count(DISTINCT er.business_id) AS businesses,
           coalesce(array_agg(DISTINCT er.app_build) FILTER (WHERE coalesce(er.app_build, '') <> ''), '{}') AS builds
    FROM er GROUP BY er.fingerprint
  ), gg AS (
    SELECT g.*, (SELECT min(a.at) FROM app_private.counted_error_reports a WHERE a.fingerprint = g.fingerprint) AS ever_first_at,
           coalesce(r.resolved AND r.changed_at >= g.last_at, false) AS resolved
    FROM g LEFT JOIN app_private.error_resolutions r ON r.fingerprint = g.fingerprint
  ), s AS (
    SELECT count(DISTINCT u.session) AS sessions FROM app_private.usage_reports u
    WHERE u.received_at >= v_from AND u.session IS NOT NULL
      AND NOT EXISTS (SELECT 1 FROM app_private.business_admin a WHERE a.business_id = u.business_id AND a.is_test)
      AND NOT EXISTS (SELECT 1 FROM app_private.test_devices() t WHERE t = u.device)
  )
  SELECT jsonb_build_object(
    'open', (SELECT count(*) FROM gg WHERE NOT resolved),
    'kinds', (SELECT count(*) FROM gg),
    'errors', (SELECT count(*) FROM er),
    'devices', (SELECT count(DISTINCT device) FROM er),
    'sessions', (SELECT sessions FROM s),
    'sessions_with_errors', (SELECT count(DISTINCT session) FROM er WHERE session IS NOT NULL),
    'series', (SELECT jsonb_agg(jsonb_build_object('date', d::date, 'errors',
                 (SELECT count(*) FROM er WHERE (er.at AT TIME ZONE 'Africa/Nairobi')::date = d::date)) ORDER BY d)
               FROM generate_series((now() AT TIME ZONE 'Africa/Nairobi')::date - (v_days - 1), (now() AT TIME ZONE 'Africa/Nairobi')::date, interval '1 day') d),
    'groups', coalesce((SELECT jsonb_agg(jsonb_build_object('fingerprint', fingerprint, 'message', message, 'kind', kind, 'route', route,
                          'last_at', last_at, 'ever_first_at', ever_first_at, 'resolved', resolved, 'times', times, 'devices', devices,
                          'businesses', businesses, 'builds', to_jsonb(builds), 'stack', coalesce(stack, ''))
                          ORDER BY last_at DESC)
                        FROM gg WHERE coalesce(p_show, 'open') = 'all' OR NOT resolved), '[]'))
  INTO v_out;
  RETURN v_out;
END
$$;

CREATE OR REPLACE FUNCTION public.admin_error_detail(p_fingerprint text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN jsonb_build_object('reports', coalesce((SELECT jsonb_agg(x ORDER BY x->>'at' DESC) FROM (
    SELECT jsonb_build_object('at', e.at, 'route', e.route, 'device_model', coalesce(e.device_model, ''),
             'device_type', app_private.agent_type(e.user_agent), 'os', app_private.agent_os(e.user_agent),
             'browser', app_private.agent_browser(e.user_agent), 'app_build', coalesce(e.app_build, ''), 'online', e.online,
             'business_id', e.business_id, 'business_name', b.name, 'ip', e.ip, 'country', NULL) AS x
    FROM app_private.counted_error_reports e LEFT JOIN public.businesses b ON b.id = e.business_id
    WHERE e.fingerprint = p_fingerprint ORDER BY e.at DESC LIMIT 50) xx), '[]'));
END
$$;

REVOKE ALL ON FUNCTION public.admin_get_business(text), public.admin_errors(integer, text), public.admin_error_detail(text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_get_business(text), public.admin_errors(integer, text), public.admin_error_detail(text) TO authenticated, service_role;
