-- The sales team's counting, put right:
-- * "Using it" counts real sales only (no quote, opening balance, deleted or cancelled sale), as
--   the console's other figures do.
-- * A sign-up counts for the month the shop joined, and "Joined" is that day: a shop matched by
--   the phone number a rep saved is counted when it backs up, whether or not the rep opens the
--   portal afterwards.
-- * A rep's code of 1 to 3 characters is refused when it is saved.
-- * Every console change in the activity log names who made it and what it was done to, also the
--   sales team's, which were written without either.
-- Re-runnable.

-- ---------------------------------------------------------------------------------------------
-- Real sales.

CREATE OR REPLACE FUNCTION app_private.rep_shop_sales(p_business text) RETURNS bigint
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT count(*) FROM public.sales y WHERE y.business_id = p_business AND app_private.counted_sale(y.kind, y.status, y.deleted_at)
$$;

CREATE OR REPLACE FUNCTION app_private.rep_figures(p_rep uuid, p_from timestamptz, p_to timestamptz) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'leads', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = p_rep AND created_at >= p_from AND created_at < p_to),
    'demos', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = p_rep AND stage IN ('demo', 'signed_up') AND last_activity_at >= p_from AND last_activity_at < p_to),
    'signups', (SELECT count(*) FROM app_private.rep_signups WHERE rep_id = p_rep AND created_at >= p_from AND created_at < p_to),
    'using', (SELECT count(*) FROM app_private.rep_signups su WHERE su.rep_id = p_rep AND su.created_at >= p_from AND su.created_at < p_to
               AND app_private.rep_shop_sales(su.business_id) >= (SELECT rep_active_sales FROM app_private.app_settings WHERE id)))
$$;

CREATE OR REPLACE FUNCTION public.rep_home() RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r app_private.reps := app_private.my_rep();
  s app_private.app_settings;
  v_month_start timestamptz;
  v_period text;
BEGIN
  IF r.id IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT * INTO s FROM app_private.app_settings WHERE id;
  PERFORM app_private.rep_match_leads(r.id);
  UPDATE app_private.reps SET last_seen_at = now() WHERE id = r.id;
  v_period := to_char(app_private.nairobi_today(), 'YYYY-MM');
  v_month_start := (date_trunc('month', app_private.nairobi_today())::timestamp) AT TIME ZONE 'Africa/Nairobi';
  RETURN jsonb_build_object(
    'rep', jsonb_build_object('id', r.id, 'name', r.name, 'phone', r.phone, 'email', r.email, 'area', r.area, 'code', r.code,
                              'status', r.status, 'target_leads', r.target_leads, 'target_signups', r.target_signups,
                              'created_at', r.created_at, 'joined_at', r.joined_at),
    'period', v_period,
    'month', jsonb_build_object(
      'leads', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = r.id AND created_at >= v_month_start),
      'signups', (SELECT count(*) FROM app_private.rep_signups WHERE rep_id = r.id AND created_at >= v_month_start)),
    'targets', jsonb_build_object('leads', coalesce(r.target_leads, s.rep_target_leads), 'signups', coalesce(r.target_signups, s.rep_target_signups)),
    'leads', coalesce((SELECT jsonb_agg(jsonb_build_object(
        'id', l.id, 'shop_name', l.shop_name, 'owner_name', l.owner_name, 'phone', l.phone, 'area', l.area, 'industry', l.industry,
        'stage', l.stage, 'lost_reason', l.lost_reason, 'notes', l.notes, 'next_follow_up', l.next_follow_up,
        'verified', l.business_id IS NOT NULL, 'already_shop', l.already_shop, 'business_id', l.business_id,
        'created_at', l.created_at, 'last_activity_at', l.last_activity_at, 'rep_id', l.rep_id, 'rep_name', r.name)
        ORDER BY l.last_activity_at DESC) FROM app_private.rep_leads l WHERE l.rep_id = r.id), '[]'),
    'totals', jsonb_build_object(
      'signups', (SELECT count(*) FROM app_private.rep_signups WHERE rep_id = r.id),
      'using', (SELECT count(*) FROM app_private.rep_signups su
                WHERE su.rep_id = r.id AND app_private.rep_shop_sales(su.business_id) >= s.rep_active_sales),
      'unverified', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = r.id AND stage = 'signed_up' AND business_id IS NULL)),
    'shops', coalesce((SELECT jsonb_agg(jsonb_build_object('name', coalesce(nullif(b.name, ''), ''), 'signed_at', x.created_at, 'sales', x.sales,
        'state', CASE WHEN x.sales >= s.rep_active_sales THEN 'using'
                      WHEN x.created_at < now() - make_interval(days => s.rep_active_days) THEN 'quiet' ELSE 'new' END)
        ORDER BY x.created_at DESC)
      FROM (SELECT su.*, app_private.rep_shop_sales(su.business_id) AS sales
            FROM app_private.rep_signups su WHERE su.rep_id = r.id) x
      LEFT JOIN public.businesses b ON b.id = x.business_id), '[]'),
    'rules', jsonb_build_object('active_sales', s.rep_active_sales, 'active_days', s.rep_active_days),
    'leaderboard', coalesce((SELECT jsonb_agg(jsonb_build_object('name', t.name, 'signups', t.signups, 'using', t.using_count, 'me', t.id = r.id)
        ORDER BY t.signups DESC, t.using_count DESC, t.name)
      FROM (SELECT o.id, o.name,
                   (SELECT count(*) FROM app_private.rep_signups su WHERE su.rep_id = o.id AND su.created_at >= v_month_start) AS signups,
                   (SELECT count(*) FROM app_private.rep_signups su WHERE su.rep_id = o.id AND su.created_at >= v_month_start
                      AND app_private.rep_shop_sales(su.business_id) >= s.rep_active_sales) AS using_count
            FROM app_private.reps o WHERE o.status IN ('active', 'paused')) t
      WHERE t.signups > 0 OR t.id = r.id), '[]'));
