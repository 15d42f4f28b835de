-- The operator's admin team and what the admin console reads of the usage reports. Re-runnable.

-- Admins, one role each. Only admins can read the list; changes go through admin functions.
CREATE TABLE IF NOT EXISTS public.platform_admins (
  user_id uuid PRIMARY KEY REFERENCES auth.users (id) ON DELETE CASCADE,
  email text NOT NULL DEFAULT '',
  role text NOT NULL CHECK (role IN ('super_admin', 'support')),
  created_at timestamptz NOT NULL DEFAULT now()
);
ALTER TABLE public.platform_admins ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON public.platform_admins FROM PUBLIC, anon, authenticated;
GRANT SELECT ON public.platform_admins TO authenticated;
GRANT ALL ON public.platform_admins TO service_role;

-- The caller's admin role, or null. An anonymous session is never an admin.
CREATE OR REPLACE FUNCTION app_private.admin_role() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT a.role FROM public.platform_admins a
  JOIN auth.users u ON u.id = a.user_id
  WHERE a.user_id = auth.uid() AND NOT u.is_anonymous
$$;

-- Every admin function starts here: 'support' passes Support and Super Admins, 'everything'
-- only Super Admins.
CREATE OR REPLACE FUNCTION app_private.require_admin(p_test text) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.admin_role();
BEGIN
  IF v_role IS NULL THEN
    RAISE EXCEPTION 'not_admin' USING ERRCODE = '42501';
  END IF;
  IF p_test = 'everything' AND v_role <> 'super_admin' THEN
    RAISE EXCEPTION 'role_not_allowed' USING ERRCODE = '42501';
  END IF;
  RETURN v_role;
END
$$;

DROP POLICY IF EXISTS platform_admins_read ON public.platform_admins;
CREATE POLICY platform_admins_read ON public.platform_admins FOR SELECT TO authenticated
  USING (app_private.admin_role() IS NOT NULL);

CREATE OR REPLACE FUNCTION public.admin_whoami() RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object('user_id', a.user_id, 'email', coalesce(nullif(u.email, ''), a.email), 'role', a.role)
  FROM public.platform_admins a JOIN auth.users u ON u.id = a.user_id
  WHERE a.user_id = auth.uid() AND NOT u.is_anonymous
$$;

-- Usage reports keep what the request said about its sender.
ALTER TABLE app_private.usage_reports ADD COLUMN IF NOT EXISTS user_agent text;
ALTER TABLE app_private.usage_reports ADD COLUMN IF NOT EXISTS ip text;
CREATE INDEX IF NOT EXISTS usage_reports_business ON app_private.usage_reports (business_id, received_at);

CREATE OR REPLACE FUNCTION app_private.request_header(p_name text) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT nullif(current_setting('request.headers', true), '')::jsonb ->> p_name
$$;

