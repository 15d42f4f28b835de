-- The console's watch over the sales team: every rep's all-time figures, the numbers found on
-- several reps' lists, shops counted twice (a rep and another invite code), the list of every
-- rep's shops, and moving a shop that the platform has not matched to another rep.
-- Re-runnable.

CREATE INDEX IF NOT EXISTS rep_leads_activity ON app_private.rep_leads (last_activity_at DESC, id);

-- A month's bounds are Nairobi's midnights: stepping months on the instant itself would step in
-- the session's zone and land a day early, dropping the month's last day and naming one month
-- twice in a list of months.
CREATE OR REPLACE FUNCTION app_private.rep_month_shift(p_from timestamptz, p_months integer) RETURNS timestamptz
LANGUAGE sql STABLE AS $$
  SELECT ((p_from AT TIME ZONE 'Africa/Nairobi') + make_interval(months => p_months)) AT TIME ZONE 'Africa/Nairobi'
$$;

-- Sales recorded by a business, as the counting rules see them.
CREATE OR REPLACE FUNCTION app_private.rep_shop_sales(p_business text) RETURNS bigint
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT count(*) FROM public.sales y WHERE y.business_id = p_business AND y.deleted_at IS NULL
$$;

CREATE OR REPLACE FUNCTION app_private.rep_totals(p_rep uuid) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  WITH s AS (SELECT rep_active_sales, rep_active_days FROM app_private.app_settings WHERE id),
  l AS (SELECT
      count(*) AS leads,
      count(*) FILTER (WHERE stage IN ('new', 'visited', 'demo')) AS open,
      count(*) FILTER (WHERE stage = 'lost') AS lost,
      count(*) FILTER (WHERE stage = 'signed_up' AND business_id IS NULL) AS unverified,
      count(*) FILTER (WHERE stage IN ('new', 'visited', 'demo') AND last_activity_at < now() - interval '14 days') AS stale
    FROM app_private.rep_leads WHERE rep_id = p_rep),
  su AS (SELECT x.created_at, app_private.rep_shop_sales(x.business_id) AS sales FROM app_private.rep_signups x WHERE x.rep_id = p_rep),
  c AS (SELECT count(*) AS signups,
               count(*) FILTER (WHERE su.sales >= s.rep_active_sales) AS using_it,
               count(*) FILTER (WHERE su.sales < s.rep_active_sales AND su.created_at < now() - make_interval(days => s.rep_active_days)) AS quiet
        FROM su, s)
  SELECT jsonb_build_object(
    'totals', jsonb_build_object('leads', l.leads, 'open', l.open, 'lost', l.lost, 'signups', c.signups, 'using', c.using_it,
                                 'quiet', c.quiet, 'unverified', l.unverified),
    'stale', l.stale)
  FROM l, c
$$;

CREATE OR REPLACE FUNCTION app_private.rep_console_row(r app_private.reps, p_from timestamptz) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'id', r.id, 'name', r.name, 'phone', r.phone, 'email', r.email, 'area', r.area, 'code', r.code, 'status', r.status,
    'target_leads', r.target_leads, 'target_signups', r.target_signups, 'admin_note', r.admin_note,
    'has_account', r.user_id IS NOT NULL, 'invite_open', r.invite_hash IS NOT NULL AND r.invite_expires_at > now(), 'user_id', r.user_id,
    'created_at', r.created_at, 'joined_at', r.joined_at, 'last_seen_at', r.last_seen_at,
    'last_lead_at', (SELECT max(last_activity_at) FROM app_private.rep_leads WHERE rep_id = r.id),
    'month', app_private.rep_figures(r.id, p_from, app_private.rep_month_shift(p_from, 1)),
    'overdue', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = r.id AND stage IN ('new', 'visited', 'demo') AND next_follow_up < app_private.nairobi_today()),
    'training', app_private.rep_training_state(r.id)) || app_private.rep_totals(r.id)
$$;

-- Numbers on more than one rep's list, with the reps in the order they saved the number: the
-- first one gets the sign-up.
CREATE OR REPLACE FUNCTION app_private.rep_shared_numbers() RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(jsonb_agg(jsonb_build_object('phone', d.phone, 'shop', d.shop, 'reps', d.reps) ORDER BY d.first_at DESC), '[]')
  FROM (
    SELECT f.phone,
           (array_agg(f.shop_name ORDER BY f.first_at))[1] AS shop,
           min(f.first_at) AS first_at,
           jsonb_agg(jsonb_build_object('id', f.rep_id, 'name', f.rep_name) ORDER BY f.first_at) AS reps
    FROM (SELECT DISTINCT ON (l.phone, l.rep_id) l.phone, l.rep_id, r.name AS rep_name, l.shop_name, l.created_at AS first_at
          FROM app_private.rep_leads l JOIN app_private.reps r ON r.id = l.rep_id
          WHERE l.phone <> '' ORDER BY l.phone, l.rep_id, l.created_at) f
    GROUP BY f.phone
    HAVING count(*) > 1
    ORDER BY min(f.first_at) DESC
    LIMIT 50) d
