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

-- How one business uses the app: time, visits, screens, saves, devices, sign-ins and faults.
CREATE OR REPLACE FUNCTION public.admin_business_usage(p_business text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  WITH r AS (
    SELECT u.*, (u.report->>'seconds')::numeric AS secs, au.email AS user_email,
           app_private.agent_type(u.user_agent) AS device_type, app_private.agent_os(u.user_agent) AS os,
           app_private.agent_browser(u.user_agent) AS browser
    FROM app_private.usage_reports u
    LEFT JOIN auth.users au ON au.id = u.user_id
    WHERE u.business_id = p_business AND u.received_at > now() - interval '30 days'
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
                          FROM public.members m JOIN auth.users u ON u.id = m.user_id JOIN auth.sessions s ON s.user_id = m.user_id
                          WHERE m.business_id = p_business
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

REVOKE ALL ON FUNCTION public.admin_whoami(), public.admin_business_usage(text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_whoami(), public.admin_business_usage(text) TO authenticated, service_role;
-- The read policy of platform_admins asks for the caller's role.
GRANT EXECUTE ON FUNCTION app_private.admin_role() TO authenticated, service_role;
