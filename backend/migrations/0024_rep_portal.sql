-- The sales team: reps and their invites, the shops they talk to, the shops counted for them,
-- and their training, marked here so that the right answers never reach a phone before a quiz
-- is handed in. Every rep function finds the caller's rep by the session's user and checks
-- the rep's status itself. Re-runnable.

ALTER TABLE app_private.app_settings ADD COLUMN IF NOT EXISTS rep_target_leads integer NOT NULL DEFAULT 40 CHECK (rep_target_leads >= 0);
ALTER TABLE app_private.app_settings ADD COLUMN IF NOT EXISTS rep_target_signups integer NOT NULL DEFAULT 10 CHECK (rep_target_signups >= 0);
ALTER TABLE app_private.app_settings ADD COLUMN IF NOT EXISTS rep_active_sales integer NOT NULL DEFAULT 10 CHECK (rep_active_sales >= 1);
ALTER TABLE app_private.app_settings ADD COLUMN IF NOT EXISTS rep_active_days integer NOT NULL DEFAULT 14 CHECK (rep_active_days >= 1);
ALTER TABLE app_private.app_settings ADD COLUMN IF NOT EXISTS rep_training_on boolean NOT NULL DEFAULT true;
ALTER TABLE app_private.app_settings ADD COLUMN IF NOT EXISTS rep_training_pass integer NOT NULL DEFAULT 80 CHECK (rep_training_pass BETWEEN 50 AND 100);

CREATE TABLE IF NOT EXISTS app_private.reps (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid UNIQUE,
  name text NOT NULL,
  phone text NOT NULL DEFAULT '',
  email text NOT NULL DEFAULT '',
  area text NOT NULL DEFAULT '',
  code text NOT NULL UNIQUE CHECK (code ~ '^[A-Z0-9]{1,12}$'),
  status text NOT NULL DEFAULT 'invited' CHECK (status IN ('invited', 'active', 'paused', 'left')),
  target_leads integer CHECK (target_leads >= 0),
  target_signups integer CHECK (target_signups >= 0),
  admin_note text NOT NULL DEFAULT '',
  -- Only the invite token's hash is kept: the link works once and is not shown again.
  invite_hash text UNIQUE,
  invite_expires_at timestamptz,
  training_waived_at timestamptz,
  training_waived_by text,
  created_at timestamptz NOT NULL DEFAULT now(),
  joined_at timestamptz,
  last_seen_at timestamptz
);