$$;

-- Shops counted for a rep that also joined with a partner's or another shop's invite code.
CREATE OR REPLACE FUNCTION app_private.rep_double_credits() RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(jsonb_agg(jsonb_build_object(
           'business_id', x.business_id, 'shop', x.shop, 'rep_id', x.rep_id, 'rep_name', x.rep_name,
           'code', x.code, 'kind', x.kind, 'other', x.other) ORDER BY x.created_at DESC), '[]')
  FROM (
    SELECT su.business_id, coalesce(b.name, '') AS shop, su.rep_id, r.name AS rep_name, su.created_at, rf.code,
           CASE WHEN p.id IS NOT NULL THEN 'partner' ELSE 'shop' END AS kind,
           coalesce(p.name, ob.name, '') AS other
    FROM app_private.rep_signups su
    JOIN app_private.reps r ON r.id = su.rep_id
    JOIN app_private.referrals rf ON rf.business_id = su.business_id
    LEFT JOIN public.businesses b ON b.id = su.business_id
    LEFT JOIN app_private.partners p ON p.id = rf.partner_id
    LEFT JOIN app_private.referral_codes oc ON rf.partner_id IS NULL AND oc.code = rf.code
    LEFT JOIN public.businesses ob ON ob.id = oc.business_id
    ORDER BY su.created_at DESC
    LIMIT 50) x
$$;

