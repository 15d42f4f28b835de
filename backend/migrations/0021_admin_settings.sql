-- The admin console's settings pages: feature switches, announcements, interface bundle
-- releases, support contacts, the admin team, the activity log, the AI switch and its cost, and
-- crash reports. Every function checks the caller's admin role itself. Re-runnable.

-- ---------------------------------------------------------------------------------------------
-- Activity log: names of actions as the console's activity page knows them. The functions
-- written before this file log older names; new rows are stored under the new names, and rows
-- already stored are read under them, so nothing in the log is rewritten.
ALTER TABLE public.admin_audit_log ADD COLUMN IF NOT EXISTS target_type text NOT NULL DEFAULT '';
ALTER TABLE public.admin_audit_log ADD COLUMN IF NOT EXISTS target_label text NOT NULL DEFAULT '';

CREATE OR REPLACE FUNCTION app_private.audit_action(p_action text, p_detail jsonb) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE p_action
    WHEN 'suspend_business' THEN 'business.suspend'
    WHEN 'lift_suspension' THEN 'business.unsuspend'
    WHEN 'set_business_note' THEN 'business.note'
    WHEN 'set_business_feature' THEN 'business.feature'
    WHEN 'delete_business' THEN 'business.deleted'
    WHEN 'set_business_test' THEN CASE WHEN coalesce((p_detail->>'test')::boolean, false) THEN 'business.test_on' ELSE 'business.test_off' END
    WHEN 'reset_link' THEN 'account.reset_link'
    WHEN 'confirm_email' THEN 'account.confirm_email'
    WHEN 'view_as' THEN 'account.view_as'
    ELSE p_action END
$$;