CREATE TABLE IF NOT EXISTS app_private.rep_leads (
  id uuid PRIMARY KEY,
  rep_id uuid NOT NULL REFERENCES app_private.reps (id),
  shop_name text NOT NULL,
  owner_name text NOT NULL DEFAULT '',
  phone text NOT NULL DEFAULT '',
  area text NOT NULL DEFAULT '',
  industry text NOT NULL DEFAULT '',
  stage text NOT NULL CHECK (stage IN ('new', 'visited', 'demo', 'signed_up', 'lost')),
  lost_reason text NOT NULL DEFAULT '',
  notes text NOT NULL DEFAULT '',
  next_follow_up date,
  business_id text,
  already_shop boolean NOT NULL DEFAULT false,
  created_at timestamptz NOT NULL DEFAULT now(),
  last_activity_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS rep_leads_rep ON app_private.rep_leads (rep_id, last_activity_at);
CREATE INDEX IF NOT EXISTS rep_leads_phone ON app_private.rep_leads (phone) WHERE phone <> '';

-- One row per business counted for a rep: a shop counts for one rep only.
CREATE TABLE IF NOT EXISTS app_private.rep_signups (
  business_id text PRIMARY KEY,
  rep_id uuid NOT NULL REFERENCES app_private.reps (id),
  how text NOT NULL CHECK (how IN ('code', 'phone', 'admin')),
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS rep_signups_rep ON app_private.rep_signups (rep_id, created_at);

-- The right answer of every training question. The texts live in the interface.
CREATE TABLE IF NOT EXISTS app_private.rep_training_questions (
  id text PRIMARY KEY,
  module text NOT NULL,
  options text[] NOT NULL,
  correct text NOT NULL,
  explain_en text NOT NULL DEFAULT '',
  explain_sw text NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS app_private.rep_training_attempts (
  id bigserial PRIMARY KEY,
  rep_id uuid NOT NULL REFERENCES app_private.reps (id),
  module text NOT NULL,
  score integer NOT NULL,
  total integer NOT NULL,
  passed boolean NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS rep_training_attempts_rep ON app_private.rep_training_attempts (rep_id, module, created_at);

-- Phones compared as 254 and nine digits, whatever form a shop typed.
CREATE OR REPLACE FUNCTION app_private.kenyan_phone(p text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN d ~ '^254[17][0-9]{8}$' THEN d
    WHEN d ~ '^0[17][0-9]{8}$' THEN '254' || substr(d, 2)
    WHEN d ~ '^[17][0-9]{8}$' THEN '254' || d
    ELSE NULL END
  FROM (SELECT regexp_replace(coalesce(p, ''), '[^0-9]', '', 'g') AS d) x
$$;

CREATE OR REPLACE FUNCTION app_private.nairobi_today() RETURNS date
LANGUAGE sql STABLE AS $$ SELECT (now() AT TIME ZONE 'Africa/Nairobi')::date $$;

-- The caller's rep, unless the rep has left. An anonymous session is never a rep.
CREATE OR REPLACE FUNCTION app_private.my_rep() RETURNS app_private.reps
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT r.* FROM app_private.reps r JOIN auth.users u ON u.id = r.user_id
  WHERE r.user_id = auth.uid() AND NOT u.is_anonymous AND r.status <> 'left'
$$;

-- The phone a shop's owner signed up with: the owner's WhatsApp, else the shop's phone.
CREATE OR REPLACE FUNCTION app_private.business_phone(b public.businesses) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(app_private.kenyan_phone(b.settings->'owner'->>'whatsapp'), app_private.kenyan_phone(b.phone))
$$;

-- Counts shops for a rep by the phone numbers on the rep's list: a shop that joined after the
-- lead was saved, with that number, and not yet counted for anyone, becomes this rep's sign-up
-- if this rep saved the number first. A number of a shop that joined earlier marks the lead.
CREATE OR REPLACE FUNCTION app_private.rep_match_leads(p_rep uuid) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_l record;
  v_business text;
  v_created timestamptz;
BEGIN
  FOR v_l IN SELECT * FROM app_private.rep_leads WHERE rep_id = p_rep AND business_id IS NULL AND phone <> '' AND NOT already_shop LOOP
    SELECT b.id, to_timestamp(coalesce(b.created_at, 0) / 1000.0) INTO v_business, v_created
    FROM public.businesses b
    WHERE b.deleted_at IS NULL AND app_private.business_phone(b) = v_l.phone
    ORDER BY b.created_at LIMIT 1;
    CONTINUE WHEN v_business IS NULL;
    IF v_created < v_l.created_at THEN
      UPDATE app_private.rep_leads SET already_shop = true WHERE id = v_l.id;
      CONTINUE;
    END IF;
    IF EXISTS (SELECT 1 FROM app_private.rep_leads o WHERE o.phone = v_l.phone AND o.rep_id <> p_rep AND o.created_at < v_l.created_at) THEN
      CONTINUE;
    END IF;
    INSERT INTO app_private.rep_signups (business_id, rep_id, how) VALUES (v_business, p_rep, 'phone') ON CONFLICT DO NOTHING;
    IF EXISTS (SELECT 1 FROM app_private.rep_signups s WHERE s.business_id = v_business AND s.rep_id = p_rep) THEN
      UPDATE app_private.rep_leads SET business_id = v_business, stage = 'signed_up', lost_reason = '', next_follow_up = NULL WHERE id = v_l.id;
    END IF;
  END LOOP;
  -- A lead whose shop came by the rep's code is confirmed too.
  UPDATE app_private.rep_leads l SET business_id = s.business_id, stage = 'signed_up', lost_reason = '', next_follow_up = NULL
  FROM app_private.rep_signups s JOIN public.businesses b ON b.id = s.business_id
  WHERE l.rep_id = p_rep AND s.rep_id = p_rep AND l.business_id IS NULL AND l.phone <> '' AND app_private.business_phone(b) = l.phone
    AND NOT EXISTS (SELECT 1 FROM app_private.rep_leads x WHERE x.business_id = s.business_id);
END
$$;

-- Training: the state a rep sees and the console shows.
CREATE OR REPLACE FUNCTION app_private.rep_training_state(p_rep uuid) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  s app_private.app_settings;
  r app_private.reps;
  v_modules jsonb;
  v_passed integer;
  v_total integer;
  v_final jsonb;
  v_passed_at timestamptz;
BEGIN
  SELECT * INTO s FROM app_private.app_settings WHERE id;
  SELECT * INTO r FROM app_private.reps WHERE id = p_rep;
  SELECT coalesce(jsonb_object_agg(m.module, jsonb_build_object(
           'attempts', coalesce(a.attempts, 0), 'best', coalesce(a.best, 0), 'passed', coalesce(a.passed, false))), '{}'),
         count(*) FILTER (WHERE a.passed), count(*)
    INTO v_modules, v_passed, v_total
  FROM (SELECT DISTINCT module FROM app_private.rep_training_questions) m
  LEFT JOIN (SELECT module, count(*) AS attempts, max(round(score * 100.0 / nullif(total, 0)))::integer AS best, bool_or(passed) AS passed
             FROM app_private.rep_training_attempts WHERE rep_id = p_rep AND module <> 'final' GROUP BY module) a ON a.module = m.module;
  SELECT jsonb_build_object('attempts', count(*), 'best', coalesce(max(round(score * 100.0 / nullif(total, 0)))::integer, 0), 'passed', coalesce(bool_or(passed), false)),
         min(created_at) FILTER (WHERE passed)
    INTO v_final, v_passed_at
  FROM app_private.rep_training_attempts WHERE rep_id = p_rep AND module = 'final';
  RETURN jsonb_build_object(
    'trained', NOT s.rep_training_on OR v_passed_at IS NOT NULL OR r.training_waived_at IS NOT NULL,
    'required', s.rep_training_on,
    'pass_mark', s.rep_training_pass,
    'passed_at', v_passed_at,
    'waived_at', r.training_waived_at,
    'modules_passed', v_passed,
    'modules_total', v_total,
    'modules', v_modules,
    'final', v_final);
END
$$;

-- ---------------------------------------------------------------------------------------
-- The portal's functions.

-- Anyone holding an invite link may see whose it is, while it is open.
CREATE OR REPLACE FUNCTION public.rep_invite_check(p_token text) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object('name', r.name, 'email', r.email) FROM app_private.reps r
  WHERE length(coalesce(p_token, '')) >= 32 AND r.invite_hash = encode(sha256(convert_to(p_token, 'UTF8')), 'hex')
    AND r.invite_expires_at > now() AND r.status <> 'left'
$$;

CREATE OR REPLACE FUNCTION public.rep_claim_invite(p_token text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_rep app_private.reps;
  v_mine uuid;
BEGIN
  IF auth.uid() IS NULL OR coalesce((SELECT is_anonymous FROM auth.users WHERE id = auth.uid()), true) THEN
    RAISE EXCEPTION 'not_signed_in' USING ERRCODE = '42501';
  END IF;
  SELECT * INTO v_rep FROM app_private.reps
  WHERE length(coalesce(p_token, '')) >= 32 AND invite_hash = encode(sha256(convert_to(p_token, 'UTF8')), 'hex')
    AND invite_expires_at > now() AND status <> 'left'
  FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 'not_found';
  END IF;
  SELECT id INTO v_mine FROM app_private.reps WHERE user_id = auth.uid();
  IF v_mine IS NOT NULL AND v_mine <> v_rep.id THEN
    RETURN 'already_rep';
  END IF;
  UPDATE app_private.reps SET user_id = auth.uid(), invite_hash = NULL, invite_expires_at = NULL,
    status = CASE WHEN status = 'invited' THEN 'active' ELSE status END, joined_at = coalesce(joined_at, now())
  WHERE id = v_rep.id;
  RETURN 'claimed';
END
$$;

CREATE OR REPLACE FUNCTION public.rep_training_home() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r app_private.reps := app_private.my_rep();
BEGIN
  IF r.id IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN app_private.rep_training_state(r.id);
END
$$;

-- The home of the portal. The rep row leaves out what only the console may see (the admin's
-- private note, the invite's hash).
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
                WHERE su.rep_id = r.id AND (SELECT count(*) FROM public.sales x WHERE x.business_id = su.business_id AND x.deleted_at IS NULL) >= s.rep_active_sales),
      'unverified', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = r.id AND stage = 'signed_up' AND business_id IS NULL)),
    'shops', coalesce((SELECT jsonb_agg(jsonb_build_object('name', coalesce(nullif(b.name, ''), ''), 'signed_at', x.created_at, 'sales', x.sales,
        'state', CASE WHEN x.sales >= s.rep_active_sales THEN 'using'
                      WHEN x.created_at < now() - make_interval(days => s.rep_active_days) THEN 'quiet' ELSE 'new' END)
        ORDER BY x.created_at DESC)
      FROM (SELECT su.*, (SELECT count(*) FROM public.sales y WHERE y.business_id = su.business_id AND y.deleted_at IS NULL) AS sales
            FROM app_private.rep_signups su WHERE su.rep_id = r.id) x
      LEFT JOIN public.businesses b ON b.id = x.business_id), '[]'),
    'rules', jsonb_build_object('active_sales', s.rep_active_sales, 'active_days', s.rep_active_days),
    'leaderboard', coalesce((SELECT jsonb_agg(jsonb_build_object('name', t.name, 'signups', t.signups, 'using', t.using_count, 'me', t.id = r.id)
        ORDER BY t.signups DESC, t.using_count DESC, t.name)
      FROM (SELECT o.id, o.name,
                   (SELECT count(*) FROM app_private.rep_signups su WHERE su.rep_id = o.id AND su.created_at >= v_month_start) AS signups,
                   (SELECT count(*) FROM app_private.rep_signups su WHERE su.rep_id = o.id AND su.created_at >= v_month_start
                      AND (SELECT count(*) FROM public.sales y WHERE y.business_id = su.business_id AND y.deleted_at IS NULL) >= s.rep_active_sales) AS using_count
            FROM app_private.reps o WHERE o.status IN ('active', 'paused')) t
      WHERE t.signups > 0 OR t.id = r.id), '[]'));
END
$$;

-- Saves one shop on the caller's list. Only an active rep saves; a new shop also needs the
-- training passed (or not required); a lead id belonging to another rep is refused as unknown.
-- Once the platform has confirmed a shop, its stage and phone stay as they are.
CREATE OR REPLACE FUNCTION public.rep_save_lead(p jsonb) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r app_private.reps := app_private.my_rep();
  v_id uuid;
  v_old app_private.rep_leads;
  v_name text := btrim(coalesce(p->>'shop_name', ''));
  v_owner text := btrim(coalesce(p->>'owner_name', ''));
  v_area text := btrim(coalesce(p->>'area', ''));
  v_notes text := btrim(coalesce(p->>'notes', ''));
  v_industry text := btrim(coalesce(p->>'industry', ''));
  v_stage text := coalesce(p->>'stage', 'new');
  v_reason text := coalesce(p->>'lost_reason', '');
  v_phone text := btrim(coalesce(p->>'phone', ''));
  v_follow date;
  v_was_verified boolean;
  v_lead app_private.rep_leads;
BEGIN
  IF r.id IS NULL THEN
    RAISE EXCEPTION 'not_rep' USING ERRCODE = '42501';
  END IF;
  IF r.status <> 'active' THEN
    RAISE EXCEPTION 'rep_paused' USING ERRCODE = '42501';
  END IF;
  BEGIN
    v_id := (p->>'id')::uuid;
    v_follow := nullif(p->>'next_follow_up', '')::date;
  EXCEPTION WHEN others THEN
    RAISE EXCEPTION 'bad_lead' USING ERRCODE = '22023';
  END;
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'bad_lead' USING ERRCODE = '22023';
  END IF;
  SELECT * INTO v_old FROM app_private.rep_leads WHERE id = v_id FOR UPDATE;
  IF FOUND AND v_old.rep_id <> r.id THEN
    RAISE EXCEPTION 'lead_not_found' USING ERRCODE = 'P0002';
  END IF;
  IF v_old.id IS NULL AND NOT (app_private.rep_training_state(r.id)->>'trained')::boolean THEN
    RAISE EXCEPTION 'training_required' USING ERRCODE = '42501';
  END IF;
  IF length(v_name) < 2 OR length(v_name) > 120 THEN
    RAISE EXCEPTION 'bad_shop_name' USING ERRCODE = '22023';
  END IF;
  IF v_phone <> '' THEN
    v_phone := app_private.kenyan_phone(v_phone);
    IF v_phone IS NULL THEN
      RAISE EXCEPTION 'bad_phone' USING ERRCODE = '22023';
    END IF;
  END IF;
  IF v_stage NOT IN ('new', 'visited', 'demo', 'signed_up', 'lost') OR length(v_owner) > 80 OR length(v_area) > 80
     OR length(v_notes) > 1000 OR length(v_industry) > 40 THEN
    RAISE EXCEPTION 'bad_lead' USING ERRCODE = '22023';
  END IF;
  v_was_verified := v_old.business_id IS NOT NULL;
  IF v_was_verified THEN
    v_stage := v_old.stage;
    v_phone := v_old.phone;
  END IF;
  IF v_stage = 'lost' THEN
    IF v_reason NOT IN ('price', 'paper', 'other_app', 'no_phone', 'not_interested', 'owner_away', 'closed', 'other') THEN
      RAISE EXCEPTION 'reason_required' USING ERRCODE = '22023';
    END IF;
  ELSE
    v_reason := '';
  END IF;
  IF v_stage IN ('signed_up', 'lost') THEN
    v_follow := NULL;
  END IF;
  INSERT INTO app_private.rep_leads AS l (id, rep_id, shop_name, owner_name, phone, area, industry, stage, lost_reason, notes, next_follow_up)
  VALUES (v_id, r.id, v_name, v_owner, v_phone, v_area, v_industry, v_stage, v_reason, v_notes, v_follow)
  ON CONFLICT (id) DO UPDATE SET shop_name = EXCLUDED.shop_name, owner_name = EXCLUDED.owner_name,
    phone = EXCLUDED.phone, area = EXCLUDED.area, industry = EXCLUDED.industry, stage = EXCLUDED.stage,
    lost_reason = EXCLUDED.lost_reason, notes = EXCLUDED.notes, next_follow_up = EXCLUDED.next_follow_up,
    already_shop = CASE WHEN l.phone = EXCLUDED.phone THEN l.already_shop ELSE false END,
    last_activity_at = now();
  PERFORM app_private.rep_match_leads(r.id);
  SELECT * INTO v_lead FROM app_private.rep_leads WHERE id = v_id;
  RETURN jsonb_build_object(
    'verified', v_lead.business_id IS NOT NULL AND NOT v_was_verified,
    'already_shop', v_lead.already_shop,
    'duplicate', v_lead.phone <> '' AND EXISTS (SELECT 1 FROM app_private.rep_leads o WHERE o.phone = v_lead.phone AND o.rep_id <> r.id));
END
$$;

-- Marks a quiz. The answers must be one set the portal could have drawn: for a part, as many
-- different questions of that part as a quiz holds; for the final, as many as the exam holds
-- with each part's share; each with one of its own options. Anything else is out of date.
CREATE OR REPLACE FUNCTION public.rep_training_submit(p_module text, p_answers jsonb) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r app_private.reps := app_private.my_rep();
  s app_private.app_settings;
  v_state jsonb;
  v_total integer;
  v_need integer;
  v_modules integer;
  v_given integer;
  v_known integer;
  v_score integer;
  v_passed boolean;
  v_results jsonb;
BEGIN
  IF r.id IS NULL THEN
    RAISE EXCEPTION 'not_rep' USING ERRCODE = '42501';
  END IF;
  SELECT * INTO s FROM app_private.app_settings WHERE id;
  IF jsonb_typeof(p_answers) IS DISTINCT FROM 'object' THEN
    RAISE EXCEPTION 'bad_answers' USING ERRCODE = '22023';
  END IF;
  IF p_module = 'final' THEN
    v_state := app_private.rep_training_state(r.id);
    IF (v_state->>'modules_passed')::integer < (v_state->>'modules_total')::integer THEN
      RAISE EXCEPTION 'modules_first' USING ERRCODE = '42501';
    END IF;
    SELECT least(20, count(*)), count(DISTINCT module) INTO v_need, v_modules FROM app_private.rep_training_questions;
  ELSE
    SELECT least(5, count(*)) INTO v_need FROM app_private.rep_training_questions WHERE module = p_module;
    IF v_need = 0 THEN
      RAISE EXCEPTION 'bad_answers' USING ERRCODE = '22023';
    END IF;
  END IF;
  IF (SELECT count(*) FROM app_private.rep_training_attempts
      WHERE rep_id = r.id AND module = p_module AND created_at >= (app_private.nairobi_today()::timestamp AT TIME ZONE 'Africa/Nairobi')) >= 10 THEN
    RAISE EXCEPTION 'too_many_tries' USING ERRCODE = '42501';
  END IF;

  SELECT count(*), count(q.id) FILTER (WHERE a.value = ANY (q.options) AND (p_module = 'final' OR q.module = p_module))
    INTO v_given, v_known
  FROM jsonb_each_text(p_answers) a LEFT JOIN app_private.rep_training_questions q ON q.id = a.key;
  IF v_given <> v_need OR v_known <> v_need THEN
    RAISE EXCEPTION 'bad_answers' USING ERRCODE = '22023';
  END IF;
  IF p_module = 'final' AND EXISTS (
      SELECT 1 FROM (SELECT DISTINCT module FROM app_private.rep_training_questions) m
      WHERE (SELECT count(*) FROM jsonb_each_text(p_answers) a JOIN app_private.rep_training_questions q ON q.id = a.key WHERE q.module = m.module)
            < v_need / v_modules) THEN
    RAISE EXCEPTION 'bad_answers' USING ERRCODE = '22023';
  END IF;

  SELECT count(*) FILTER (WHERE a.value = q.correct),
         jsonb_agg(jsonb_build_object('id', q.id, 'right', a.value = q.correct, 'chosen', a.value, 'correct', q.correct,
                                      'explain_en', q.explain_en, 'explain_sw', q.explain_sw) ORDER BY q.id)
    INTO v_score, v_results
  FROM jsonb_each_text(p_answers) a JOIN app_private.rep_training_questions q ON q.id = a.key;
  v_total := v_need;
  v_passed := v_score * 100 >= s.rep_training_pass * v_total;
  INSERT INTO app_private.rep_training_attempts (rep_id, module, score, total, passed) VALUES (r.id, p_module, v_score, v_total, v_passed);
  RETURN jsonb_build_object('passed', v_passed, 'score', v_score, 'total', v_total, 'pass_mark', s.rep_training_pass,
                            'state', app_private.rep_training_state(r.id), 'results', v_results);
END
$$;

-- A shop's owner names the rep who brought the shop, once, for their own shop only. A paused
-- or departed rep's code no longer credits new shops.
CREATE OR REPLACE FUNCTION public.check_rep_code(p_code text) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object('kind', 'rep', 'name', r.name) FROM app_private.reps r
  WHERE r.code = app_private.clean_code(p_code) AND r.status = 'active'
$$;

CREATE OR REPLACE FUNCTION public.claim_rep_code(p_business text, p_code text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_rep uuid;
BEGIN
  IF NOT app_private.is_owner(p_business) THEN
    RAISE EXCEPTION 'not_owner' USING ERRCODE = '42501';
  END IF;
  SELECT id INTO v_rep FROM app_private.reps WHERE code = app_private.clean_code(p_code) AND status = 'active';
  IF v_rep IS NULL THEN
    RETURN 'not_found';
  END IF;
  INSERT INTO app_private.rep_signups (business_id, rep_id, how) VALUES (p_business, v_rep, 'code') ON CONFLICT DO NOTHING;
  IF NOT FOUND THEN
    RETURN 'already_claimed';
  END IF;
  PERFORM app_private.rep_match_leads(v_rep);
  RETURN 'claimed';
END
$$;

-- ---------------------------------------------------------------------------------------
-- The console's functions for adding reps and their invite links.

CREATE OR REPLACE FUNCTION app_private.new_rep_invite(p_rep uuid) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_token text := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
BEGIN
  UPDATE app_private.reps SET invite_hash = encode(sha256(convert_to(v_token, 'UTF8')), 'hex'), invite_expires_at = now() + interval '14 days'
  WHERE id = p_rep;
  RETURN v_token;
END
$$;

-- Partners', shops' and reps' codes are one space: a code typed at set-up must credit one person.
-- The partner check asks this function for reps' codes; a rep's code is checked against the rest.
CREATE OR REPLACE FUNCTION app_private.rep_code_taken(p_code text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM app_private.reps WHERE code = app_private.clean_code(p_code));
$$;
REVOKE ALL ON FUNCTION app_private.rep_code_taken(text) FROM PUBLIC;

CREATE OR REPLACE FUNCTION app_private.rep_code_free(p_code text, p_rep uuid) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT NOT EXISTS (SELECT 1 FROM app_private.reps WHERE code = p_code AND id IS DISTINCT FROM p_rep)
     AND NOT EXISTS (SELECT 1 FROM app_private.partners WHERE code = p_code)
     AND NOT EXISTS (SELECT 1 FROM app_private.referral_codes WHERE code = p_code);
$$;
REVOKE ALL ON FUNCTION app_private.rep_code_free(text, uuid) FROM PUBLIC;

CREATE OR REPLACE FUNCTION public.admin_save_rep(p_id uuid, p jsonb) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('support');
  v_id uuid := p_id;
  v_code text := app_private.clean_code(p->>'code');
  v_name text := btrim(coalesce(p->>'name', ''));
  v_tries integer := 0;
BEGIN
  IF length(v_name) < 2 THEN
    RAISE EXCEPTION 'bad_name' USING ERRCODE = '22023';
  END IF;
  IF length(v_code) > 12 THEN
    RAISE EXCEPTION 'bad_code' USING ERRCODE = '22023';
  END IF;
  -- The same lock as a partner's application takes, so two saves cannot both take one code.
  IF v_code <> '' THEN
    PERFORM pg_advisory_xact_lock(hashtext('partner-code:' || v_code));
    IF NOT app_private.rep_code_free(v_code, v_id) THEN
      RAISE EXCEPTION 'code_taken' USING ERRCODE = '23505';
    END IF;
  END IF;
  IF v_id IS NULL THEN
    WHILE v_code = '' OR NOT app_private.rep_code_free(v_code, NULL) LOOP
      v_tries := v_tries + 1;
      IF v_tries > 20 THEN
        RAISE EXCEPTION 'code_taken' USING ERRCODE = '23505';
      END IF;
      v_code := left(app_private.clean_code(v_name), 8) || (100 + floor(random() * 900))::integer::text;
    END LOOP;
    INSERT INTO app_private.reps (name, phone, email, area, code, target_leads, target_signups, admin_note)
    VALUES (v_name, coalesce(p->>'phone', ''), coalesce(p->>'email', ''), coalesce(p->>'area', ''), v_code,
            (p->>'target_leads')::integer, (p->>'target_signups')::integer, coalesce(p->>'admin_note', ''))
    RETURNING id INTO v_id;
    INSERT INTO public.admin_audit_log (admin_id, action, target, detail) VALUES (auth.uid(), 'rep_add', v_id::text, jsonb_build_object('name', v_name));
    RETURN jsonb_build_object('id', v_id, 'invite_token', app_private.new_rep_invite(v_id));
  END IF;
  UPDATE app_private.reps SET name = v_name,
    phone = coalesce(p->>'phone', phone), email = coalesce(p->>'email', email), area = coalesce(p->>'area', area),
    code = CASE WHEN v_code <> '' THEN v_code ELSE code END,
    status = CASE WHEN p ? 'status' THEN p->>'status' ELSE status END,
    target_leads = CASE WHEN p ? 'target_leads' THEN (p->>'target_leads')::integer ELSE target_leads END,
    target_signups = CASE WHEN p ? 'target_signups' THEN (p->>'target_signups')::integer ELSE target_signups END,
    admin_note = coalesce(p->>'admin_note', admin_note)
  WHERE id = v_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'rep_not_found' USING ERRCODE = 'P0002';
  END IF;
  INSERT INTO public.admin_audit_log (admin_id, action, target, detail) VALUES (auth.uid(), 'rep_save', v_id::text, p - 'admin_note');
  RETURN jsonb_build_object('id', v_id);
END
$$;

CREATE OR REPLACE FUNCTION public.admin_rep_invite(p_rep uuid, p_reset boolean) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('support');
BEGIN
  IF p_reset THEN
    UPDATE app_private.reps SET user_id = NULL, status = CASE WHEN status = 'left' THEN status ELSE 'invited' END WHERE id = p_rep;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM app_private.reps WHERE id = p_rep) THEN
    RAISE EXCEPTION 'rep_not_found' USING ERRCODE = 'P0002';
  END IF;
  INSERT INTO public.admin_audit_log (admin_id, action, target, detail) VALUES (auth.uid(), 'rep_invite', p_rep::text, jsonb_build_object('reset', p_reset));
  RETURN jsonb_build_object('invite_token', app_private.new_rep_invite(p_rep));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_rep_training_waive(p_rep uuid, p_on boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('support');
BEGIN
  UPDATE app_private.reps SET training_waived_at = CASE WHEN p_on THEN now() END,
    training_waived_by = CASE WHEN p_on THEN (SELECT email FROM auth.users WHERE id = auth.uid()) END
  WHERE id = p_rep;
  INSERT INTO public.admin_audit_log (admin_id, action, target, detail) VALUES (auth.uid(), 'rep_training_waive', p_rep::text, jsonb_build_object('on', p_on));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_save_rep_training_settings(p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('everything');
BEGIN
  UPDATE app_private.app_settings SET rep_training_on = coalesce((p->>'rep_training_on')::boolean, rep_training_on),
    rep_training_pass = coalesce((p->>'rep_training_pass')::integer, rep_training_pass)
  WHERE id;
  INSERT INTO public.admin_audit_log (admin_id, action, target, detail) VALUES (auth.uid(), 'rep_training_settings', '', p);
END
$$;

DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['app_private.kenyan_phone(text)', 'app_private.my_rep()', 'app_private.business_phone(public.businesses)',
                           'app_private.rep_match_leads(uuid)', 'app_private.rep_training_state(uuid)', 'app_private.new_rep_invite(uuid)',
                           'app_private.nairobi_today()'] LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, anon, authenticated', f);
  END LOOP;
  FOREACH f IN ARRAY ARRAY['public.rep_invite_check(text)', 'public.check_rep_code(text)'] LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO anon, authenticated, service_role', f);
  END LOOP;
  FOREACH f IN ARRAY ARRAY['public.rep_claim_invite(text)', 'public.rep_training_home()', 'public.rep_home()', 'public.rep_save_lead(jsonb)',
                           'public.rep_training_submit(text, jsonb)', 'public.claim_rep_code(text, text)', 'public.admin_save_rep(uuid, jsonb)',
                           'public.admin_rep_invite(uuid, boolean)', 'public.admin_rep_training_waive(uuid, boolean)',
                           'public.admin_save_rep_training_settings(jsonb)'] LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, anon', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO authenticated, service_role', f);
  END LOOP;
END
$$;

-- The course's questions and their right answers. The texts of the questions live in the
-- interface's course file under the same ids.
INSERT INTO app_private.rep_training_questions (id, module, options, correct, explain_en, explain_sw) VALUES
  ('welcome.q1', 'welcome', ARRAY['a', 'b', 'c'], 'a', 'Sales are saved on the phone and sent when the network returns.', 'Mauzo yanahifadhiwa kwenye simu na kutumwa mtandao ukirudi.'),
  ('welcome.q2', 'welcome', ARRAY['a', 'b', 'c'], 'b', 'A phone is enough; a printer is optional.', 'Simu inatosha; printa si lazima.'),
  ('welcome.q3', 'welcome', ARRAY['a', 'b', 'c'], 'c', 'Saving at once keeps your list and follow-ups right.', 'Kuhifadhi mara moja kunaweka orodha yako na ufuatiliaji sawa.'),
  ('welcome.q4', 'welcome', ARRAY['a', 'b', 'c'], 'a', 'The platform confirms a sign-up when the shop joins.', 'Jukwaa linathibitisha usajili duka likijiunga.'),
  ('welcome.q5', 'welcome', ARRAY['a', 'b', 'c'], 'b', 'Today''s follow-ups appear on your Today tab.', 'Ufuatiliaji wa leo unaonekana kwenye kichupo cha Leo.'),
  ('selling.q1', 'selling', ARRAY['a', 'b', 'c'], 'b', 'Receipt links open on any phone.', 'Viungo vya risiti vinafunguka kwenye simu yoyote.'),
  ('selling.q2', 'selling', ARRAY['a', 'b', 'c'], 'a', 'Every sale takes its products off the stock.', 'Kila mauzo yanaondoa bidhaa zake kwenye stoku.'),
  ('selling.q3', 'selling', ARRAY['a', 'b', 'c'], 'c', 'Payments can be split in one sale.', 'Malipo yanaweza kugawanywa kwenye mauzo moja.'),
  ('selling.q4', 'selling', ARRAY['a', 'b', 'c'], 'a', 'A quote keeps the prices until the customer decides.', 'Makadirio yanahifadhi bei hadi mteja aamue.'),
  ('selling.q5', 'selling', ARRAY['a', 'b', 'c'], 'b', 'Owners believe what they see.', 'Wenye maduka huamini wanachokiona.'),
  ('money.q1', 'money', ARRAY['a', 'b', 'c'], 'a', 'Each customer''s page shows what they owe.', 'Ukurasa wa kila mteja unaonyesha deni lake.'),
  ('money.q2', 'money', ARRAY['a', 'b', 'c'], 'b', 'The oldest sales are settled first.', 'Mauzo ya zamani yanalipwa kwanza.'),
  ('money.q3', 'money', ARRAY['a', 'b', 'c'], 'a', 'The reminder carries the amount owed.', 'Ukumbusho unaonyesha kiasi kinachodaiwa.'),
  ('money.q4', 'money', ARRAY['a', 'b', 'c'], 'c', 'Differences show at once.', 'Tofauti zinaonekana mara moja.'),
  ('money.q5', 'money', ARRAY['a', 'b', 'c'], 'a', 'Profit is sales minus costs and expenses.', 'Faida ni mauzo ukiondoa gharama na matumizi.'),
  ('stock.q1', 'stock', ARRAY['a', 'b', 'c'], 'a', 'Each unit has its own price and size.', 'Kila kipimo kina bei na ukubwa wake.'),
  ('stock.q2', 'stock', ARRAY['a', 'b', 'c'], 'b', 'Recording a purchase adds what was bought.', 'Kurekodi manunuzi kunaongeza kilichonunuliwa.'),
  ('stock.q3', 'stock', ARRAY['a', 'b', 'c'], 'c', 'The camera works as a scanner.', 'Kamera inafanya kazi kama skana.'),
  ('stock.q4', 'stock', ARRAY['a', 'b', 'c'], 'a', 'Counted numbers replace the wrong ones.', 'Idadi zilizohesabiwa zinachukua nafasi ya zisizo sahihi.'),
  ('stock.q5', 'stock', ARRAY['a', 'b', 'c'], 'a', 'Profit needs what the product cost.', 'Faida inahitaji gharama ya bidhaa.'),
  ('industries.q1', 'industries', ARRAY['a', 'b', 'c'], 'b', 'Each kind gets the tools it needs.', 'Kila aina inapata zana inazohitaji.'),
  ('industries.q2', 'industries', ARRAY['a', 'b', 'c'], 'a', 'Helpers'' rights are set by the owner.', 'Haki za wasaidizi zinawekwa na mwenye duka.'),
  ('industries.q3', 'industries', ARRAY['a', 'b', 'c'], 'c', 'Nobody can open the shop''s records without it.', 'Hakuna anayeweza kufungua rekodi za duka bila hiyo.'),
  ('industries.q4', 'industries', ARRAY['a', 'b', 'c'], 'a', 'Salons and similar trades book clients.', 'Saluni na biashara kama hizo huweka miadi ya wateja.'),
  ('industries.q5', 'industries', ARRAY['a', 'b', 'c'], 'b', 'It can be changed later in the settings.', 'Inaweza kubadilishwa baadaye kwenye mipangilio.'),
  ('setup.q1', 'setup', ARRAY['a', 'b', 'c'], 'a', 'The code counts the shop for you.', 'Msimbo unahesabu duka kwa ajili yako.'),
  ('setup.q2', 'setup', ARRAY['a', 'b', 'c'], 'b', 'A matching number counts the sign-up for you.', 'Namba inayolingana inahesabu usajili kwako.'),
  ('setup.q3', 'setup', ARRAY['a', 'b', 'c'], 'c', 'Owners learn by doing.', 'Wenye maduka hujifunza kwa kufanya.'),
  ('setup.q4', 'setup', ARRAY['a', 'b', 'c'], 'a', 'A few are enough to make the first sale.', 'Chache zinatosha kufanya mauzo ya kwanza.'),
  ('setup.q5', 'setup', ARRAY['a', 'b', 'c'], 'b', 'Then the kind of business and the shop''s name.', 'Kisha aina ya biashara na jina la duka.'),
  ('pitch.q1', 'pitch', ARRAY['a', 'b', 'c'], 'a', 'Owners listen when you talk about their problem.', 'Wenye maduka husikiliza ukizungumzia tatizo lao.'),
  ('pitch.q2', 'pitch', ARRAY['a', 'b', 'c'], 'b', 'Short demos are remembered.', 'Maonyesho mafupi hukumbukwa.'),
  ('pitch.q3', 'pitch', ARRAY['a', 'b', 'c'], 'c', 'Records go up when the network comes back.', 'Rekodi zinapanda mtandao ukirudi.'),
  ('pitch.q4', 'pitch', ARRAY['a', 'b', 'c'], 'a', 'Broken promises lose the shop and your name.', 'Ahadi zisizotimizwa zinapoteza duka na jina lako.'),
  ('pitch.q5', 'pitch', ARRAY['a', 'b', 'c'], 'b', 'Show what the book cannot do.', 'Onyesha kile daftari haliwezi kufanya.'),
  ('pay.q1', 'pay', ARRAY['a', 'b', 'c'], 'a', 'Your link, your code or the saved number count the shop.', 'Kiungo chako, msimbo wako au namba uliyohifadhi vinahesabu duka.'),
  ('pay.q2', 'pay', ARRAY['a', 'b', 'c'], 'b', 'The first to save the number gets the sign-up.', 'Wa kwanza kuhifadhi namba anapata usajili.'),
  ('pay.q3', 'pay', ARRAY['a', 'b', 'c'], 'c', 'Help them record their first sales.', 'Wasaidie kurekodi mauzo yao ya kwanza.'),
  ('pay.q4', 'pay', ARRAY['a', 'b', 'c'], 'a', 'Real shops that keep using it count most.', 'Maduka halisi yanayoendelea kuitumia yanahesabika zaidi.'),
  ('pay.q5', 'pay', ARRAY['a', 'b', 'c'], 'b', 'They open once you pass your training.', 'Vinafunguka ukifaulu mafunzo yako.')
ON CONFLICT (id) DO UPDATE SET module = EXCLUDED.module, options = EXCLUDED.options, correct = EXCLUDED.correct,
  explain_en = EXCLUDED.explain_en, explain_sw = EXCLUDED.explain_sw;

-- ---------------------------------------------------------------------------------------
-- The console's view of the team: one row per rep with the month's figures and training.

CREATE OR REPLACE FUNCTION app_private.rep_month_start(p_period text) RETURNS timestamptz
LANGUAGE sql STABLE AS $$
  SELECT (to_date(coalesce(nullif(p_period, ''), to_char(app_private.nairobi_today(), 'YYYY-MM')) || '-01', 'YYYY-MM-DD')::timestamp) AT TIME ZONE 'Africa/Nairobi'
$$;

CREATE OR REPLACE FUNCTION app_private.rep_figures(p_rep uuid, p_from timestamptz, p_to timestamptz) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'leads', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = p_rep AND created_at >= p_from AND created_at < p_to),
    'demos', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = p_rep AND stage IN ('demo', 'signed_up') AND last_activity_at >= p_from AND last_activity_at < p_to),
    'signups', (SELECT count(*) FROM app_private.rep_signups WHERE rep_id = p_rep AND created_at >= p_from AND created_at < p_to),
    'using', (SELECT count(*) FROM app_private.rep_signups su WHERE su.rep_id = p_rep AND su.created_at >= p_from AND su.created_at < p_to
               AND (SELECT count(*) FROM public.sales y WHERE y.business_id = su.business_id AND y.deleted_at IS NULL) >= (SELECT rep_active_sales FROM app_private.app_settings WHERE id)))
$$;

CREATE OR REPLACE FUNCTION app_private.rep_console_row(r app_private.reps, p_from timestamptz) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'id', r.id, 'name', r.name, 'phone', r.phone, 'email', r.email, 'area', r.area, 'code', r.code, 'status', r.status,
    'target_leads', r.target_leads, 'target_signups', r.target_signups, 'admin_note', r.admin_note,
    'has_account', r.user_id IS NOT NULL, 'invite_open', r.invite_hash IS NOT NULL AND r.invite_expires_at > now(), 'user_id', r.user_id,
    'created_at', r.created_at, 'joined_at', r.joined_at, 'last_seen_at', r.last_seen_at,
    'last_lead_at', (SELECT max(last_activity_at) FROM app_private.rep_leads WHERE rep_id = r.id),
    'month', app_private.rep_figures(r.id, p_from, p_from + interval '1 month'),
    'overdue', (SELECT count(*) FROM app_private.rep_leads WHERE rep_id = r.id AND stage IN ('new', 'visited', 'demo') AND next_follow_up < app_private.nairobi_today()),
    'training', app_private.rep_training_state(r.id))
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
    'reps', coalesce((SELECT jsonb_agg(app_private.rep_console_row(r, v_from) ORDER BY r.status = 'left', r.name) FROM app_private.reps r), '[]'));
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
                         'sales', (SELECT count(*) FROM public.sales y WHERE y.business_id = su.business_id AND y.deleted_at IS NULL)) ORDER BY su.created_at DESC)
                       FROM app_private.rep_signups su LEFT JOIN public.businesses b ON b.id = su.business_id WHERE su.rep_id = r.id), '[]'),
    'leads', coalesce((SELECT jsonb_agg(jsonb_build_object('id', l.id, 'shop_name', l.shop_name, 'owner_name', l.owner_name, 'phone', l.phone, 'area', l.area,
                         'stage', l.stage, 'lost_reason', l.lost_reason, 'next_follow_up', l.next_follow_up, 'verified', l.business_id IS NOT NULL,
                         'last_activity_at', l.last_activity_at) ORDER BY l.last_activity_at DESC)
                       FROM app_private.rep_leads l WHERE l.rep_id = r.id), '[]'),
    'attempts', coalesce((SELECT jsonb_agg(jsonb_build_object('created_at', a.created_at, 'module', a.module, 'score', a.score, 'total', a.total, 'passed', a.passed) ORDER BY a.created_at DESC)
                          FROM (SELECT * FROM app_private.rep_training_attempts WHERE rep_id = r.id ORDER BY created_at DESC LIMIT 20) a), '[]'),
    'waived_by', r.training_waived_by,
    'months', (SELECT jsonb_agg(jsonb_build_object('period', to_char(m AT TIME ZONE 'Africa/Nairobi', 'YYYY-MM')) || app_private.rep_figures(r.id, m, m + interval '1 month') ORDER BY m DESC)
               FROM (SELECT app_private.rep_month_start(p_period) - make_interval(months => k) AS m FROM generate_series(0, 5) k) x));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_save_rep_settings(p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('everything');
BEGIN
  UPDATE app_private.app_settings SET
    rep_target_leads = coalesce((p->>'rep_target_leads')::integer, rep_target_leads),
    rep_target_signups = coalesce((p->>'rep_target_signups')::integer, rep_target_signups),
    rep_active_sales = coalesce((p->>'rep_active_sales')::integer, rep_active_sales),
    rep_active_days = coalesce((p->>'rep_active_days')::integer, rep_active_days)
  WHERE id;
  INSERT INTO public.admin_audit_log (admin_id, action, target, detail) VALUES (auth.uid(), 'rep_settings', '', p);
END
$$;

DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['app_private.rep_month_start(text)', 'app_private.rep_figures(uuid, timestamptz, timestamptz)',
                           'app_private.rep_console_row(app_private.reps, timestamptz)'] LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, anon, authenticated', f);
  END LOOP;
  FOREACH f IN ARRAY ARRAY['public.admin_reps_overview(text)', 'public.admin_get_rep(uuid, text)', 'public.admin_save_rep_settings(jsonb)'] LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, anon', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO authenticated, service_role', f);
  END LOOP;