CREATE OR REPLACE FUNCTION public.admin_reps_overview(p_period text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('support');
  v_from timestamptz := app_private.rep_month_start(p_period);
  s app_private.app_settings;
BEGIN
  SELECT * INTO s FROM app_private.app_settings WHERE id;
  RETURN jsonb_build_object(
    'period', to_char(v_from AT TIME ZONE 'Africa/Nairobi', 'YYYY-MM'),
    'settings', jsonb_build_object('rep_target_leads', s.rep_target_leads, 'rep_target_signups', s.rep_target_signups, 'rep_active_sales', s.rep_active_sales,
                                   'rep_active_days', s.rep_active_days, 'rep_training_on', s.rep_training_on, 'rep_training_pass', s.rep_training_pass),
    'reps', coalesce((SELECT jsonb_agg(app_private.rep_console_row(r, v_from) ORDER BY r.status = 'left', r.name) FROM app_private.reps r), '[]'),
    'shared_numbers', app_private.rep_shared_numbers(),
    'double_credits', app_private.rep_double_credits());
END
$$;

CREATE OR REPLACE FUNCTION public.admin_get_rep(p_rep uuid, p_period text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('support');
  r app_private.reps;
BEGIN
  SELECT * INTO r FROM app_private.reps WHERE id = p_rep;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN app_private.rep_console_row(r, app_private.rep_month_start(p_period)) || jsonb_build_object(
    'shops', coalesce((SELECT jsonb_agg(jsonb_build_object('business_id', su.business_id, 'name', b.name, 'signed_at', su.created_at, 'how', su.how,
                         'sales', app_private.rep_shop_sales(su.business_id)) ORDER BY su.created_at DESC)
                       FROM app_private.rep_signups su LEFT JOIN public.businesses b ON b.id = su.business_id WHERE su.rep_id = r.id), '[]'),
    'lost_reasons', (SELECT coalesce(jsonb_object_agg(x.reason, x.n), '{}')
                     FROM (SELECT lost_reason AS reason, count(*) AS n FROM app_private.rep_leads WHERE rep_id = r.id AND stage = 'lost' GROUP BY lost_reason) x),
    'attempts', coalesce((SELECT jsonb_agg(jsonb_build_object('created_at', a.created_at, 'module', a.module, 'score', a.score, 'total', a.total, 'passed', a.passed) ORDER BY a.created_at DESC)
                          FROM (SELECT * FROM app_private.rep_training_attempts WHERE rep_id = r.id ORDER BY created_at DESC LIMIT 20) a), '[]'),
    'waived_by', r.training_waived_by,
    'months', (SELECT jsonb_agg(jsonb_build_object('period', to_char(m AT TIME ZONE 'Africa/Nairobi', 'YYYY-MM')) || app_private.rep_figures(r.id, m, app_private.rep_month_shift(m, 1)) ORDER BY m DESC)
               FROM (SELECT app_private.rep_month_shift(app_private.rep_month_start(p_period), -k) AS m FROM generate_series(0, 5) k) x));
END
$$;

-- Every rep's shops, or one rep's, by filter and search, newest activity first, a page at a time.
CREATE OR REPLACE FUNCTION public.admin_list_rep_leads(p_rep uuid, p_stage text, p_search text, p_limit integer, p_offset integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('support');
  v_text text := lower(btrim(coalesce(p_search, '')));
  v_like text := '%' || replace(replace(replace(lower(btrim(coalesce(p_search, ''))), '\', '\\'), '%', '\%'), '_', '\_') || '%';
  -- A number typed in national form finds the stored 254 form: leading zeros do not count.
  v_digits text := ltrim(regexp_replace(coalesce(p_search, ''), '\D', '', 'g'), '0');
  v_today date := app_private.nairobi_today();
  v_out jsonb;
BEGIN
  IF coalesce(p_stage, 'all') NOT IN ('all', 'open', 'overdue', 'stale', 'unverified', 'verified', 'lost') THEN
    RAISE EXCEPTION 'bad_filter' USING ERRCODE = '22023';
  END IF;
  WITH m AS (
    SELECT l.*, r.name AS rep_name FROM app_private.rep_leads l JOIN app_private.reps r ON r.id = l.rep_id
    WHERE (p_rep IS NULL OR l.rep_id = p_rep)
      AND (v_text = ''
           OR lower(l.shop_name) LIKE v_like OR lower(l.owner_name) LIKE v_like OR lower(l.area) LIKE v_like
           OR (length(v_digits) >= 3 AND l.phone LIKE '%' || v_digits || '%'))
      AND CASE coalesce(p_stage, 'all')
            WHEN 'open' THEN l.stage IN ('new', 'visited', 'demo')
            WHEN 'overdue' THEN l.stage IN ('new', 'visited', 'demo') AND l.next_follow_up < v_today
            WHEN 'stale' THEN l.stage IN ('new', 'visited', 'demo') AND l.last_activity_at < now() - interval '14 days'
            WHEN 'unverified' THEN l.stage = 'signed_up' AND l.business_id IS NULL
            WHEN 'verified' THEN l.business_id IS NOT NULL
            WHEN 'lost' THEN l.stage = 'lost'
            ELSE true END
  )
  SELECT jsonb_build_object(
    'total', (SELECT count(*) FROM m),
    'rows', coalesce((SELECT jsonb_agg(jsonb_build_object(
        'id', x.id, 'shop_name', x.shop_name, 'owner_name', x.owner_name, 'phone', x.phone, 'area', x.area, 'industry', x.industry,
        'stage', x.stage, 'lost_reason', x.lost_reason, 'notes', x.notes, 'next_follow_up', x.next_follow_up,
        'verified', x.business_id IS NOT NULL, 'already_shop', x.already_shop, 'business_id', x.business_id,
        'created_at', x.created_at, 'last_activity_at', x.last_activity_at, 'rep_id', x.rep_id, 'rep_name', x.rep_name)
        ORDER BY x.last_activity_at DESC, x.id)
      FROM (SELECT * FROM m ORDER BY last_activity_at DESC, id
            LIMIT least(greatest(coalesce(p_limit, 50), 1), 200) OFFSET greatest(coalesce(p_offset, 0), 0)) x), '[]'))
  INTO v_out;
  RETURN v_out;
END
$$;

-- Gives a shop to another rep, with its notes and follow-up date. Only a shop the platform has
-- not matched moves (a matched one is a counted sign-up, changed only by crediting), and only
-- to a rep who has not left.
CREATE OR REPLACE FUNCTION public.admin_move_rep_lead(p_lead uuid, p_rep uuid) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('support');
  v_lead app_private.rep_leads;
  v_status text;
BEGIN
  SELECT * INTO v_lead FROM app_private.rep_leads WHERE id = p_lead FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'lead_not_found' USING ERRCODE = 'P0002';
  END IF;
  SELECT status INTO v_status FROM app_private.reps WHERE id = p_rep FOR SHARE;
  IF v_status IS NULL THEN
    RAISE EXCEPTION 'rep_not_found' USING ERRCODE = 'P0002';
  END IF;
  IF v_status = 'left' THEN
    RAISE EXCEPTION 'rep_left' USING ERRCODE = '22023';
  END IF;
  IF v_lead.business_id IS NOT NULL THEN
    RAISE EXCEPTION 'lead_matched' USING ERRCODE = '22023';
  END IF;
  IF v_lead.rep_id = p_rep THEN
    RETURN;
  END IF;
  UPDATE app_private.rep_leads SET rep_id = p_rep WHERE id = p_lead;
  INSERT INTO public.admin_audit_log (admin_id, action, target, detail)
  VALUES (auth.uid(), 'rep_lead_move', p_lead::text, jsonb_build_object('from', v_lead.rep_id, 'to', p_rep, 'shop', v_lead.shop_name));
  -- The shop may already have joined with the number its new rep now holds.
  PERFORM app_private.rep_match_leads(p_rep);
END
$$;

DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['app_private.rep_month_shift(timestamptz, integer)', 'app_private.rep_shop_sales(text)', 'app_private.rep_totals(uuid)', 'app_private.rep_shared_numbers()',
                           'app_private.rep_double_credits()', 'app_private.rep_console_row(app_private.reps, timestamptz)'] LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, anon, authenticated', f);
  END LOOP;
  FOREACH f IN ARRAY ARRAY['public.admin_reps_overview(text)', 'public.admin_get_rep(uuid, text)',
                           'public.admin_list_rep_leads(uuid, text, text, integer, integer)', 'public.admin_move_rep_lead(uuid, uuid)'] LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, anon', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO authenticated, service_role', f);
  END LOOP;
END
$$;