END
$$;

-- ---------------------------------------------------------------------------------------------
-- The month of a sign-up is the month the shop joined. The shop's own time can say any moment a
-- phone's clock said; one in the future is taken as now.

CREATE OR REPLACE FUNCTION app_private.shop_joined_at(p_business text) RETURNS timestamptz
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT least(app_private.ms_time(b.created_at), now()) FROM public.businesses b WHERE b.id = p_business AND b.created_at IS NOT NULL
$$;

CREATE OR REPLACE FUNCTION app_private.rep_signup_joined() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  NEW.created_at := coalesce(app_private.shop_joined_at(NEW.business_id), NEW.created_at);
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS rep_signup_joined ON app_private.rep_signups;
CREATE TRIGGER rep_signup_joined BEFORE INSERT ON app_private.rep_signups
  FOR EACH ROW EXECUTE FUNCTION app_private.rep_signup_joined();

UPDATE app_private.rep_signups su SET created_at = j.at
FROM (SELECT x.business_id, app_private.shop_joined_at(x.business_id) AS at FROM app_private.rep_signups x) j
WHERE j.business_id = su.business_id AND j.at IS NOT NULL AND su.created_at IS DISTINCT FROM j.at;

-- A shop that backs up with a number on a rep's list is matched then, not when the rep next
-- opens the portal. A failure here never stops the shop's backup: the portal matches again.
CREATE OR REPLACE FUNCTION app_private.rep_match_business() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_phone text := app_private.business_phone(NEW);
  v_rep uuid;
BEGIN
  IF NEW.deleted_at IS NOT NULL OR v_phone IS NULL THEN RETURN NULL; END IF;
  IF TG_OP = 'UPDATE' AND app_private.business_phone(OLD) IS NOT DISTINCT FROM v_phone AND OLD.deleted_at IS NULL THEN RETURN NULL; END IF;
  IF EXISTS (SELECT 1 FROM app_private.rep_signups s WHERE s.business_id = NEW.id) THEN RETURN NULL; END IF;
  BEGIN
    FOR v_rep IN SELECT DISTINCT l.rep_id FROM app_private.rep_leads l JOIN app_private.reps r ON r.id = l.rep_id
                 WHERE l.phone = v_phone AND l.business_id IS NULL AND NOT l.already_shop AND r.status <> 'left' LOOP
      PERFORM app_private.rep_match_leads(v_rep);
    END LOOP;
  EXCEPTION WHEN OTHERS THEN
    RETURN NULL;
  END;
  RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS rep_match_business ON public.businesses;
CREATE TRIGGER rep_match_business AFTER INSERT OR UPDATE ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION app_private.rep_match_business();

-- ---------------------------------------------------------------------------------------------
-- A rep's code is 4 to 12 letters and digits when it is saved; codes stored before stay.

