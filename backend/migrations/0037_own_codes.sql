-- Codes credit someone else's shop, and a rep's sign-in changes hands only by a reset.
-- A partner or rep who owns a shop cannot claim their own code for it (`own_code`), as a shop
-- cannot claim its own. A plain new invite link is only for a rep without a sign-in
-- (`rep_has_account`): the link's holder would become that rep. A reset is only for a rep with
-- one (`rep_no_account`). Re-runnable.

CREATE OR REPLACE FUNCTION public.claim_referral(p_business text, p_code text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_code text := app_private.clean_code(p_code);
  v_owner text;
  v_partner app_private.partners;
BEGIN
  IF NOT app_private.is_owner(p_business) THEN
    RAISE EXCEPTION 'not_owner' USING ERRCODE = '42501';
  END IF;
  SELECT * INTO v_partner FROM app_private.partners WHERE code = v_code AND status = 'active';
  IF v_partner.id IS NULL THEN
    SELECT business_id INTO v_owner FROM app_private.referral_codes WHERE code = v_code;
    IF v_owner IS NULL THEN
      RETURN 'not_found';
    END IF;
    IF v_owner = p_business THEN
      RETURN 'own_code';
    END IF;
  ELSIF v_partner.user_id = auth.uid() THEN
    -- The caller owns the shop (checked above) and is this partner.
    RETURN 'own_code';
  END IF;
  INSERT INTO app_private.referrals (business_id, code, partner_id) VALUES (p_business, v_code, v_partner.id)
  ON CONFLICT (business_id) DO NOTHING;
  IF NOT FOUND THEN
    RETURN 'already_claimed';
  END IF;
  RETURN 'claimed';
END
$$;

CREATE OR REPLACE FUNCTION public.claim_rep_code(p_business text, p_code text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_rep app_private.reps;
BEGIN
  IF NOT app_private.is_owner(p_business) THEN
    RAISE EXCEPTION 'not_owner' USING ERRCODE = '42501';
  END IF;
  SELECT * INTO v_rep FROM app_private.reps WHERE code = app_private.clean_code(p_code) AND status = 'active';
  IF v_rep.id IS NULL THEN
    RETURN 'not_found';
  END IF;
  IF v_rep.user_id = auth.uid() THEN
    RETURN 'own_code';
  END IF;
  INSERT INTO app_private.rep_signups (business_id, rep_id, how) VALUES (p_business, v_rep.id, 'code') ON CONFLICT DO NOTHING;
  IF NOT FOUND THEN
    RETURN 'already_claimed';
  END IF;
  PERFORM app_private.rep_match_leads(v_rep.id);
  RETURN 'claimed';
END
$$;

CREATE OR REPLACE FUNCTION public.admin_rep_invite(p_rep uuid, p_reset boolean) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_role text := app_private.require_admin('support');
  v_rep app_private.reps;
BEGIN
  SELECT * INTO v_rep FROM app_private.reps WHERE id = p_rep FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'rep_not_found' USING ERRCODE = 'P0002';
  END IF;
  IF coalesce(p_reset, false) AND v_rep.user_id IS NULL THEN
    RAISE EXCEPTION 'rep_no_account' USING ERRCODE = '22023';
  END IF;
  IF NOT coalesce(p_reset, false) AND v_rep.user_id IS NOT NULL THEN
    RAISE EXCEPTION 'rep_has_account' USING ERRCODE = '22023';
  END IF;
  IF p_reset THEN
    UPDATE app_private.reps SET user_id = NULL, status = CASE WHEN status = 'left' THEN status ELSE 'invited' END WHERE id = p_rep;
  END IF;
  INSERT INTO public.admin_audit_log (admin_id, action, target, detail) VALUES (auth.uid(), 'rep_invite', p_rep::text, jsonb_build_object('reset', coalesce(p_reset, false)));
  RETURN jsonb_build_object('invite_token', app_private.new_rep_invite(p_rep));
END
$$;

-- Links made before this for reps who already had a sign-in would still hand the rep over.
UPDATE app_private.reps SET invite_hash = NULL, invite_expires_at = NULL WHERE user_id IS NOT NULL AND invite_hash IS NOT NULL;

REVOKE ALL ON FUNCTION public.claim_referral(text, text), public.claim_rep_code(text, text), public.admin_rep_invite(uuid, boolean) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.claim_referral(text, text), public.claim_rep_code(text, text), public.admin_rep_invite(uuid, boolean) TO authenticated, service_role;