-- What an action is done to, for rows that did not store it.
CREATE OR REPLACE FUNCTION app_private.audit_target_type(p_action text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_action LIKE 'business.%' OR p_action = 'account.view_as' THEN 'business'
    WHEN p_action LIKE 'account.%' THEN 'user'
    WHEN p_action LIKE 'feature.%' THEN 'feature'
    WHEN p_action LIKE 'announcement.%' THEN 'announcement'
    WHEN p_action LIKE 'admin.%' THEN 'admin'
    WHEN p_action LIKE 'release.%' THEN 'release'
    WHEN p_action LIKE 'crash.%' THEN 'crash'
    ELSE '' END
$$;

-- The details as the activity page reads them: the switch of a business feature is `feature`.
CREATE OR REPLACE FUNCTION app_private.audit_details(p_action text, p_detail jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_action = 'business.feature' AND p_detail ? 'key' AND NOT p_detail ? 'feature'
              THEN (p_detail - 'key') || jsonb_build_object('feature', p_detail->'key')
              ELSE coalesce(p_detail, '{}') END
$$;

CREATE OR REPLACE FUNCTION app_private.audit_entry(p_action text, p_target_type text, p_target text, p_label text, p_detail jsonb DEFAULT '{}') RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  INSERT INTO public.admin_audit_log (admin_id, admin_email, action, target, target_type, target_label, detail)
  SELECT auth.uid(), coalesce((SELECT u.email FROM auth.users u WHERE u.id = auth.uid()), ''), p_action,
         coalesce(p_target, ''), coalesce(p_target_type, ''), left(coalesce(p_label, ''), 200), coalesce(p_detail, '{}')
$$;

-- The older writers' entry point, now storing the new names with their target's label.
CREATE OR REPLACE FUNCTION app_private.audit(p_action text, p_target text, p_detail jsonb DEFAULT '{}') RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_action text := app_private.audit_action(p_action, coalesce(p_detail, '{}'));
  v_type text := app_private.audit_target_type(v_action);
  v_label text;
BEGIN
  IF v_type = 'business' THEN
    v_label := coalesce((SELECT b.name FROM public.businesses b WHERE b.id = p_target), p_detail->>'name', '');
  ELSIF v_type = 'user' THEN
    v_label := coalesce(p_detail->>'email', '');
  END IF;
  PERFORM app_private.audit_entry(v_action, v_type, p_target, v_label, app_private.audit_details(v_action, coalesce(p_detail, '{}')));
END
$$;
REVOKE ALL ON FUNCTION app_private.audit_entry(text, text, text, text, jsonb), app_private.audit(text, text, jsonb) FROM PUBLIC, anon, authenticated;

CREATE OR REPLACE FUNCTION public.admin_audit(p_limit integer, p_offset integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_limit integer := least(greatest(coalesce(p_limit, 50), 1), 200);
  v_offset integer := greatest(coalesce(p_offset, 0), 0);
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN jsonb_build_object(
    'total', (SELECT count(*) FROM public.admin_audit_log),
    'rows', coalesce((SELECT jsonb_agg(x ORDER BY x->>'at' DESC, (x->>'id')::bigint DESC) FROM (
      SELECT jsonb_build_object(
        'id', l.id, 'at', l.at, 'admin_email', l.admin_email, 'action', n.action,
        'target_type', coalesce(nullif(l.target_type, ''), app_private.audit_target_type(n.action)),
        'target_id', l.target,
        'target_label', coalesce(nullif(l.target_label, ''),
                                 CASE WHEN app_private.audit_target_type(n.action) = 'business'
                                      THEN coalesce((SELECT b.name FROM public.businesses b WHERE b.id = l.target), l.detail->>'name') END,
                                 l.detail->>'email', ''),
        'details', app_private.audit_details(n.action, l.detail)) AS x
      FROM (SELECT * FROM public.admin_audit_log ORDER BY at DESC, id DESC LIMIT v_limit OFFSET v_offset) l
      CROSS JOIN LATERAL (SELECT app_private.audit_action(l.action, l.detail) AS action) n) xx), '[]'));
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Feature switches. The remote configuration reads `app_settings.features`; a saved switch is
-- written there too, so that phones get it the next time they fetch their configuration.
CREATE TABLE IF NOT EXISTS app_private.feature_flags (
  key text PRIMARY KEY CHECK (key ~ '^[a-z][a-z0-9_]{1,40}$'),
  name text NOT NULL,
  description text NOT NULL DEFAULT '',
  enabled boolean NOT NULL DEFAULT true
);

CREATE OR REPLACE FUNCTION public.admin_list_features() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_features jsonb := coalesce((SELECT features FROM app_private.app_settings WHERE id), '{}');
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN coalesce((SELECT jsonb_agg(x ORDER BY x->>'name', x->>'key') FROM (
    SELECT jsonb_build_object('key', f.key, 'name', f.name, 'description', f.description,
                              'enabled', coalesce((v_features->>f.key)::boolean, f.enabled)) AS x
    FROM app_private.feature_flags f
    UNION ALL
    -- A switch set before it had a name is still shown, under its code.
    SELECT jsonb_build_object('key', k.key, 'name', k.key, 'description', '', 'enabled', (k.value)::boolean)
    FROM jsonb_each_text(v_features) k
    WHERE k.value IN ('true', 'false') AND NOT EXISTS (SELECT 1 FROM app_private.feature_flags f WHERE f.key = k.key)) xx), '[]');
END
$$;

CREATE OR REPLACE FUNCTION public.admin_save_feature(p_key text, p_name text, p_description text, p_enabled boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_key text := lower(trim(coalesce(p_key, '')));
  v_name text := trim(coalesce(p_name, ''));
BEGIN
  PERFORM app_private.require_admin('everything');
  IF v_key !~ '^[a-z][a-z0-9_]{1,40}$' THEN RAISE EXCEPTION 'bad_feature_key' USING ERRCODE = '22023'; END IF;
  IF v_name = '' THEN RAISE EXCEPTION 'name_required' USING ERRCODE = '22023'; END IF;
  INSERT INTO app_private.feature_flags (key, name, description, enabled)
  VALUES (v_key, left(v_name, 120), left(trim(coalesce(p_description, '')), 1000), coalesce(p_enabled, true))
  ON CONFLICT (key) DO UPDATE SET name = EXCLUDED.name, description = EXCLUDED.description, enabled = EXCLUDED.enabled;
  UPDATE app_private.app_settings SET features = coalesce(features, '{}') || jsonb_build_object(v_key, coalesce(p_enabled, true)) WHERE id;
  PERFORM app_private.audit_entry('feature.save', 'feature', v_key, v_name, jsonb_build_object('feature', v_key, 'enabled', coalesce(p_enabled, true)));
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Announcements. `active` is the published flag; an announcement is for everyone or for one
-- business. Links open from every screen of the shop app and the website, so only https://
-- links are kept: a javascript: or data: link would run in the page of whoever taps it.
ALTER TABLE app_private.announcements ADD COLUMN IF NOT EXISTS audience text NOT NULL DEFAULT 'all';
ALTER TABLE app_private.announcements ADD COLUMN IF NOT EXISTS audience_business_id text;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'announcements_link_https') THEN
    UPDATE app_private.announcements SET link_url = '' WHERE link_url <> '' AND link_url !~* '^https://[^[:space:][:cntrl:]]+$';
    ALTER TABLE app_private.announcements ADD CONSTRAINT announcements_link_https
      CHECK (link_url = '' OR link_url ~* '^https://[^[:space:][:cntrl:]]+$');
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION app_private.announcement_json(a app_private.announcements) RETURNS jsonb
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object('id', a.id, 'title_en', a.title_en, 'title_sw', a.title_sw, 'body_en', a.body_en,
    'body_sw', a.body_sw, 'tone', a.tone, 'audience', a.audience, 'audience_business_id', a.audience_business_id,
    'link_url', a.link_url, 'published', a.active, 'starts_at', a.starts_at, 'ends_at', a.ends_at, 'created_at', a.created_at)
$$;

CREATE OR REPLACE FUNCTION public.admin_list_announcements() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN coalesce((SELECT jsonb_agg(app_private.announcement_json(a) ORDER BY a.created_at DESC, a.id DESC) FROM app_private.announcements a), '[]');
END
$$;

CREATE OR REPLACE FUNCTION app_private.optional_time(p jsonb, p_key text) RETURNS timestamptz
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF p->>p_key IS NULL OR p->>p_key = '' THEN RETURN NULL; END IF;
  RETURN (p->>p_key)::timestamptz;
EXCEPTION WHEN OTHERS THEN
  RAISE EXCEPTION 'bad_dates' USING ERRCODE = '22023';
END
$$;

CREATE OR REPLACE FUNCTION public.admin_save_announcement(p_id text, p jsonb) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_old app_private.announcements;
  v_id text := coalesce(nullif(p_id, ''), gen_random_uuid()::text);
  v_title text := trim(coalesce(p->>'title_en', ''));
  v_link text := trim(coalesce(p->>'link_url', ''));
  v_tone text := coalesce(p->>'tone', 'info');
  v_audience text := coalesce(p->>'audience', 'all');
  v_business text := CASE WHEN coalesce(p->>'audience', 'all') = 'business' THEN nullif(p->>'audience_business_id', '') END;
  v_starts timestamptz := app_private.optional_time(p, 'starts_at');
  v_ends timestamptz := app_private.optional_time(p, 'ends_at');
BEGIN
  PERFORM app_private.require_admin('support');
  IF jsonb_typeof(p) IS DISTINCT FROM 'object' THEN RAISE EXCEPTION 'bad_setting' USING ERRCODE = '22023'; END IF;
  IF p_id IS NOT NULL AND p_id <> '' THEN
    SELECT * INTO v_old FROM app_private.announcements WHERE id = p_id;
    IF NOT FOUND THEN RAISE EXCEPTION 'announcement_not_found' USING ERRCODE = '22023'; END IF;
  END IF;
  IF v_title = '' THEN RAISE EXCEPTION 'title_required' USING ERRCODE = '22023'; END IF;
  IF length(v_title) > 80 OR length(trim(coalesce(p->>'title_sw', ''))) > 80
     OR length(trim(coalesce(p->>'body_en', ''))) > 400 OR length(trim(coalesce(p->>'body_sw', ''))) > 400 THEN
    RAISE EXCEPTION 'too_long' USING ERRCODE = '22023';
  END IF;
  IF v_link <> '' AND v_link !~* '^https://[^[:space:][:cntrl:]]+$' THEN RAISE EXCEPTION 'bad_link' USING ERRCODE = '22023'; END IF;
  IF v_tone NOT IN ('info', 'warning', 'critical') OR v_audience NOT IN ('all', 'business') THEN
    RAISE EXCEPTION 'bad_setting' USING ERRCODE = '22023';
  END IF;
  IF v_audience = 'business' THEN
    IF v_business IS NULL OR NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = v_business) THEN
      RAISE EXCEPTION 'business_not_found' USING ERRCODE = '22023';
    END IF;
  END IF;
  -- No start: the stored start, else now.
  v_starts := coalesce(v_starts, v_old.starts_at, now());
  IF v_ends IS NOT NULL AND v_ends < v_starts THEN RAISE EXCEPTION 'bad_dates' USING ERRCODE = '22023'; END IF;
  INSERT INTO app_private.announcements AS a (id, title_en, title_sw, body_en, body_sw, link_url, tone, active, starts_at, ends_at, audience, audience_business_id)
  VALUES (v_id, v_title, trim(coalesce(p->>'title_sw', '')), trim(coalesce(p->>'body_en', '')), trim(coalesce(p->>'body_sw', '')),
          v_link, v_tone, coalesce((p->>'published')::boolean, false), v_starts, v_ends, v_audience, v_business)
  ON CONFLICT (id) DO UPDATE SET title_en = EXCLUDED.title_en, title_sw = EXCLUDED.title_sw, body_en = EXCLUDED.body_en,
    body_sw = EXCLUDED.body_sw, link_url = EXCLUDED.link_url, tone = EXCLUDED.tone, active = EXCLUDED.active,
    starts_at = EXCLUDED.starts_at, ends_at = EXCLUDED.ends_at, audience = EXCLUDED.audience,
    audience_business_id = EXCLUDED.audience_business_id;
  PERFORM app_private.audit_entry('announcement.save', 'announcement', v_id, v_title,
                                  CASE WHEN v_business IS NULL THEN '{}' ELSE jsonb_build_object('business', v_business) END);
  RETURN v_id;
END
$$;

CREATE OR REPLACE FUNCTION public.admin_delete_announcement(p_id text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_title text;
BEGIN
  PERFORM app_private.require_admin('support');
  DELETE FROM app_private.announcements WHERE id = p_id RETURNING title_en INTO v_title;
  IF NOT FOUND THEN RAISE EXCEPTION 'announcement_not_found' USING ERRCODE = '22023'; END IF;
  PERFORM app_private.audit_entry('announcement.delete', 'announcement', p_id, v_title);
END
$$;

-- ---------------------------------------------------------------------------------------------
-- AI settings: one row. While `enabled` is false the server refuses every AI call and the
-- remote configuration switches the AI tools off.
CREATE TABLE IF NOT EXISTS app_private.ai_settings (
  id boolean PRIMARY KEY DEFAULT true CHECK (id),
  enabled boolean NOT NULL DEFAULT true,
  photo_model text NOT NULL DEFAULT 'claude-sonnet-5-5',
  text_model text NOT NULL DEFAULT 'claude-haiku-5-5',
  photo_day_cap integer NOT NULL DEFAULT 2000 CHECK (photo_day_cap >= 0),
  text_day_cap integer NOT NULL DEFAULT 5000 CHECK (text_day_cap >= 0),
  photo_attempts_day integer NOT NULL DEFAULT 60 CHECK (photo_attempts_day >= 0),
  kes_per_usd numeric NOT NULL DEFAULT 129 CHECK (kes_per_usd > 0),
  updated_at timestamptz NOT NULL DEFAULT now()
);
INSERT INTO app_private.ai_settings (id) VALUES (true) ON CONFLICT DO NOTHING;

-- Tokens and model of each day's uses. The AI functions do not report tokens yet, so these stay
-- 0 until they do, and the console's cost reads 0.
ALTER TABLE app_private.ai_uses ADD COLUMN IF NOT EXISTS model text NOT NULL DEFAULT '';
ALTER TABLE app_private.ai_uses ADD COLUMN IF NOT EXISTS input_tokens bigint NOT NULL DEFAULT 0;
ALTER TABLE app_private.ai_uses ADD COLUMN IF NOT EXISTS output_tokens bigint NOT NULL DEFAULT 0;

CREATE OR REPLACE FUNCTION app_private.ai_refusal(p_business text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN auth.uid() IS NULL THEN 'not_signed_in'
    -- The user's record, not the token's claim: a token issued before an anonymous user added
    -- an e-mail and password still says anonymous until it is refreshed.
    WHEN coalesce((SELECT u.is_anonymous FROM auth.users u WHERE u.id = auth.uid()), true) THEN 'needs_account'
    WHEN NOT app_private.is_member(p_business) THEN 'forbidden'
    WHEN NOT coalesce((SELECT s.enabled FROM app_private.ai_settings s WHERE s.id), true) THEN 'ai_off'
  END
$$;

-- As before, with the platform's ceilings: photo pages and other uses a day across all shops,
-- and photo tries a day for one shop.
CREATE OR REPLACE FUNCTION public.ai_begin(p_business text, p_tool text, p_cap integer, p_tries_cap integer) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  refusal text := app_private.ai_refusal(p_business);
  rec app_private.ai_uses;
  s app_private.ai_settings;
  v_tries_cap integer := p_tries_cap;
  v_day_cap integer;
BEGIN
  IF refusal IS NOT NULL THEN RETURN jsonb_build_object('error', refusal); END IF;
  SELECT * INTO s FROM app_private.ai_settings WHERE id;
  IF FOUND THEN
    v_day_cap := CASE WHEN p_tool = 'photo' THEN s.photo_day_cap ELSE s.text_day_cap END;
    IF (SELECT coalesce(sum(u.uses), 0) FROM app_private.ai_uses u WHERE u.day = current_date
          AND (u.tool = 'photo') = (p_tool = 'photo')) >= v_day_cap THEN
      RETURN jsonb_build_object('error', 'limit');
    END IF;
    IF p_tool = 'photo' THEN v_tries_cap := least(p_tries_cap, s.photo_attempts_day); END IF;
  END IF;
  INSERT INTO app_private.ai_uses (business_id, day, tool, model)
  VALUES (p_business, current_date, p_tool, coalesce(CASE WHEN p_tool = 'photo' THEN s.photo_model ELSE s.text_model END, ''))
  ON CONFLICT DO NOTHING;
  SELECT * INTO rec FROM app_private.ai_uses WHERE business_id = p_business AND day = current_date AND tool = p_tool FOR UPDATE;
  IF rec.uses >= greatest(p_cap, 0) THEN RETURN jsonb_build_object('error', 'limit'); END IF;
  IF rec.tries >= greatest(v_tries_cap, 0) THEN RETURN jsonb_build_object('error', 'daily_limit'); END IF;
  UPDATE app_private.ai_uses SET tries = tries + 1 WHERE business_id = p_business AND day = current_date AND tool = p_tool;
  RETURN jsonb_build_object('left', greatest(p_cap - rec.uses - 1, 0));
END
$$;

CREATE OR REPLACE FUNCTION app_private.ai_settings_json() RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object('enabled', s.enabled, 'photo_model', s.photo_model, 'text_model', s.text_model,
    'photo_day_cap', s.photo_day_cap, 'text_day_cap', s.text_day_cap, 'photo_attempts_day', s.photo_attempts_day,
    'kes_per_usd', s.kes_per_usd, 'updated_at', s.updated_at)
  FROM app_private.ai_settings s WHERE s.id
$$;

CREATE OR REPLACE FUNCTION public.admin_ai_overview(p_days integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_days integer := least(greatest(coalesce(p_days, 30), 1), 366);
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN jsonb_build_object(
    'days', v_days,
    'settings', app_private.ai_settings_json(),
    'totals', coalesce((SELECT jsonb_agg(jsonb_build_object('feature', tool, 'model', model, 'uses', uses, 'failed', failed,
                                                           'input_tokens', i, 'output_tokens', o) ORDER BY tool, model)
      FROM (SELECT u.tool, u.model, sum(u.uses) AS uses, sum(greatest(u.tries - u.uses, 0)) AS failed,
                   sum(u.input_tokens) AS i, sum(u.output_tokens) AS o
            FROM app_private.ai_uses u WHERE u.day > current_date - v_days GROUP BY u.tool, u.model) t), '[]'),
    'businesses', coalesce((SELECT jsonb_agg(jsonb_build_object('business_id', business_id, 'name', name, 'is_test', is_test,
                                                               'feature', tool, 'model', model, 'uses', uses,
                                                               'input_tokens', i, 'output_tokens', o))
      FROM (SELECT u.business_id, b.name, coalesce(ba.is_test, false) AS is_test, u.tool, u.model,
                   sum(u.uses) AS uses, sum(u.input_tokens) AS i, sum(u.output_tokens) AS o
            FROM app_private.ai_uses u
            LEFT JOIN public.businesses b ON b.id = u.business_id
            LEFT JOIN app_private.business_admin ba ON ba.business_id = u.business_id
            WHERE u.day > current_date - v_days
            GROUP BY u.business_id, b.name, ba.is_test, u.tool, u.model) t), '[]'),
    'today', jsonb_build_object(
      'photo', (SELECT coalesce(sum(uses), 0) FROM app_private.ai_uses WHERE day = current_date AND tool = 'photo'),
      'text', (SELECT coalesce(sum(uses), 0) FROM app_private.ai_uses WHERE day = current_date AND tool <> 'photo')));
END
$$;

-- {enabled} alone switches AI on or off; otherwise every other setting is saved.
CREATE OR REPLACE FUNCTION public.admin_save_ai_settings(p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_counts integer[];
  v_rate numeric;
BEGIN
  PERFORM app_private.require_admin('everything');
  IF jsonb_typeof(p) IS DISTINCT FROM 'object' THEN RAISE EXCEPTION 'bad_setting' USING ERRCODE = '22023'; END IF;
  IF p ? 'enabled' AND (SELECT count(*) FROM jsonb_object_keys(p)) = 1 THEN
    IF jsonb_typeof(p->'enabled') <> 'boolean' THEN RAISE EXCEPTION 'bad_setting' USING ERRCODE = '22023'; END IF;
    UPDATE app_private.ai_settings SET enabled = (p->>'enabled')::boolean, updated_at = now() WHERE id;
    PERFORM app_private.audit_entry(CASE WHEN (p->>'enabled')::boolean THEN 'ai.switched_on' ELSE 'ai.switched_off' END, 'ai', '', 'AI');
    RETURN;
  END IF;
  IF coalesce(p->>'photo_model', '') !~ '^claude-[a-z0-9.-]{3,40}$' OR coalesce(p->>'text_model', '') !~ '^claude-[a-z0-9.-]{3,40}$' THEN
    RAISE EXCEPTION 'bad_model' USING ERRCODE = '22023';
  END IF;
  IF EXISTS (SELECT 1 FROM unnest(ARRAY['photo_day_cap', 'text_day_cap', 'photo_attempts_day']) k
             WHERE jsonb_typeof(p->k) IS DISTINCT FROM 'number' OR (p->>k)::numeric < 0 OR (p->>k)::numeric <> trunc((p->>k)::numeric)
                OR (p->>k)::numeric > 1000000000)
     OR jsonb_typeof(p->'kes_per_usd') IS DISTINCT FROM 'number' OR (p->>'kes_per_usd')::numeric <= 0 THEN
    RAISE EXCEPTION 'bad_setting' USING ERRCODE = '22023';
  END IF;
  UPDATE app_private.ai_settings SET photo_model = p->>'photo_model', text_model = p->>'text_model',
    photo_day_cap = (p->>'photo_day_cap')::integer, text_day_cap = (p->>'text_day_cap')::integer,
    photo_attempts_day = (p->>'photo_attempts_day')::integer, kes_per_usd = (p->>'kes_per_usd')::numeric, updated_at = now()
  WHERE id;
  PERFORM app_private.audit_entry('ai.settings', 'ai', '', 'AI', '{}');
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Platform settings: the support contacts that the remote configuration carries.
CREATE OR REPLACE FUNCTION public.admin_get_settings() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN (SELECT jsonb_build_object('support_whatsapp', coalesce(s.support->>'whatsapp', ''), 'support_phone', coalesce(s.support->>'phone', ''))
          FROM app_private.app_settings s WHERE s.id);
END
$$;

CREATE OR REPLACE FUNCTION public.admin_save_settings(p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_whatsapp text := left(trim(coalesce(p->>'support_whatsapp', '')), 40);
  v_phone text := left(trim(coalesce(p->>'support_phone', '')), 40);
BEGIN
  PERFORM app_private.require_admin('everything');
  UPDATE app_private.app_settings
     SET support = CASE WHEN v_whatsapp = '' AND v_phone = '' THEN NULL ELSE jsonb_build_object('whatsapp', v_whatsapp, 'phone', v_phone) END
   WHERE id;
  PERFORM app_private.audit_entry('settings.save', 'settings', '', 'Support contacts', '{}');
END
$$;

-- ---------------------------------------------------------------------------------------------
-- The admin team. There is always a Super Admin, nobody changes their own role, and only an
-- existing account (not an anonymous session) can be made an admin.
CREATE OR REPLACE FUNCTION public.admin_list_admins() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN coalesce((SELECT jsonb_agg(jsonb_build_object('user_id', a.user_id, 'email', coalesce(nullif(u.email, ''), a.email),
                                                       'role', a.role, 'created_at', a.created_at) ORDER BY a.created_at, a.user_id)
                   FROM public.platform_admins a JOIN auth.users u ON u.id = a.user_id), '[]');
END
$$;

CREATE OR REPLACE FUNCTION public.admin_set_admin(p_email text, p_role text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_user auth.users;
  v_old text;
BEGIN
  PERFORM app_private.require_admin('everything');
  IF p_role IS NULL OR p_role NOT IN ('super_admin', 'support') THEN RAISE EXCEPTION 'bad_role' USING ERRCODE = '22023'; END IF;
  SELECT * INTO v_user FROM auth.users u
   WHERE lower(u.email) = lower(trim(coalesce(p_email, ''))) AND NOT u.is_anonymous
   ORDER BY u.created_at LIMIT 1;
  IF NOT FOUND THEN RAISE EXCEPTION 'user_not_found' USING ERRCODE = '22023'; END IF;
  IF v_user.id = auth.uid() THEN RAISE EXCEPTION 'own_role' USING ERRCODE = '42501'; END IF;
  -- Serialises changes of the team, so that two removals at once cannot leave it without a Super Admin.
  PERFORM 1 FROM public.platform_admins WHERE role = 'super_admin' FOR UPDATE;
  SELECT role INTO v_old FROM public.platform_admins WHERE user_id = v_user.id;
  IF v_old = 'super_admin' AND p_role <> 'super_admin'
     AND (SELECT count(*) FROM public.platform_admins WHERE role = 'super_admin') <= 1 THEN
    RAISE EXCEPTION 'last_super_admin' USING ERRCODE = '22023';
  END IF;
  INSERT INTO public.platform_admins (user_id, email, role) VALUES (v_user.id, v_user.email, p_role)
  ON CONFLICT (user_id) DO UPDATE SET role = EXCLUDED.role, email = EXCLUDED.email;
  PERFORM app_private.audit_entry('admin.set', 'admin', v_user.id::text, v_user.email, jsonb_build_object('role', p_role));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_remove_admin(p_user uuid) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_admin public.platform_admins;
BEGIN
  PERFORM app_private.require_admin('everything');
  IF p_user = auth.uid() THEN RAISE EXCEPTION 'own_role' USING ERRCODE = '42501'; END IF;
  PERFORM 1 FROM public.platform_admins WHERE role = 'super_admin' FOR UPDATE;
  SELECT * INTO v_admin FROM public.platform_admins WHERE user_id = p_user;
  IF NOT FOUND THEN RAISE EXCEPTION 'admin_not_found' USING ERRCODE = '22023'; END IF;
  IF v_admin.role = 'super_admin' AND (SELECT count(*) FROM public.platform_admins WHERE role = 'super_admin') <= 1 THEN
    RAISE EXCEPTION 'last_super_admin' USING ERRCODE = '22023';
  END IF;
  DELETE FROM public.platform_admins WHERE user_id = p_user;
  PERFORM app_private.audit_entry('admin.remove', 'admin', p_user::text,
                                  coalesce((SELECT u.email FROM auth.users u WHERE u.id = p_user), v_admin.email), '{}');
END
$$;

-- ---------------------------------------------------------------------------------------------
-- App releases: the interface bundles that get_app_update offers.
ALTER TABLE app_private.app_bundles ADD COLUMN IF NOT EXISTS notes text NOT NULL DEFAULT '';

CREATE OR REPLACE FUNCTION public.admin_list_app_releases(p_limit integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN coalesce((SELECT jsonb_agg(x ORDER BY (x->>'version_code')::integer DESC) FROM (
    SELECT jsonb_build_object('id', b.code::text, 'version_name', b.version, 'notes', b.notes, 'is_active', NOT b.withdrawn,
                              'published_at', b.released_at, 'file_size', b.size, 'version_code', b.code,
                              'min_native_version', b.min_app_code) AS x
    FROM app_private.app_bundles b ORDER BY b.code DESC LIMIT least(greatest(coalesce(p_limit, 50), 1), 50)) xx), '[]');
END
$$;

CREATE OR REPLACE FUNCTION public.admin_set_app_release_active(p_id text, p_active boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_version text;
BEGIN
  PERFORM app_private.require_admin('everything');
  IF p_id IS NULL OR p_id !~ '^[0-9]{1,9}$' OR p_active IS NULL THEN RAISE EXCEPTION 'release_not_found' USING ERRCODE = '22023'; END IF;
  UPDATE app_private.app_bundles SET withdrawn = NOT p_active WHERE code = p_id::integer RETURNING version INTO v_version;
  IF NOT FOUND THEN RAISE EXCEPTION 'release_not_found' USING ERRCODE = '22023'; END IF;
  PERFORM app_private.audit_entry(CASE WHEN p_active THEN 'release.offer' ELSE 'release.withdraw' END, 'release', p_id, v_version, '{}');
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Crash reports: the faults inside the usage reports, grouped by kind and message. A group
-- marked fixed counts as open again once a report arrives after the mark.
CREATE TABLE IF NOT EXISTS app_private.error_resolutions (
  fingerprint text PRIMARY KEY,
  resolved boolean NOT NULL,
  note text NOT NULL DEFAULT '',
  changed_at timestamptz NOT NULL DEFAULT now()
);

CREATE OR REPLACE VIEW app_private.error_reports AS
SELECT u.id AS report_id, u.received_at AS at, u.device, u.session, u.business_id, u.user_agent, u.ip,
       u.report->>'model' AS device_model, u.report->>'build' AS app_build,
       coalesce(e->>'k', 'error') AS kind, left(coalesce(e->>'m', ''), 500) AS message, left(e->>'r', 100) AS route,
       left(e->>'st', 4000) AS stack, coalesce((e->>'o')::boolean, true) AS online,
       md5(coalesce(e->>'k', 'error') || ':' || left(coalesce(e->>'m', ''), 500)) AS fingerprint
FROM app_private.usage_reports u, jsonb_array_elements(CASE WHEN jsonb_typeof(u.report->'errors') = 'array' THEN u.report->'errors' ELSE '[]' END) e;
REVOKE ALL ON app_private.error_reports FROM PUBLIC, anon, authenticated;

CREATE OR REPLACE FUNCTION public.admin_errors(p_days integer, p_show text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_days integer := least(greatest(coalesce(p_days, 30), 1), 366);
  v_from timestamptz;
  v_out jsonb;
BEGIN
  PERFORM app_private.require_admin('support');
  v_from := ((now() AT TIME ZONE 'Africa/Nairobi')::date - (v_days - 1)) AT TIME ZONE 'Africa/Nairobi';
  WITH er AS (SELECT * FROM app_private.error_reports WHERE at >= v_from),
  g AS (
    SELECT er.fingerprint, (array_agg(er.message ORDER BY er.at DESC))[1] AS message, (array_agg(er.kind ORDER BY er.at DESC))[1] AS kind,
           (array_agg(er.route ORDER BY er.at DESC))[1] AS route, (array_agg(er.stack ORDER BY er.at DESC))[1] AS stack,
           max(er.at) AS last_at, count(*) AS times, count(DISTINCT er.device) AS devices,
           count(DISTINCT er.business_id) AS businesses,
           coalesce(array_agg(DISTINCT er.app_build) FILTER (WHERE coalesce(er.app_build, '') <> ''), '{}') AS builds
    FROM er GROUP BY er.fingerprint
  ), gg AS (
    SELECT g.*, (SELECT min(a.at) FROM app_private.error_reports a WHERE a.fingerprint = g.fingerprint) AS ever_first_at,
           coalesce(r.resolved AND r.changed_at >= g.last_at, false) AS resolved
    FROM g LEFT JOIN app_private.error_resolutions r ON r.fingerprint = g.fingerprint
  ), s AS (
    SELECT count(DISTINCT session) AS sessions FROM app_private.usage_reports WHERE received_at >= v_from AND session IS NOT NULL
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
    FROM app_private.error_reports e LEFT JOIN public.businesses b ON b.id = e.business_id
    WHERE e.fingerprint = p_fingerprint ORDER BY e.at DESC LIMIT 50) xx), '[]'));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_resolve_error(p_fingerprint text, p_resolved boolean, p_note text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_message text;
BEGIN
  PERFORM app_private.require_admin('support');
  SELECT message INTO v_message FROM app_private.error_reports WHERE fingerprint = p_fingerprint ORDER BY at DESC LIMIT 1;
  IF NOT FOUND THEN RAISE EXCEPTION 'error_not_found' USING ERRCODE = '22023'; END IF;
  INSERT INTO app_private.error_resolutions (fingerprint, resolved, note, changed_at)
  VALUES (p_fingerprint, coalesce(p_resolved, false), left(coalesce(p_note, ''), 500), now())
  ON CONFLICT (fingerprint) DO UPDATE SET resolved = EXCLUDED.resolved, note = EXCLUDED.note, changed_at = EXCLUDED.changed_at;
  PERFORM app_private.audit_entry(CASE WHEN p_resolved THEN 'crash.resolved' ELSE 'crash.reopened' END, 'crash', p_fingerprint, left(v_message, 200),
                                  CASE WHEN coalesce(p_note, '') = '' THEN '{}' ELSE jsonb_build_object('note', p_note) END);
END
$$;

-- ---------------------------------------------------------------------------------------------
-- The remote configuration, now with announcements for one business and the AI switch: while
-- AI is off the AI tools' feature keys read false everywhere.
CREATE OR REPLACE FUNCTION public.get_app_config(p_business text DEFAULT NULL) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  s app_private.app_settings;
  f app_private.business_flags;
  v_ai_off jsonb := '{}';
  result jsonb;
BEGIN
  IF p_business IS NOT NULL AND NOT app_private.is_member(p_business) THEN
    RAISE EXCEPTION 'not_member' USING ERRCODE = '42501';
  END IF;
  SELECT * INTO s FROM app_private.app_settings WHERE id;
  IF NOT coalesce((SELECT a.enabled FROM app_private.ai_settings a WHERE a.id), true) THEN
    v_ai_off := '{"daftari_import": false, "photo_bills": false, "ai_help": false, "ai_voice": false, "ai_messages": false}';
  END IF;
  result := jsonb_build_object(
    'features', coalesce(s.features, '{}') || v_ai_off,
    'support', s.support,
    'announcements', coalesce((
      SELECT jsonb_agg(jsonb_build_object('id', a.id, 'title_en', a.title_en, 'title_sw', a.title_sw,
               'body_en', a.body_en, 'body_sw', a.body_sw, 'link_url', a.link_url, 'tone', a.tone)
             ORDER BY a.created_at, a.id)
      FROM app_private.announcements a
      WHERE a.active AND (a.starts_at IS NULL OR a.starts_at <= now())
        AND (a.ends_at IS NULL OR a.ends_at > now())
        AND (a.audience = 'all' OR (p_business IS NOT NULL AND a.audience_business_id = p_business))), '[]'),
    'suspended', false,
    'suspended_reason', '');
  IF p_business IS NOT NULL THEN
    SELECT * INTO f FROM app_private.business_flags WHERE business_id = p_business;
    result := result || jsonb_build_object(
      'business_id', p_business,
      'suspended', coalesce(f.suspended, false),
      'suspended_reason', coalesce(f.suspended_reason, ''),
      'features', coalesce(s.features, '{}') || coalesce(f.features, '{}') || v_ai_off);
  END IF;
  RETURN result;
END
$$;

REVOKE ALL ON FUNCTION public.admin_audit(integer, integer), public.admin_list_features(), public.admin_save_feature(text, text, text, boolean),
  public.admin_list_announcements(), public.admin_save_announcement(text, jsonb), public.admin_delete_announcement(text),
  public.admin_ai_overview(integer), public.admin_save_ai_settings(jsonb), public.admin_get_settings(), public.admin_save_settings(jsonb),
  public.admin_list_admins(), public.admin_set_admin(text, text), public.admin_remove_admin(uuid),
  public.admin_list_app_releases(integer), public.admin_set_app_release_active(text, boolean),
  public.admin_errors(integer, text), public.admin_error_detail(text), public.admin_resolve_error(text, boolean, text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.admin_audit(integer, integer), public.admin_list_features(), public.admin_save_feature(text, text, text, boolean),
  public.admin_list_announcements(), public.admin_save_announcement(text, jsonb), public.admin_delete_announcement(text),
  public.admin_ai_overview(integer), public.admin_save_ai_settings(jsonb), public.admin_get_settings(), public.admin_save_settings(jsonb),
  public.admin_list_admins(), public.admin_set_admin(text, text), public.admin_remove_admin(uuid),
  public.admin_list_app_releases(integer), public.admin_set_app_release_active(text, boolean),
  public.admin_errors(integer, text), public.admin_error_detail(text), public.admin_resolve_error(text, boolean, text) TO authenticated, service_role;
REVOKE ALL ON FUNCTION app_private.ai_settings_json(), app_private.announcement_json(app_private.announcements) FROM PUBLIC, anon, authenticated;