CREATE OR REPLACE FUNCTION public.track(p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_business text;
BEGIN
  IF jsonb_typeof(p) IS DISTINCT FROM 'object' OR length(p::text) > 200000
     OR jsonb_typeof(coalesce(p->'events', '[]')) <> 'array' OR jsonb_array_length(coalesce(p->'events', '[]')) > 400
     OR jsonb_typeof(coalesce(p->'errors', '[]')) <> 'array' OR jsonb_array_length(coalesce(p->'errors', '[]')) > 30 THEN
    RAISE EXCEPTION 'bad_report' USING ERRCODE = '22023';
  END IF;
  IF EXISTS (SELECT 1 FROM app_private.usage_excluded e WHERE e.device = lower(p->>'device')) THEN
    RETURN;
  END IF;
  -- A report names a business only when the bearer's user is one of its members.
  v_business := p->>'business';
  IF v_business IS NOT NULL AND NOT app_private.is_member(v_business) THEN
    v_business := NULL;
  END IF;
  INSERT INTO app_private.usage_reports (device, session, surface, business_id, user_id, report, user_agent, ip)
  VALUES (left(p->>'device', 64), left(p->>'session', 64), left(p->>'surface', 16), v_business, auth.uid(), p - 'business',
          left(app_private.request_header('user-agent'), 400), left(app_private.request_header('x-forwarded-for'), 64));
END
$$;

-- Operating system and browser named from a user agent, the way the console shows them.
CREATE OR REPLACE FUNCTION app_private.agent_os(p_agent text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_agent IS NULL THEN ''
    WHEN p_agent ~* 'android' THEN 'Android'
    WHEN p_agent ~* 'iphone|ipad|ios' THEN 'iOS'
    WHEN p_agent ~* 'windows' THEN 'Windows'
    WHEN p_agent ~* 'mac os' THEN 'macOS'
    WHEN p_agent ~* 'linux' THEN 'Linux'
    ELSE 'Other' END
$$;

CREATE OR REPLACE FUNCTION app_private.agent_browser(p_agent text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_agent IS NULL THEN ''
    WHEN p_agent ~* 'edg/' THEN 'Edge'
    WHEN p_agent ~* 'samsungbrowser' THEN 'Samsung Internet'
    WHEN p_agent ~* 'firefox/' THEN 'Firefox'
    WHEN p_agent ~* 'chrome/|chromium/' THEN 'Chrome'
    WHEN p_agent ~* 'safari/' THEN 'Safari'
    ELSE 'Other' END
$$;

CREATE OR REPLACE FUNCTION app_private.agent_type(p_agent text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_agent IS NULL THEN ''
    WHEN p_agent ~* 'ipad|tablet' THEN 'Tablet'
    WHEN p_agent ~* 'mobi|android|iphone' THEN 'Phone'
    ELSE 'Computer' END
$$;

-- How a business (or one person) uses the app: time, visits, screens, saves, devices, sign-ins
-- and faults over the last 30 days.
CREATE OR REPLACE FUNCTION app_private.usage_summary(p_business text, p_user uuid) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_out jsonb;
BEGIN
  WITH r AS (
    SELECT u.*, (u.report->>'seconds')::numeric AS secs, au.email AS user_email,
           app_private.agent_type(u.user_agent) AS device_type, app_private.agent_os(u.user_agent) AS os,
           app_private.agent_browser(u.user_agent) AS browser
    FROM app_private.usage_reports u
    LEFT JOIN auth.users au ON au.id = u.user_id
    WHERE (p_business IS NULL OR u.business_id = p_business) AND (p_user IS NULL OR u.user_id = p_user)
      AND u.received_at > now() - interval '30 days'
  ), ev AS (
    SELECT e->>'k' AS k, e->>'n' AS n FROM r, jsonb_array_elements(coalesce(r.report->'events', '[]')) e
  ), er AS (
    SELECT r.*, e AS err FROM r, jsonb_array_elements(coalesce(r.report->'errors', '[]')) e
  )
  SELECT jsonb_build_object(
    'seconds_7d', coalesce((SELECT sum(secs) FROM r WHERE received_at > now() - interval '7 days'), 0),
    'seconds_30d', coalesce((SELECT sum(secs) FROM r), 0),
    'sessions_30d', (SELECT count(DISTINCT session) FROM r),
    'days_active_30d', (SELECT count(DISTINCT (received_at AT TIME ZONE 'Africa/Nairobi')::date) FROM r),
    'last_at', (SELECT max(received_at) FROM r),
    'screens', coalesce((SELECT jsonb_agg(jsonb_build_object('name', n, 'views', c) ORDER BY c DESC, n)
                         FROM (SELECT n, count(*) AS c FROM ev WHERE k = 'page' GROUP BY n ORDER BY c DESC, n LIMIT 10) s), '[]'),
    'actions', coalesce((SELECT jsonb_agg(jsonb_build_object('name', n, 'times', c) ORDER BY c DESC, n)
                         FROM (SELECT n, count(*) AS c FROM ev WHERE k = 'action' GROUP BY n ORDER BY c DESC, n LIMIT 10) s), '[]'),
    'devices', coalesce((SELECT jsonb_agg(d ORDER BY d->>'last_seen' DESC) FROM (
        SELECT DISTINCT ON (device) jsonb_build_object(
          'device_id', device, 'device_model', coalesce(report->>'model', ''), 'device_type', device_type, 'os', os,
          'browser', browser, 'installed', coalesce((report->>'installed')::boolean, false), 'screen', coalesce(report->>'screen', ''),
          'app_build', coalesce(report->>'build', ''), 'email', user_email, 'ip', ip, 'country', NULL,
          'first_seen', (SELECT min(x.received_at) FROM r x WHERE x.device = r.device),
          'last_seen', received_at,
          'seconds_total', (SELECT sum(x.secs) FROM r x WHERE x.device = r.device)) AS d
        FROM r ORDER BY device, received_at DESC) dd), '[]'),
    'sign_ins', coalesce((SELECT jsonb_agg(jsonb_build_object('email', u.email, 'device_model', '', 'ip', NULL,
                           'created_at', s.created_at,
                           'last_used', (SELECT max(t.created_at) FROM auth.refresh_tokens t WHERE t.session_id = s.id))
                           ORDER BY s.created_at DESC)
                          FROM auth.users u JOIN auth.sessions s ON s.user_id = u.id
                          WHERE (p_user IS NULL OR u.id = p_user)
                            AND (p_business IS NULL OR u.id IN (SELECT m.user_id FROM public.members m WHERE m.business_id = p_business))
                            AND EXISTS (SELECT 1 FROM auth.refresh_tokens t WHERE t.session_id = s.id AND NOT t.revoked)), '[]'),
    'sessions', coalesce((SELECT jsonb_agg(v ORDER BY v->>'started_at' DESC) FROM (
        SELECT jsonb_build_object(
          'started_at', min(received_at), 'email', max(user_email), 'device_model', max(coalesce(report->>'model', '')),
          'device_type', max(device_type), 'os', max(os), 'browser', max(browser),
          'installed', bool_or(coalesce((report->>'installed')::boolean, false)), 'ip', max(ip), 'country', NULL,
          'seconds', sum(secs),
          'pages', sum((SELECT count(*) FROM jsonb_array_elements(coalesce(report->'events', '[]')) e WHERE e->>'k' = 'page')),
          'actions', sum((SELECT count(*) FROM jsonb_array_elements(coalesce(report->'events', '[]')) e WHERE e->>'k' = 'action'))) AS v
        FROM r GROUP BY session ORDER BY min(received_at) DESC LIMIT 20) vv), '[]'),
    'errors_30d', (SELECT count(*) FROM er),
    'errors', coalesce((SELECT jsonb_agg(x ORDER BY x->>'at' DESC) FROM (
        SELECT jsonb_build_object('message', left(err->>'m', 500), 'at', received_at, 'route', left(err->>'r', 100),
          'device_model', coalesce(report->>'model', ''), 'device_type', device_type, 'os', os, 'browser', browser,
          'app_build', report->>'build') AS x
        FROM er ORDER BY received_at DESC LIMIT 30) xx), '[]'))
  INTO v_out;
  RETURN v_out;
END
$$;

CREATE OR REPLACE FUNCTION public.admin_business_usage(p_business text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  IF p_business IS NULL THEN
    RAISE EXCEPTION 'business_not_found' USING ERRCODE = '22023';
  END IF;
  RETURN app_private.usage_summary(p_business, NULL);
END
$$;

REVOKE ALL ON FUNCTION public.admin_whoami(), public.admin_business_usage(text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_whoami(), public.admin_business_usage(text) TO authenticated, service_role;
-- The read policy of platform_admins asks for the caller's role.
GRANT EXECUTE ON FUNCTION app_private.admin_role() TO authenticated, service_role;

-- ---- Admin businesses and users --------------------------------------------------------------

-- What admins keep about a business beside its own record.
CREATE TABLE IF NOT EXISTS app_private.business_admin (
  business_id text PRIMARY KEY,
  is_test boolean NOT NULL DEFAULT false,
  admin_note text NOT NULL DEFAULT ''
);

-- Businesses an admin deleted: they cannot be backed up again from a phone that still holds them.
CREATE TABLE IF NOT EXISTS app_private.deleted_businesses (
  business_id text PRIMARY KEY,
  deleted_at timestamptz NOT NULL DEFAULT now(),
  deleted_by uuid
);

CREATE OR REPLACE FUNCTION app_private.refuse_deleted_business() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM app_private.deleted_businesses d WHERE d.business_id = NEW.id) THEN
    RAISE EXCEPTION 'business_deleted' USING ERRCODE = '42501';
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS businesses_not_deleted ON public.businesses;
CREATE TRIGGER businesses_not_deleted BEFORE INSERT ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION app_private.refuse_deleted_business();

-- Every admin change and view, readable by admins only.
CREATE TABLE IF NOT EXISTS public.admin_audit_log (
  id bigserial PRIMARY KEY,
  at timestamptz NOT NULL DEFAULT now(),
  admin_id uuid,
  admin_email text NOT NULL DEFAULT '',
  action text NOT NULL,
  target text NOT NULL DEFAULT '',
  detail jsonb NOT NULL DEFAULT '{}'
);
ALTER TABLE public.admin_audit_log ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON public.admin_audit_log FROM PUBLIC, anon, authenticated;
GRANT SELECT ON public.admin_audit_log TO authenticated;
GRANT ALL ON public.admin_audit_log TO service_role;
DROP POLICY IF EXISTS admin_audit_read ON public.admin_audit_log;
CREATE POLICY admin_audit_read ON public.admin_audit_log FOR SELECT TO authenticated
  USING (app_private.admin_role() IS NOT NULL);

CREATE OR REPLACE FUNCTION app_private.audit(p_action text, p_target text, p_detail jsonb DEFAULT '{}') RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  INSERT INTO public.admin_audit_log (admin_id, admin_email, action, target, detail)
  SELECT auth.uid(), coalesce((SELECT u.email FROM auth.users u WHERE u.id = auth.uid()), ''), p_action, coalesce(p_target, ''), coalesce(p_detail, '{}')
$$;

CREATE OR REPLACE FUNCTION app_private.ms_time(p numeric) RETURNS timestamptz
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p IS NULL THEN NULL ELSE to_timestamp(p / 1000.0) END
$$;

-- One line per business with what the lists show.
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
       (SELECT count(*) FROM public.sales s WHERE s.business_id = b.id AND s.deleted_at IS NULL AND coalesce(s.kind, 'sale') = 'sale') AS sales,
       greatest(b.server_updated_at,
                coalesce((SELECT max(s.server_updated_at) FROM public.sales s WHERE s.business_id = b.id), '')) AS last_activity_text,
       app_private.ms_time(b.created_at) AS registered_at
FROM public.businesses b
LEFT JOIN app_private.business_flags f ON f.business_id = b.id
LEFT JOIN app_private.business_admin a ON a.business_id = b.id
WHERE b.deleted_at IS NULL;
REVOKE ALL ON app_private.admin_business_rows FROM PUBLIC, anon, authenticated;

CREATE OR REPLACE FUNCTION app_private.business_row_json(r app_private.admin_business_rows) RETURNS jsonb
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object('id', r.id, 'name', r.name, 'preset', r.preset, 'owner_name', r.owner_name,
    'owner_whatsapp', r.owner_whatsapp, 'contact_email', r.contact_email, 'owner_email', r.owner_email,
    'suspended', r.suspended, 'is_test', r.is_test, 'set_up_by_helper', r.set_up_by_helper,
    'customers', r.customers, 'sales', r.sales,
    'last_activity', CASE WHEN r.last_activity_text = '' THEN NULL ELSE r.last_activity_text::timestamptz END,
    'registered_at', r.registered_at)
$$;

CREATE OR REPLACE FUNCTION public.admin_list_businesses(p_search text, p_filter text, p_limit integer, p_offset integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_search text := '%' || replace(replace(replace(lower(trim(coalesce(p_search, ''))), '\', '\\'), '%', '\%'), '_', '\_') || '%';
  v_digits text := regexp_replace(coalesce(p_search, ''), '\D', '', 'g');
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  WITH m AS (
    SELECT r.* FROM app_private.admin_business_rows r
    WHERE (trim(coalesce(p_search, '')) = ''
           OR lower(coalesce(r.name, '')) LIKE v_search OR lower(coalesce(r.owner_name, '')) LIKE v_search
           OR lower(coalesce(r.contact_email, '')) LIKE v_search OR lower(coalesce(r.owner_email, '')) LIKE v_search
           OR (length(v_digits) >= 4 AND coalesce(r.owner_whatsapp, '') LIKE '%' || v_digits || '%'))
      AND CASE coalesce(p_filter, 'all')
            WHEN 'new' THEN r.registered_at > now() - interval '7 days'
            WHEN 'inactive' THEN r.last_activity_text = '' OR r.last_activity_text::timestamptz < now() - interval '30 days'
            WHEN 'suspended' THEN r.suspended
            WHEN 'helper' THEN r.set_up_by_helper IS NOT NULL
            WHEN 'test' THEN r.is_test
            ELSE true END
  )
  SELECT jsonb_build_object(
    'total', (SELECT count(*) FROM m),
    'rows', coalesce((SELECT jsonb_agg(app_private.business_row_json(x) ORDER BY x.registered_at DESC NULLS LAST, x.id)
                      FROM (SELECT * FROM m ORDER BY registered_at DESC NULLS LAST, id
                            LIMIT least(greatest(coalesce(p_limit, 25), 1), 200) OFFSET greatest(coalesce(p_offset, 0), 0)) x), '[]'))
  INTO v_out;
  RETURN v_out;
END
$$;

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
      'sales_value', (SELECT coalesce(sum(s.total), 0) FROM public.sales s WHERE s.business_id = b.id AND s.deleted_at IS NULL AND coalesce(s.kind, 'sale') = 'sale'),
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
    'features', coalesce((SELECT jsonb_agg(jsonb_build_object('key', k, 'name', k,
                            'override', CASE WHEN v_overrides ? k THEN to_jsonb((v_overrides->>k)::boolean) ELSE 'null'::jsonb END,
                            'plan_default', coalesce((v_features->>k)::boolean, true)) ORDER BY k)
                          FROM (SELECT jsonb_object_keys(v_features) AS k UNION SELECT jsonb_object_keys(v_overrides)) keys), '[]'));
END
$$;

CREATE OR REPLACE FUNCTION app_private.require_business(p_business text) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM public.businesses WHERE id = p_business AND deleted_at IS NULL) THEN
    RAISE EXCEPTION 'business_not_found' USING ERRCODE = '22023';
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION public.admin_set_business_test(p_business text, p_test boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  PERFORM app_private.require_business(p_business);
  INSERT INTO app_private.business_admin (business_id, is_test) VALUES (p_business, coalesce(p_test, false))
  ON CONFLICT (business_id) DO UPDATE SET is_test = EXCLUDED.is_test;
  PERFORM app_private.audit('set_business_test', p_business, jsonb_build_object('test', coalesce(p_test, false)));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_set_business_note(p_business text, p_note text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  PERFORM app_private.require_business(p_business);
  INSERT INTO app_private.business_admin (business_id, admin_note) VALUES (p_business, left(coalesce(p_note, ''), 4000))
  ON CONFLICT (business_id) DO UPDATE SET admin_note = EXCLUDED.admin_note;
  PERFORM app_private.audit('set_business_note', p_business);
END
$$;

CREATE OR REPLACE FUNCTION public.admin_set_business_feature(p_business text, p_key text, p_enabled boolean, p_note text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  PERFORM app_private.require_business(p_business);
  IF p_key IS NULL OR p_key !~ '^[a-z0-9_]{1,64}$' THEN
    RAISE EXCEPTION 'bad_feature_key' USING ERRCODE = '22023';
  END IF;
  INSERT INTO app_private.business_flags (business_id) VALUES (p_business) ON CONFLICT DO NOTHING;
  UPDATE app_private.business_flags
     SET features = CASE WHEN p_enabled IS NULL THEN features - p_key ELSE features || jsonb_build_object(p_key, p_enabled) END
   WHERE business_id = p_business;
  PERFORM app_private.audit('set_business_feature', p_business, jsonb_build_object('key', p_key, 'enabled', p_enabled, 'note', coalesce(p_note, '')));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_set_suspended(p_business text, p_suspended boolean, p_reason text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('everything');
  PERFORM app_private.require_business(p_business);
  INSERT INTO app_private.business_flags (business_id, suspended, suspended_reason)
  VALUES (p_business, coalesce(p_suspended, false), CASE WHEN p_suspended THEN left(trim(coalesce(p_reason, '')), 500) ELSE '' END)
  ON CONFLICT (business_id) DO UPDATE SET suspended = EXCLUDED.suspended, suspended_reason = EXCLUDED.suspended_reason;
  PERFORM app_private.audit(CASE WHEN p_suspended THEN 'suspend_business' ELSE 'lift_suspension' END, p_business,
                            jsonb_build_object('reason', coalesce(p_reason, '')));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_delete_business(p_business text, p_confirm_name text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_name text;
  t text;
BEGIN
  PERFORM app_private.require_admin('everything');
  SELECT coalesce(name, '') INTO v_name FROM public.businesses WHERE id = p_business AND deleted_at IS NULL;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'business_not_found' USING ERRCODE = '22023';
  END IF;
  IF trim(v_name) = '' OR lower(trim(coalesce(p_confirm_name, ''))) <> lower(trim(v_name)) THEN
    RAISE EXCEPTION 'name_mismatch' USING ERRCODE = '22023';
  END IF;
  INSERT INTO app_private.deleted_businesses (business_id, deleted_by) VALUES (p_business, auth.uid()) ON CONFLICT DO NOTHING;
  FOREACH t IN ARRAY ARRAY['customers', 'suppliers', 'products', 'sales', 'payments', 'stock_movements', 'purchases', 'expenses',
                           'cash_ups', 'returns', 'reminder_log', 'deliveries', 'appointments', 'production_runs', 'layaways',
                           'gift_cards', 'stocktakes', 'stocktake_counts', 'activity_log', 'mpesa_inbox', 'etims_invoices'] LOOP
    IF to_regclass('public.' || t) IS NOT NULL THEN
      EXECUTE format('DELETE FROM public.%I WHERE business_id = $1', t) USING p_business;
    END IF;
  END LOOP;
  DELETE FROM public.members WHERE business_id = p_business;
  DELETE FROM app_private.invites WHERE business_id = p_business;
  DELETE FROM app_private.referral_codes WHERE business_id = p_business;
  DELETE FROM app_private.business_flags WHERE business_id = p_business;
  DELETE FROM app_private.business_admin WHERE business_id = p_business;
  DELETE FROM public.businesses WHERE id = p_business;
  PERFORM app_private.audit('delete_business', p_business, jsonb_build_object('name', v_name));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_list_users(p_search text, p_limit integer, p_offset integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_search text := '%' || replace(replace(replace(lower(trim(coalesce(p_search, ''))), '\', '\\'), '%', '\%'), '_', '\_') || '%';
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  WITH m AS (
    SELECT u.* FROM auth.users u
    WHERE NOT u.is_anonymous
      AND (trim(coalesce(p_search, '')) = '' OR lower(coalesce(u.email, '')) LIKE v_search
           OR EXISTS (SELECT 1 FROM public.members mm JOIN public.businesses b ON b.id = mm.business_id
                      WHERE mm.user_id = u.id AND lower(coalesce(b.name, '')) LIKE v_search))
  )
  SELECT jsonb_build_object(
    'total', (SELECT count(*) FROM m),
    'rows', coalesce((SELECT jsonb_agg(jsonb_build_object(
        'id', x.id, 'email', x.email, 'confirmed', x.email_confirmed_at IS NOT NULL,
        'admin_role', (SELECT a.role FROM public.platform_admins a WHERE a.user_id = x.id),
        'is_test', EXISTS (SELECT 1 FROM public.members mm JOIN app_private.business_admin ba ON ba.business_id = mm.business_id
                           WHERE mm.user_id = x.id AND ba.is_test),
        'businesses', coalesce((SELECT jsonb_agg(jsonb_build_object('business_id', mm.business_id, 'name', b.name, 'role', mm.role) ORDER BY mm.created_at)
                                FROM public.members mm JOIN public.businesses b ON b.id = mm.business_id WHERE mm.user_id = x.id), '[]'),
        'last_sign_in_at', x.last_sign_in_at, 'created_at', x.created_at) ORDER BY x.created_at DESC, x.id)
      FROM (SELECT * FROM m ORDER BY created_at DESC, id
            LIMIT least(greatest(coalesce(p_limit, 25), 1), 200) OFFSET greatest(coalesce(p_offset, 0), 0)) x), '[]'))
  INTO v_out;
  RETURN v_out;
END
$$;

CREATE OR REPLACE FUNCTION public.admin_user_detail(p_user uuid) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  u auth.users;
  v_usage jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  SELECT * INTO u FROM auth.users WHERE id = p_user;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'account_not_found' USING ERRCODE = '22023';
  END IF;
  v_usage := app_private.usage_summary(NULL, p_user);
  RETURN jsonb_build_object(
    'user', jsonb_build_object('id', u.id, 'email', CASE WHEN u.is_anonymous THEN NULL ELSE u.email END, 'created_at', u.created_at,
                               'last_sign_in_at', u.last_sign_in_at, 'confirmed', u.email_confirmed_at IS NOT NULL,
                               'admin_role', (SELECT a.role FROM public.platform_admins a WHERE a.user_id = u.id)),
    'businesses', coalesce((SELECT jsonb_agg(jsonb_build_object('business_id', m.business_id, 'name', b.name, 'joined_at', m.created_at,
                              'display_name', m.display_name, 'role', m.role) ORDER BY m.created_at)
                            FROM public.members m JOIN public.businesses b ON b.id = m.business_id WHERE m.user_id = u.id), '[]'),
    'seconds_30d', v_usage->'seconds_30d', 'sessions_30d', v_usage->'sessions_30d', 'devices', v_usage->'devices',
    'sign_ins', v_usage->'sign_ins', 'screens', v_usage->'screens', 'actions', v_usage->'actions', 'errors', v_usage->'errors');
END
$$;

-- Sign-in help. A Support admin helps shop people; only a Super Admin helps another admin.
CREATE OR REPLACE FUNCTION app_private.require_sign_in_help(p_user uuid) RETURNS auth.users
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  u auth.users;
BEGIN
  PERFORM app_private.require_admin('support');
  SELECT * INTO u FROM auth.users WHERE id = p_user;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'account_not_found' USING ERRCODE = '22023';
  END IF;
  IF EXISTS (SELECT 1 FROM public.platform_admins a WHERE a.user_id = p_user) THEN
    PERFORM app_private.require_admin('everything');
  END IF;
  RETURN u;
END
$$;

-- A new-password link's token: stored as its digest, used once, good for the auth service's hour.
CREATE OR REPLACE FUNCTION public.admin_reset_link(p_user uuid) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  u auth.users := app_private.require_sign_in_help(p_user);
  v_token text := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
BEGIN
  IF coalesce(u.email, '') = '' THEN
    RAISE EXCEPTION 'link_failed' USING ERRCODE = '22023';
  END IF;
  INSERT INTO auth.one_time_tokens (token_hash, user_id, kind, email)
  VALUES (encode(sha256(convert_to(v_token, 'UTF8')), 'hex'), u.id, 'recovery', lower(u.email));
  PERFORM app_private.audit('reset_link', p_user::text, jsonb_build_object('email', u.email));
  RETURN jsonb_build_object('token_hash', v_token);
END
$$;

CREATE OR REPLACE FUNCTION public.admin_confirm_email(p_user uuid) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  u auth.users := app_private.require_sign_in_help(p_user);
BEGIN
  IF coalesce(u.email, '') = '' THEN
    RAISE EXCEPTION 'confirm_failed' USING ERRCODE = '22023';
  END IF;
  UPDATE auth.users SET email_confirmed_at = coalesce(email_confirmed_at, now()), updated_at = now() WHERE id = p_user;
  PERFORM app_private.audit('confirm_email', p_user::text, jsonb_build_object('email', u.email));
  RETURN jsonb_build_object('ok', true);
END
$$;

-- A copy of a user's business for a Super Admin to view, written to the activity log first.
-- Each table gives at most its newest 5,000 rows; `truncated` says when one had more.
CREATE OR REPLACE FUNCTION public.admin_view_copy(p_user uuid, p_business text) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  u auth.users;
  m public.members;
  b public.businesses;
  t text;
  v_rows jsonb;
  v_count bigint;
  v_tables jsonb := '{}';
  v_truncated boolean := false;
  v_cap constant integer := 5000;
BEGIN
  PERFORM app_private.require_admin('everything');
  SELECT * INTO u FROM auth.users WHERE id = p_user;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'account_not_found' USING ERRCODE = '22023';
  END IF;
  IF p_business IS NULL OR p_business = '' THEN
    SELECT * INTO m FROM public.members WHERE user_id = p_user ORDER BY (role = 'owner') DESC, created_at LIMIT 1;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'no_business' USING ERRCODE = '22023';
    END IF;
  ELSE
    SELECT * INTO m FROM public.members WHERE user_id = p_user AND business_id = p_business;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'not_a_member' USING ERRCODE = '22023';
    END IF;
  END IF;
  SELECT * INTO b FROM public.businesses WHERE id = m.business_id AND deleted_at IS NULL;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'business_not_found' USING ERRCODE = '22023';
  END IF;
  BEGIN
    PERFORM app_private.audit('view_as', m.business_id, jsonb_build_object('user_id', p_user, 'email', u.email));
  EXCEPTION WHEN OTHERS THEN
    RAISE EXCEPTION 'log_failed' USING ERRCODE = '22023';
  END;
  v_tables := jsonb_build_object('businesses', jsonb_build_array(to_jsonb(b) - 'server_updated_at' - 'owner_id'));
  FOREACH t IN ARRAY ARRAY['customers', 'suppliers', 'products', 'sales', 'payments', 'stock_movements', 'purchases', 'expenses',
                           'cash_ups', 'returns', 'reminder_log', 'deliveries', 'appointments', 'production_runs', 'layaways',
                           'gift_cards', 'stocktakes', 'stocktake_counts', 'activity_log', 'mpesa_inbox', 'etims_invoices'] LOOP
    IF to_regclass('public.' || t) IS NULL THEN
      CONTINUE;
    END IF;
    EXECUTE format('SELECT count(*) FROM public.%I WHERE business_id = $1', t) INTO v_count USING m.business_id;
    EXECUTE format('SELECT coalesce(jsonb_agg(to_jsonb(x) - ''server_updated_at'' - ''owner_id''), ''[]'') FROM (
                      SELECT * FROM public.%I WHERE business_id = $1 ORDER BY updated_at DESC LIMIT $2) x', t)
      INTO v_rows USING m.business_id, v_cap;
    IF v_count > v_cap THEN
      v_truncated := true;
    END IF;
    v_tables := v_tables || jsonb_build_object(t, v_rows);
  END LOOP;
  RETURN jsonb_build_object(
    'user', jsonb_build_object('id', u.id, 'email', CASE WHEN u.is_anonymous THEN NULL ELSE u.email END),
    'role', m.role,
    'business', jsonb_build_object('id', b.id, 'name', b.name),
    'language', b.settings->>'language',
    'display_name', m.display_name,
    'tables', v_tables,
    'truncated', v_truncated);
END
$$;

REVOKE ALL ON FUNCTION public.admin_list_businesses(text, text, integer, integer), public.admin_get_business(text),
  public.admin_set_business_test(text, boolean), public.admin_set_business_note(text, text),
  public.admin_set_business_feature(text, text, boolean, text), public.admin_set_suspended(text, boolean, text),
  public.admin_delete_business(text, text), public.admin_list_users(text, integer, integer), public.admin_user_detail(uuid),
  public.admin_reset_link(uuid), public.admin_confirm_email(uuid), public.admin_view_copy(uuid, text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_list_businesses(text, text, integer, integer), public.admin_get_business(text),
  public.admin_set_business_test(text, boolean), public.admin_set_business_note(text, text),
  public.admin_set_business_feature(text, text, boolean, text), public.admin_set_suspended(text, boolean, text),
  public.admin_delete_business(text, text), public.admin_list_users(text, integer, integer), public.admin_user_detail(uuid),
  public.admin_reset_link(uuid), public.admin_confirm_email(uuid), public.admin_view_copy(uuid, text) TO authenticated, service_role;