CREATE OR REPLACE FUNCTION app_private.rep_code_length() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF length(NEW.code) < 4 AND (TG_OP = 'INSERT' OR NEW.code IS DISTINCT FROM OLD.code) THEN
    RAISE EXCEPTION 'bad_code' USING ERRCODE = '22023';
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS rep_code_length ON app_private.reps;
CREATE TRIGGER rep_code_length BEFORE INSERT OR UPDATE OF code ON app_private.reps
  FOR EACH ROW EXECUTE FUNCTION app_private.rep_code_length();

-- ---------------------------------------------------------------------------------------------
-- Who made a change and on what, for the writers that put only the action and its target's id.

CREATE OR REPLACE FUNCTION app_private.audit_log_complete() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF coalesce(NEW.admin_email, '') = '' AND NEW.admin_id IS NOT NULL THEN
    NEW.admin_email := coalesce((SELECT u.email FROM auth.users u WHERE u.id = NEW.admin_id), '');
  END IF;
  IF coalesce(NEW.target_type, '') = '' THEN
    CASE
      WHEN NEW.action IN ('rep_add', 'rep_save', 'rep_invite', 'rep_training_waive') THEN
        NEW.target_type := 'rep';
        NEW.target_label := coalesce(nullif(NEW.target_label, ''), (SELECT r.name FROM app_private.reps r WHERE r.id::text = NEW.target), NEW.detail->>'name', '');
      WHEN NEW.action = 'rep_signup' THEN
        NEW.target_type := 'business';
        NEW.target_label := coalesce(nullif(NEW.target_label, ''), (SELECT b.name FROM public.businesses b WHERE b.id = NEW.target), '');
      WHEN NEW.action = 'rep_lead_move' THEN
        NEW.target_type := 'rep_lead';
        NEW.target_label := coalesce(nullif(NEW.target_label, ''), NEW.detail->>'shop', '');
      WHEN NEW.action IN ('rep_settings', 'rep_training_settings') THEN
        NEW.target_type := 'settings';
        NEW.target_label := coalesce(nullif(NEW.target_label, ''), 'Sales team');
      ELSE
        NULL;
    END CASE;
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS audit_log_complete ON public.admin_audit_log;
CREATE TRIGGER audit_log_complete BEFORE INSERT ON public.admin_audit_log
  FOR EACH ROW EXECUTE FUNCTION app_private.audit_log_complete();

-- The sales team's entries already in the log, completed the same way.
UPDATE public.admin_audit_log l SET
  admin_email = CASE WHEN l.admin_email = '' THEN coalesce((SELECT u.email FROM auth.users u WHERE u.id = l.admin_id), '') ELSE l.admin_email END,
  target_type = CASE
    WHEN l.action IN ('rep_add', 'rep_save', 'rep_invite', 'rep_training_waive') THEN 'rep'
    WHEN l.action = 'rep_signup' THEN 'business'
    WHEN l.action = 'rep_lead_move' THEN 'rep_lead'
    ELSE 'settings' END,
  target_label = CASE
    WHEN l.action IN ('rep_add', 'rep_save', 'rep_invite', 'rep_training_waive')
      THEN coalesce((SELECT r.name FROM app_private.reps r WHERE r.id::text = l.target), l.detail->>'name', '')
    WHEN l.action = 'rep_signup' THEN coalesce((SELECT b.name FROM public.businesses b WHERE b.id = l.target), '')
    WHEN l.action = 'rep_lead_move' THEN coalesce(l.detail->>'shop', '')
    ELSE 'Sales team' END
WHERE l.action IN ('rep_add', 'rep_save', 'rep_invite', 'rep_training_waive', 'rep_signup', 'rep_lead_move', 'rep_settings', 'rep_training_settings')
  AND l.target_type = '';

DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['app_private.rep_shop_sales(text)', 'app_private.rep_figures(uuid, timestamptz, timestamptz)', 'app_private.shop_joined_at(text)',
                           'app_private.rep_signup_joined()', 'app_private.rep_match_business()', 'app_private.rep_code_length()',
                           'app_private.audit_log_complete()'] LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, anon, authenticated', f);
  END LOOP;
  REVOKE ALL ON FUNCTION public.rep_home() FROM PUBLIC, anon;
  GRANT EXECUTE ON FUNCTION public.rep_home() TO authenticated, service_role;
END
$$;
