-- The AI counters belong to the server functions alone. Called by a signed-in user, they let an
-- owner name their own day's allowance and count uses that never reached the reading service,
-- which spends the platform's daily ceilings and pauses photo reading for every shop. Now only
-- the service role calls them: the `daftari` and `assistant` functions, which have checked the
-- caller's token and pass on its user and the allowance from their own settings. A use is
-- counted only against a try that `ai_begin` opened and that is still open. Re-runnable.

DROP FUNCTION IF EXISTS public.ai_begin(text, text, integer, integer);
DROP FUNCTION IF EXISTS public.ai_done(text, text);
DROP FUNCTION IF EXISTS public.ai_left(text, text, integer);

-- Tries in flight: opened by `ai_begin`, taken away by the `ai_done` that counts their use.
-- A try whose call failed stays until a later try of its shop sweeps it away.
CREATE TABLE IF NOT EXISTS app_private.ai_tries (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  business_id text NOT NULL,
  day date NOT NULL,
  tool text NOT NULL CHECK (tool IN ('photo', 'help', 'voice', 'message')),
  user_id uuid NOT NULL,
  opened_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS ai_tries_business ON app_private.ai_tries (business_id, opened_at);

-- Why this user may not use the business's tools, or null when they may.
CREATE OR REPLACE FUNCTION app_private.ai_refusal_for(p_user uuid, p_business text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_user IS NULL THEN 'not_signed_in'
    -- The user's record, not a token's claim: a token issued before an anonymous user added an
    -- e-mail and password still says anonymous until it is refreshed.
    WHEN coalesce((SELECT u.is_anonymous FROM auth.users u WHERE u.id = p_user), true) THEN 'needs_account'
    WHEN NOT EXISTS (SELECT 1 FROM public.members m WHERE m.business_id = p_business AND m.user_id = p_user) THEN 'forbidden'
    WHEN NOT coalesce((SELECT s.enabled FROM app_private.ai_settings s WHERE s.id), true) THEN 'ai_off'
  END
$$;

-- Starts one use of a tool for a user of a business: refused (`limit` when the platform's or
-- the shop's uses for the day are spent, `daily_limit` when the shop's tries are) or counted as
-- a try. Answers {error} or {try, left}: the try to hand to `ai_done`, and the uses left once
-- this one has succeeded. A try that fails still counts, so a shop cannot spin on failures.
CREATE OR REPLACE FUNCTION public.ai_begin(p_user uuid, p_business text, p_tool text, p_cap integer, p_tries_cap integer) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  refusal text := app_private.ai_refusal_for(p_user, p_business);
  rec app_private.ai_uses;
  s app_private.ai_settings;
  v_tries_cap integer := p_tries_cap;
  v_day_cap integer;
  v_try uuid;
BEGIN
  IF refusal IS NOT NULL THEN RETURN jsonb_build_object('error', refusal); END IF;
  IF p_tool IS NULL OR p_tool NOT IN ('photo', 'help', 'voice', 'message') THEN RETURN jsonb_build_object('error', 'bad_tool'); END IF;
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
  DELETE FROM app_private.ai_tries WHERE business_id = p_business AND opened_at < now() - interval '1 day';
  INSERT INTO app_private.ai_tries (business_id, day, tool, user_id) VALUES (p_business, current_date, p_tool, p_user)
  RETURNING id INTO v_try;
  RETURN jsonb_build_object('try', v_try, 'left', greatest(p_cap - rec.uses - 1, 0));
END
$$;

-- Counts the use of a try that succeeded, on the day the try was opened. A try counts once: an
-- unknown or already counted one answers false and counts nothing.
CREATE OR REPLACE FUNCTION public.ai_done(p_try uuid) RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  t app_private.ai_tries;
BEGIN
  DELETE FROM app_private.ai_tries WHERE id = p_try RETURNING * INTO t;
  IF NOT FOUND THEN RETURN false; END IF;
  UPDATE app_private.ai_uses SET uses = uses + 1 WHERE business_id = t.business_id AND day = t.day AND tool = t.tool;
  RETURN true;
END
$$;

-- Uses left today for a user of a business without spending one; {error} when they may not ask.
CREATE OR REPLACE FUNCTION public.ai_left(p_user uuid, p_business text, p_tool text, p_cap integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  refusal text := app_private.ai_refusal_for(p_user, p_business);
BEGIN
  IF refusal IS NOT NULL THEN RETURN jsonb_build_object('error', refusal); END IF;
  RETURN jsonb_build_object('left', greatest(p_cap - coalesce(
    (SELECT uses FROM app_private.ai_uses WHERE business_id = p_business AND day = current_date AND tool = p_tool), 0), 0));
END
$$;

REVOKE ALL ON FUNCTION app_private.ai_refusal_for(uuid, text) FROM PUBLIC, anon, authenticated;
REVOKE ALL ON FUNCTION public.ai_begin(uuid, text, text, integer, integer), public.ai_done(uuid), public.ai_left(uuid, text, text, integer)
  FROM PUBLIC, anon, authenticated;
GRANT EXECUTE ON FUNCTION public.ai_begin(uuid, text, text, integer, integer), public.ai_done(uuid), public.ai_left(uuid, text, text, integer)
  TO service_role;
