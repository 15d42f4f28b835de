-- Where visitors come from and what becomes of them: the website's visits and the first landing
-- that every device reports with its first visit (referrer, utm_source / utm_medium /
-- utm_campaign, landing path). Test businesses' devices are left out. Days are Nairobi days.
-- Re-runnable.

-- The channel of one arrival. Assistants come first: their links often carry utm_source as
-- well, and a visitor sent by ChatGPT is an AI-search visitor whatever else the link says.
CREATE OR REPLACE FUNCTION app_private.visit_channel(p_referrer text, p_source text, p_medium text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN concat_ws(' ', p_referrer, p_source) ~* '(chatgpt|openai|perplexity|gemini\.google|gemini|bard\.google|copilot|claude|anthropic|you\.com|phind|deepseek|meta\.ai)' THEN 'AI search'
    WHEN coalesce(p_medium, '') ~* '^(cpc|ppc|paid|paidsocial|paid_social|display|ads?)$' THEN 'Paid'
    WHEN coalesce(p_medium, '') ~* '^(e-?mail|newsletter)$' THEN 'Email'
    WHEN concat_ws(' ', p_referrer, p_source) ~* '(facebook|fb\.com|instagram|tiktok|twitter|(^|[ .])t\.co($| )|(^|[ .])x\.com|linkedin|youtube|whatsapp|wa\.me|telegram|pinterest|reddit|snapchat)' THEN 'Social'
    WHEN concat_ws(' ', p_referrer, p_source) ~* '(google|bing|yahoo|duckduckgo|yandex|baidu|ecosia|brave)' THEN 'Search'
    WHEN nullif(trim(coalesce(p_source, '')), '') IS NOT NULL THEN 'Campaign'
    WHEN nullif(trim(coalesce(p_referrer, '')), '') IS NOT NULL THEN 'Referral'
    ELSE 'Direct' END
$$;

-- The name a source goes by: the link's own source, else the referring site without "www.".
CREATE OR REPLACE FUNCTION app_private.visit_source(p_referrer text, p_source text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(nullif(lower(trim(coalesce(p_source, ''))), ''),
                  nullif(regexp_replace(lower(coalesce(p_referrer, '')), '^www\.', ''), ''),
                  'Direct')
$$;

-- A report's visitor country. Reports carry no country yet, so every visitor reads "Unknown"
-- on the page; the work that adds one replaces this body (and the same line of admin_usage).
CREATE OR REPLACE FUNCTION app_private.report_country(p_report jsonb) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT ''::text
$$;

-- A report over every visit ever made: it sorts and groups far more rows than a request usually
-- does, hence its own working memory.
CREATE OR REPLACE FUNCTION public.admin_acquisition(p_days integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET work_mem = '64MB' AS $$
DECLARE
  v_days integer := least(greatest(coalesce(p_days, 30), 1), 366);
  v_today date := (now() AT TIME ZONE 'Africa/Nairobi')::date;
  v_first date := v_today - (v_days - 1);
  v_from timestamptz := v_first::timestamp AT TIME ZONE 'Africa/Nairobi';
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  -- Only the parts of each report that are counted are carried along: whole reports would make
  -- the shared row sets many times larger than memory on a busy platform.
  WITH everything AS (
    -- Byte order for the keys that are sorted and grouped: far cheaper than the language's order,
    -- and none of them is shown sorted by it.
    SELECT u.device COLLATE "C" AS device, u.session COLLATE "C" AS session, u.surface, u.business_id, u.user_id, u.received_at,
           (u.received_at AT TIME ZONE 'Africa/Nairobi')::date AS day,
           CASE WHEN u.surface = 'site' THEN coalesce((u.report->>'seconds')::numeric, 0) END AS secs,
           CASE WHEN u.surface = 'site' AND jsonb_typeof(u.report->'events') = 'array' THEN u.report->'events' END AS events,
           CASE WHEN u.surface = 'site' THEN app_private.report_country(u.report) END AS country,
           CASE WHEN jsonb_typeof(u.report->'start') = 'object' THEN u.report->'start' END AS start
    FROM app_private.usage_reports u
    WHERE u.surface IN ('app', 'site') AND u.device IS NOT NULL AND u.device NOT IN (SELECT app_private.test_devices())
  ), landed AS (
    -- Every visit's first landing.
    SELECT e.device, e.session, e.received_at, e.day,
           coalesce(e.start->>'referrer', '') COLLATE "C" AS referrer,
           coalesce(e.start->>'utm_source', '') COLLATE "C" AS utm_source,
           coalesce(e.start->>'utm_medium', '') COLLATE "C" AS utm_medium,
           coalesce(e.start->>'utm_campaign', '') COLLATE "C" AS utm_campaign,
           coalesce(e.start->>'landing', '') COLLATE "C" AS landing
    FROM everything e WHERE e.start IS NOT NULL
  ), kinds AS (
    -- Channels are worked out once per distinct way of arriving, not once per visit: the
    -- patterns are costly and the ways are few.
    SELECT k.*, app_private.visit_channel(k.referrer, k.utm_source, k.utm_medium) AS channel,
           app_private.visit_source(k.referrer, k.utm_source) AS source
    FROM (SELECT DISTINCT referrer, utm_source, utm_medium FROM landed) k
  ), first_arrivals AS (
    SELECT f.*, k.channel, k.source
    FROM (SELECT DISTINCT ON (device) * FROM landed ORDER BY device, received_at, session) f
    JOIN kinds k ON k.referrer = f.referrer AND k.utm_source = f.utm_source AND k.utm_medium = f.utm_medium
  ), devices AS (
    -- One row per device: when it was first seen, how it first arrived, and how far it went.
    SELECT d.device, d.first_at, (d.first_at AT TIME ZONE 'Africa/Nairobi')::date AS first_day, d.app_first_day,
           d.opened_app, d.account, d.business,
           coalesce(a.channel, 'Direct') AS channel, coalesce(a.source, 'Direct') AS source,
           coalesce(a.landing, '') AS landing, coalesce(a.utm_campaign, '') AS campaign,
           coalesce(a.utm_source, '') AS utm_source, coalesce(a.utm_medium, '') AS utm_medium
    FROM (SELECT device, min(received_at) AS first_at,
                 min(day) FILTER (WHERE surface = 'app') AS app_first_day,
                 bool_or(surface = 'app') AS opened_app,
                 bool_or(user_id IS NOT NULL) AS account,
                 bool_or(business_id IS NOT NULL) AS business
          FROM everything GROUP BY device) d
    LEFT JOIN first_arrivals a ON a.device = d.device
  ), newcomers AS (
    SELECT * FROM devices WHERE first_at >= v_from
  ), site AS (
    SELECT e.device, e.session, e.day, e.secs, e.events, e.country FROM everything e WHERE e.surface = 'site' AND e.received_at >= v_from
  ), site_pages AS (
    SELECT s.device, ev->>'n' AS n
    FROM site s, jsonb_array_elements(coalesce(s.events, '[]')) ev
    WHERE ev->>'k' = 'page'
  ), days AS (
    SELECT d::date AS day FROM generate_series(v_first, v_today, interval '1 day') d
  ), site_days AS (
    SELECT day, count(DISTINCT device) AS n FROM site GROUP BY day
  ), open_days AS (
    SELECT app_first_day AS day, count(*) AS n FROM devices WHERE app_first_day >= v_first GROUP BY 1
  )
  SELECT jsonb_build_object(
    'visitors', (SELECT count(DISTINCT device) FROM site),
    'page_views', (SELECT count(*) FROM site_pages),
    'site_sessions', (SELECT count(DISTINCT session) FROM site),
    'site_seconds', (SELECT coalesce(sum(secs), 0) FROM site),
    'new_devices', (SELECT count(*) FROM newcomers),
    'opened_app', (SELECT count(*) FROM newcomers WHERE opened_app),
    'accounts', (SELECT count(*) FROM newcomers WHERE account),
    'businesses', (SELECT count(*) FROM newcomers WHERE business),
    'series', (SELECT jsonb_agg(jsonb_build_object('date', to_char(d.day, 'YYYY-MM-DD'),
                 'visitors', coalesce(sd.n, 0), 'app_opens', coalesce(od.n, 0)) ORDER BY d.day)
               FROM days d LEFT JOIN site_days sd ON sd.day = d.day LEFT JOIN open_days od ON od.day = d.day),
    'visits_by_channel', coalesce((SELECT jsonb_agg(jsonb_build_object('label', channel, 'value', n) ORDER BY n DESC, channel)
                 FROM (SELECT k.channel, sum(v.n) AS n
                       FROM (SELECT referrer, utm_source, utm_medium, count(DISTINCT session) AS n FROM landed
                             WHERE received_at >= v_from GROUP BY 1, 2, 3) v
                       JOIN kinds k ON k.referrer = v.referrer AND k.utm_source = v.utm_source AND k.utm_medium = v.utm_medium
                       GROUP BY k.channel) c), '[]'),
    'channels', coalesce((SELECT jsonb_agg(jsonb_build_object('channel', channel, 'visitors', n, 'opened_app', o, 'accounts', a, 'businesses', b)
                 ORDER BY n DESC, channel)
                 FROM (SELECT channel, count(*) AS n, count(*) FILTER (WHERE opened_app) AS o, count(*) FILTER (WHERE account) AS a,
                              count(*) FILTER (WHERE business) AS b
                       FROM newcomers GROUP BY channel) c), '[]'),
    'sources', coalesce((SELECT jsonb_agg(jsonb_build_object('source', source, 'channel', channel, 'visitors', n, 'opened_app', o, 'accounts', a, 'businesses', b)
                 ORDER BY n DESC, source)
                 FROM (SELECT source, channel, count(*) AS n, count(*) FILTER (WHERE opened_app) AS o, count(*) FILTER (WHERE account) AS a,
                              count(*) FILTER (WHERE business) AS b
                       FROM newcomers GROUP BY source, channel ORDER BY count(*) DESC, source LIMIT 50) c), '[]'),
    'blog', coalesce((SELECT jsonb_agg(jsonb_build_object('path', landing, 'visitors', n, 'opened_app', o, 'businesses', b) ORDER BY n DESC, landing)
                 FROM (SELECT landing, count(*) AS n, count(*) FILTER (WHERE opened_app) AS o, count(*) FILTER (WHERE business) AS b
                       FROM newcomers WHERE landing = '/blog' OR landing LIKE '/blog/%'
                       GROUP BY landing ORDER BY count(*) DESC, landing LIMIT 30) c), '[]'),
    'landings', coalesce((SELECT jsonb_agg(jsonb_build_object('path', landing, 'visitors', n, 'opened_app', o, 'businesses', b) ORDER BY n DESC, landing)
                 FROM (SELECT landing, count(*) AS n, count(*) FILTER (WHERE opened_app) AS o, count(*) FILTER (WHERE business) AS b
                       FROM newcomers WHERE landing <> '' GROUP BY landing ORDER BY count(*) DESC, landing LIMIT 30) c), '[]'),
    'campaigns', coalesce((SELECT jsonb_agg(jsonb_build_object('campaign', campaign, 'source', utm_source, 'medium', utm_medium,
                                                               'visitors', n, 'opened_app', o, 'businesses', b) ORDER BY n DESC, campaign)
                 FROM (SELECT campaign, utm_source, utm_medium, count(*) AS n, count(*) FILTER (WHERE opened_app) AS o,
                              count(*) FILTER (WHERE business) AS b
                       FROM newcomers WHERE campaign <> '' GROUP BY 1, 2, 3 ORDER BY count(*) DESC, campaign LIMIT 30) c), '[]'),
    'pages', coalesce((SELECT jsonb_agg(jsonb_build_object('name', n, 'views', views, 'visitors', visitors) ORDER BY views DESC, n)
                 FROM (SELECT n, count(*) AS views, count(DISTINCT device) AS visitors FROM site_pages
                       GROUP BY n ORDER BY count(*) DESC, n LIMIT 30) p), '[]'),
    'referrers', coalesce((SELECT jsonb_agg(jsonb_build_object('label', label, 'value', n) ORDER BY n DESC, label)
                 FROM (SELECT regexp_replace(lower(referrer), '^www\.', '') AS label, sum(n) AS n
                       FROM (SELECT referrer, count(DISTINCT device) AS n FROM landed WHERE received_at >= v_from AND referrer <> '' GROUP BY 1) g
                       GROUP BY 1 ORDER BY 2 DESC, 1 LIMIT 30) r), '[]'),
    'countries', coalesce((SELECT jsonb_agg(jsonb_build_object('label', label, 'value', n) ORDER BY n DESC, label)
                 FROM (SELECT country AS label, count(DISTINCT device) AS n FROM site GROUP BY 1) c), '[]'))
  INTO v_out;
  RETURN v_out;
END
$$;

REVOKE ALL ON FUNCTION public.admin_acquisition(integer) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_acquisition(integer) TO authenticated, service_role;
REVOKE ALL ON FUNCTION app_private.visit_channel(text, text, text), app_private.visit_source(text, text), app_private.report_country(jsonb) FROM PUBLIC;
