-- The AI ceilings hold for calls that arrive together. A try that has begun and not yet ended
-- is a use on its way: the shop's day and the platform's ceilings count it beside the finished
-- uses, under the locks that serialise the tries (the platform's settings row for the ceilings
-- across shops, then the shop's day row). A try ends when its use is counted (`ai_done`) or
-- its call failed (`ai_failed`, which counts no use; the try itself still counts against the
-- day's tries). A try that was never ended, its function having stopped halfway, stops
-- counting after the longest time a call can take. Re-runnable.

-- How long a try may stay open and still be a call on its way: the reading service is given a
-- minute, and the function's own work around it is short.
CREATE OR REPLACE FUNCTION app_private.ai_try_lifetime() RETURNS interval
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT interval '5 minutes' $$;

CREATE INDEX IF NOT EXISTS ai_tries_day ON app_private.ai_tries (day, tool, opened_at);

CREATE OR REPLACE FUNCTION public.ai_begin(p_user uuid, p_business text, p_tool text, p_cap integer, p_tries_cap integer) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  refusal text := app_private.ai_refusal_for(p_user, p_business);
  rec app_private.ai_uses;
  s app_private.ai_settings;
  v_tries_cap integer := p_tries_cap;
  v_day_cap integer;
  v_open integer;
  v_try uuid;
BEGIN
  IF refusal IS NOT NULL THEN RETURN jsonb_build_object('error', refusal); END IF;
  IF p_tool IS NULL OR p_tool NOT IN ('photo', 'help', 'voice', 'message') THEN RETURN jsonb_build_object('error', 'bad_tool'); END IF;
  -- One try at a time across the platform while its ceilings are checked and the try is opened.
  SELECT * INTO s FROM app_private.ai_settings WHERE id FOR UPDATE;
  IF FOUND THEN
    v_day_cap := CASE WHEN p_tool = 'photo' THEN s.photo_day_cap ELSE s.text_day_cap END;
    IF (SELECT coalesce(sum(u.uses), 0) FROM app_private.ai_uses u WHERE u.day = current_date
          AND (u.tool = 'photo') = (p_tool = 'photo'))
       + (SELECT count(*) FROM app_private.ai_tries t WHERE t.day = current_date
            AND (t.tool = 'photo') = (p_tool = 'photo') AND t.opened_at > now() - app_private.ai_try_lifetime()) >= v_day_cap THEN
      RETURN jsonb_build_object('error', 'limit');
    END IF;
    IF p_tool = 'photo' THEN v_tries_cap := least(p_tries_cap, s.photo_attempts_day); END IF;
  END IF;
  INSERT INTO app_private.ai_uses (business_id, day, tool, model)
  VALUES (p_business, current_date, p_tool, coalesce(CASE WHEN p_tool = 'photo' THEN s.photo_model ELSE s.text_model END, ''))
  ON CONFLICT DO NOTHING;
  SELECT * INTO rec FROM app_private.ai_uses WHERE business_id = p_business AND day = current_date AND tool = p_tool FOR UPDATE;
  SELECT count(*) INTO v_open FROM app_private.ai_tries t
  WHERE t.business_id = p_business AND t.day = current_date AND t.tool = p_tool AND t.opened_at > now() - app_private.ai_try_lifetime();
  IF rec.uses + v_open >= greatest(p_cap, 0) THEN RETURN jsonb_build_object('error', 'limit'); END IF;
  IF rec.tries >= greatest(v_tries_cap, 0) THEN RETURN jsonb_build_object('error', 'daily_limit'); END IF;
  UPDATE app_private.ai_uses SET tries = tries + 1 WHERE business_id = p_business AND day = current_date AND tool = p_tool;
  DELETE FROM app_private.ai_tries WHERE business_id = p_business AND opened_at < now() - interval '1 day';
  INSERT INTO app_private.ai_tries (business_id, day, tool, user_id) VALUES (p_business, current_date, p_tool, p_user)
  RETURNING id INTO v_try;
  RETURN jsonb_build_object('try', v_try, 'left', greatest(p_cap - rec.uses - v_open - 1, 0));
END
$$;

-- Ends a try whose call failed: no use is counted, and its place in the day is free again.
CREATE OR REPLACE FUNCTION public.ai_failed(p_try uuid) RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  DELETE FROM app_private.ai_tries WHERE id = p_try;
  RETURN FOUND;
END
$$;

REVOKE ALL ON FUNCTION app_private.ai_try_lifetime() FROM PUBLIC;
REVOKE ALL ON FUNCTION public.ai_begin(uuid, text, text, integer, integer), public.ai_failed(uuid) FROM PUBLIC, anon, authenticated;
GRANT EXECUTE ON FUNCTION public.ai_begin(uuid, text, text, integer, integer), public.ai_failed(uuid) TO service_role;
