-- The partner programme: an account applies with the code it wants, sees its own standing and
-- the shops its code brought (numbered, never named), and keeps its payout number; the console
-- reviews partners. A partner never reads the console's private note. Re-runnable.

-- `254` + 7 or 1 + eight digits from the national or international form; '' for anything else.
CREATE OR REPLACE FUNCTION app_private.payout_phone(p_phone text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v text := regexp_replace(coalesce(p_phone, ''), '\D', '', 'g');
BEGIN
  IF v ~ '^0[17][0-9]{8}$' THEN
    v := '254' || substr(v, 2);
  ELSIF v ~ '^[17][0-9]{8}$' THEN
    v := '254' || v;
  END IF;
  RETURN CASE WHEN v ~ '^254[17][0-9]{8}$' THEN v ELSE '' END;
END
$$;

-- Whether a code already belongs to someone else: another partner, a shop, or a sales rep. The
-- reps' check is looked up when asked, since their programme keeps its codes in its own table.
CREATE OR REPLACE FUNCTION app_private.code_in_use(p_code text, p_partner uuid DEFAULT NULL) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_code text := app_private.clean_code(p_code);
  v_rep boolean := false;
BEGIN
  IF EXISTS (SELECT 1 FROM app_private.partners WHERE code = v_code AND id IS DISTINCT FROM p_partner)
     OR EXISTS (SELECT 1 FROM app_private.referral_codes WHERE code = v_code) THEN
    RETURN true;
  END IF;
  IF to_regprocedure('app_private.rep_code_taken(text)') IS NOT NULL THEN
    EXECUTE 'SELECT app_private.rep_code_taken($1)' INTO v_rep USING v_code;
  END IF;
  RETURN coalesce(v_rep, false);
END
$$;

-- Partners are people with an e-mail account; an anonymous session is nobody here.
CREATE OR REPLACE FUNCTION app_private.require_account() RETURNS uuid
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF auth.uid() IS NULL OR coalesce((SELECT is_anonymous FROM auth.users WHERE id = auth.uid()), true) THEN
    RAISE EXCEPTION 'not_signed_in' USING ERRCODE = '42501';
  END IF;
  RETURN auth.uid();
END
$$;

-- The shops a partner brought, oldest first, numbered from 1.
CREATE OR REPLACE FUNCTION app_private.partner_shops(p_partner uuid) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(jsonb_agg(jsonb_build_object('n', x.n, 'claimed_at', x.claimed_at) ORDER BY x.n), '[]')
  FROM (SELECT row_number() OVER (ORDER BY r.claimed_at, r.business_id) AS n, r.claimed_at
        FROM app_private.referrals r WHERE r.partner_id = p_partner) x
$$;

CREATE OR REPLACE FUNCTION public.partner_me() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  p app_private.partners;
  v_shops jsonb;
BEGIN
  SELECT * INTO p FROM app_private.partners WHERE user_id = app_private.require_account();
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  v_shops := app_private.partner_shops(p.id);
  RETURN jsonb_build_object('name', p.name, 'phone', p.phone, 'code', p.code, 'channel', p.channel,
    'audience', p.audience, 'status', p.status, 'signups', jsonb_array_length(v_shops), 'shops', v_shops);
END
$$;

-- A first application, or a change to one still pending. The status is never the caller's to set.
CREATE OR REPLACE FUNCTION public.partner_apply(p_name text, p_phone text, p_code text, p_channel text, p_audience text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_user uuid := app_private.require_account();
  v_name text := btrim(coalesce(p_name, ''));
  v_phone text := app_private.payout_phone(p_phone);
  v_code text := app_private.clean_code(p_code);
  p app_private.partners;
BEGIN
  SELECT * INTO p FROM app_private.partners WHERE user_id = v_user FOR UPDATE;
  IF FOUND AND p.status <> 'pending' THEN
    RETURN 'already_partner';
  END IF;
  IF length(v_name) NOT BETWEEN 2 AND 120 THEN
    RETURN 'bad_name';
  END IF;
  IF v_phone = '' THEN
    RETURN 'bad_phone';
  END IF;
  IF length(v_code) NOT BETWEEN 4 AND 12 THEN
    RETURN 'bad_code';
  END IF;
  -- Taken also by a partner whose account differs: serialise the check and the write per code.
  PERFORM pg_advisory_xact_lock(hashtext('partner-code:' || v_code));
  IF app_private.code_in_use(v_code, p.id) THEN
    RETURN 'code_taken';
  END IF;
  BEGIN
    IF p.id IS NULL THEN
      INSERT INTO app_private.partners (user_id, name, phone, code, channel, audience)
      VALUES (v_user, v_name, v_phone, v_code, left(btrim(coalesce(p_channel, '')), 500), left(btrim(coalesce(p_audience, '')), 2000));
    ELSE
      UPDATE app_private.partners
         SET name = v_name, phone = v_phone, code = v_code,
             channel = left(btrim(coalesce(p_channel, '')), 500), audience = left(btrim(coalesce(p_audience, '')), 2000)
       WHERE id = p.id;
    END IF;
  EXCEPTION WHEN unique_violation THEN
    -- Two first applications of one account at once: the other one won.
    RETURN CASE WHEN EXISTS (SELECT 1 FROM app_private.partners WHERE code = v_code AND user_id <> v_user) THEN 'code_taken' ELSE 'already_partner' END;
  END;
  RETURN 'applied';
END
$$;

CREATE OR REPLACE FUNCTION public.partner_set_phone(p_phone text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_user uuid := app_private.require_account();
  v_phone text := app_private.payout_phone(p_phone);
BEGIN
  IF v_phone = '' THEN
    RETURN 'bad_phone';
  END IF;
  UPDATE app_private.partners SET phone = v_phone WHERE user_id = v_user;
  IF NOT FOUND THEN
    RETURN 'partner_not_found';
  END IF;
  RETURN 'saved';
END
$$;

-- ---- the console ----

CREATE OR REPLACE FUNCTION app_private.partner_row_json(p app_private.partners) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object('id', p.id, 'name', p.name,
    'email', (SELECT u.email FROM auth.users u WHERE u.id = p.user_id), 'phone', p.phone, 'code', p.code,
    'channel', p.channel, 'audience', p.audience, 'status', p.status, 'admin_note', p.admin_note,
    'created_at', p.created_at,
    'signups', (SELECT count(*) FROM app_private.referrals r WHERE r.partner_id = p.id))
$$;

CREATE OR REPLACE FUNCTION public.admin_referral_overview() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN jsonb_build_object(
    'active', (SELECT count(*) FROM app_private.partners WHERE status = 'active'),
    'pending', (SELECT count(*) FROM app_private.partners WHERE status = 'pending'),
    'partners', coalesce((SELECT jsonb_agg(app_private.partner_row_json(p)
                            ORDER BY CASE p.status WHEN 'pending' THEN 0 ELSE 1 END, p.created_at DESC, p.id)
                          FROM app_private.partners p), '[]'));
END
$$;

-- The latest shops that came with a code, whoever's code it was.
CREATE OR REPLACE FUNCTION public.admin_list_referrals(p_limit integer) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN coalesce((
    SELECT jsonb_agg(x.row ORDER BY x.claimed_at DESC, x.business_id)
    FROM (SELECT r.claimed_at, r.business_id, jsonb_build_object(
                   'business_id', r.business_id, 'business_name', b.name, 'code', r.code, 'claimed_at', r.claimed_at,
                   'kind', CASE WHEN r.partner_id IS NOT NULL THEN 'partner' ELSE 'shop' END,
                   'partner_name', p.name, 'referrer_id', c.business_id, 'referrer_name', rb.name) AS row
          FROM app_private.referrals r
          LEFT JOIN public.businesses b ON b.id = r.business_id
          LEFT JOIN app_private.partners p ON p.id = r.partner_id
          LEFT JOIN app_private.referral_codes c ON r.partner_id IS NULL AND c.code = r.code
          LEFT JOIN public.businesses rb ON rb.id = c.business_id
          ORDER BY r.claimed_at DESC, r.business_id
          LIMIT least(greatest(coalesce(p_limit, 100), 1), 500)) x), '[]');
END
$$;

-- Review: status, code and the private note. Back to pending is only "keep pending".
CREATE OR REPLACE FUNCTION public.admin_save_partner(p_id uuid, p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  cur app_private.partners;
  v_status text := coalesce(p->>'status', '');
  v_code text;
BEGIN
  PERFORM app_private.require_admin('everything');
  SELECT * INTO cur FROM app_private.partners WHERE id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'partner_not_found' USING ERRCODE = '22023';
  END IF;
  v_code := CASE WHEN p ? 'code' THEN app_private.clean_code(p->>'code') ELSE cur.code END;
  IF v_status NOT IN ('active', 'paused', 'rejected', 'pending') OR (v_status = 'pending' AND cur.status <> 'pending') THEN
    RAISE EXCEPTION 'bad_status' USING ERRCODE = '22023';
  END IF;
  IF length(v_code) NOT BETWEEN 4 AND 12 THEN
    RAISE EXCEPTION 'bad_code' USING ERRCODE = '22023';
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('partner-code:' || v_code));
  IF v_code <> cur.code AND app_private.code_in_use(v_code, cur.id) THEN
    RAISE EXCEPTION 'code_taken' USING ERRCODE = '22023';
  END IF;
  UPDATE app_private.partners
     SET status = v_status, code = v_code,
         admin_note = CASE WHEN p ? 'admin_note' THEN left(coalesce(p->>'admin_note', ''), 4000) ELSE admin_note END
   WHERE id = cur.id;
  PERFORM app_private.audit('save_partner', cur.id::text,
    jsonb_build_object('status', v_status, 'code', v_code, 'was_status', cur.status, 'was_code', cur.code));
END
$$;

REVOKE ALL ON FUNCTION app_private.payout_phone(text), app_private.code_in_use(text, uuid), app_private.require_account(),
  app_private.partner_shops(uuid), app_private.partner_row_json(app_private.partners) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.partner_me(), public.partner_apply(text, text, text, text, text), public.partner_set_phone(text),
  public.admin_referral_overview(), public.admin_list_referrals(integer), public.admin_save_partner(uuid, jsonb) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.partner_me(), public.partner_apply(text, text, text, text, text), public.partner_set_phone(text),
  public.admin_referral_overview(), public.admin_list_referrals(integer), public.admin_save_partner(uuid, jsonb) TO authenticated, service_role;
