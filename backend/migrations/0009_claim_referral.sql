-- A shop claims the code of the shop that invited it, once. Only its owner claims, and a shop
-- cannot claim its own code. Codes of partners and sales reps are claimed by their own
-- functions. Re-runnable.
CREATE OR REPLACE FUNCTION public.claim_referral(p_business text, p_code text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_code text := upper(regexp_replace(coalesce(p_code, ''), '[^A-Za-z0-9]', '', 'g'));
  v_owner text;
BEGIN
  IF NOT app_private.is_owner(p_business) THEN
    RAISE EXCEPTION 'not_owner' USING ERRCODE = '42501';
  END IF;
  SELECT business_id INTO v_owner FROM app_private.referral_codes WHERE code = v_code;
  IF v_owner IS NULL THEN
    RETURN 'not_found';
  END IF;
  IF v_owner = p_business THEN
    RETURN 'own_code';
  END IF;
  INSERT INTO app_private.referrals (business_id, code) VALUES (p_business, v_code)
  ON CONFLICT (business_id) DO NOTHING;
  IF NOT FOUND THEN
    RETURN 'already_claimed';
  END IF;
  RETURN 'claimed';
END
$$;

REVOKE ALL ON FUNCTION public.claim_referral(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.claim_referral(text, text) FROM anon;
GRANT EXECUTE ON FUNCTION public.claim_referral(text, text) TO authenticated, service_role;