END
$$;

-- Crediting a shop by hand: a shop held by another rep moves to this one; no rep takes the
-- credit away. Only a Super Admin does either.
CREATE OR REPLACE FUNCTION public.admin_set_rep_signup(p_business text, p_rep uuid) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('everything');
BEGIN
  IF NOT EXISTS (SELECT 1 FROM public.businesses WHERE id = p_business) THEN
    RAISE EXCEPTION 'business_not_found' USING ERRCODE = 'P0002';
  END IF;
  IF p_rep IS NULL THEN
    DELETE FROM app_private.rep_signups WHERE business_id = p_business;
    UPDATE app_private.rep_leads SET business_id = NULL WHERE business_id = p_business;
  ELSE
    IF NOT EXISTS (SELECT 1 FROM app_private.reps WHERE id = p_rep) THEN
      RAISE EXCEPTION 'rep_not_found' USING ERRCODE = 'P0002';
    END IF;
    INSERT INTO app_private.rep_signups (business_id, rep_id, how) VALUES (p_business, p_rep, 'admin')
    ON CONFLICT (business_id) DO UPDATE SET rep_id = EXCLUDED.rep_id, how = 'admin';
    UPDATE app_private.rep_leads SET business_id = NULL WHERE business_id = p_business AND rep_id <> p_rep;
  END IF;
  INSERT INTO public.admin_audit_log (admin_id, action, target, detail) VALUES (auth.uid(), 'rep_signup', p_business, jsonb_build_object('rep', p_rep));
END
$$;
REVOKE ALL ON FUNCTION public.admin_set_rep_signup(text, uuid) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_set_rep_signup(text, uuid) TO authenticated, service_role;

