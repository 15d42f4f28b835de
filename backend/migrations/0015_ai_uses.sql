-- What the photo reader and the assistants have done for each shop today. The `daftari` and
-- `assistant` server functions call these as the caller, so only a member of the business,
-- signed in with an account (not an anonymous session), spends that business's allowance.
CREATE TABLE IF NOT EXISTS app_private.ai_uses (
  business_id text NOT NULL,
  day date NOT NULL,
  tool text NOT NULL CHECK (tool IN ('photo', 'help', 'voice', 'message')),
  uses integer NOT NULL DEFAULT 0,
  tries integer NOT NULL DEFAULT 0,
  PRIMARY KEY (business_id, day, tool)
);

-- Why the caller may not use the business's tools, or null when they may.
CREATE OR REPLACE FUNCTION app_private.ai_refusal(p_business text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN auth.uid() IS NULL THEN 'not_signed_in'
    -- The user's record, not the token's claim: a token issued before an anonymous user added
    -- an e-mail and password still says anonymous until it is refreshed.
    WHEN coalesce((SELECT u.is_anonymous FROM auth.users u WHERE u.id = auth.uid()), true) THEN 'needs_account'
    WHEN NOT app_private.is_member(p_business) THEN 'forbidden'
  END
$$;

-- Starts one use of a tool: refused (`limit` when the day's uses are spent, `daily_limit` when
-- the day's tries are) or counted as a try. Answers {error} or {left} (uses left once this one
-- has succeeded). A try that fails still counts as a try, so a shop cannot spin on failures.
CREATE OR REPLACE FUNCTION public.ai_begin(p_business text, p_tool text, p_cap integer, p_tries_cap integer) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  refusal text := app_private.ai_refusal(p_business);
  rec app_private.ai_uses;
BEGIN
  IF refusal IS NOT NULL THEN RETURN jsonb_build_object('error', refusal); END IF;
  INSERT INTO app_private.ai_uses (business_id, day, tool) VALUES (p_business, current_date, p_tool)
  ON CONFLICT DO NOTHING;
  SELECT * INTO rec FROM app_private.ai_uses WHERE business_id = p_business AND day = current_date AND tool = p_tool FOR UPDATE;
  IF rec.uses >= greatest(p_cap, 0) THEN RETURN jsonb_build_object('error', 'limit'); END IF;
  IF rec.tries >= greatest(p_tries_cap, 0) THEN RETURN jsonb_build_object('error', 'daily_limit'); END IF;
  UPDATE app_private.ai_uses SET tries = tries + 1 WHERE business_id = p_business AND day = current_date AND tool = p_tool;
  RETURN jsonb_build_object('left', greatest(p_cap - rec.uses - 1, 0));
END
$$;

-- Counts a use that succeeded.
CREATE OR REPLACE FUNCTION public.ai_done(p_business text, p_tool text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF app_private.ai_refusal(p_business) IS NOT NULL THEN RAISE EXCEPTION 'not_member' USING ERRCODE = '42501'; END IF;
  UPDATE app_private.ai_uses SET uses = uses + 1 WHERE business_id = p_business AND day = current_date AND tool = p_tool;
END
$$;

-- Uses left today without spending one; {error} when the caller may not ask.
CREATE OR REPLACE FUNCTION public.ai_left(p_business text, p_tool text, p_cap integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  refusal text := app_private.ai_refusal(p_business);
BEGIN
  IF refusal IS NOT NULL THEN RETURN jsonb_build_object('error', refusal); END IF;
  RETURN jsonb_build_object('left', greatest(p_cap - coalesce(
    (SELECT uses FROM app_private.ai_uses WHERE business_id = p_business AND day = current_date AND tool = p_tool), 0), 0));
END
$$;

REVOKE ALL ON FUNCTION app_private.ai_refusal(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.ai_begin(text, text, integer, integer), public.ai_done(text, text), public.ai_left(text, text, integer) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.ai_begin(text, text, integer, integer), public.ai_done(text, text), public.ai_left(text, text, integer) FROM anon;
GRANT EXECUTE ON FUNCTION public.ai_begin(text, text, integer, integer), public.ai_done(text, text), public.ai_left(text, text, integer)
  TO authenticated, service_role;
