-- Partners' codes next to shops' codes: anyone may ask whose a code is before signing in, and a
-- shop's owner claims the code that brought it once, which credits that partner once.
-- Re-runnable.
CREATE TABLE IF NOT EXISTS app_private.partners (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid UNIQUE,
  name text NOT NULL,
  phone text NOT NULL DEFAULT '',
  code text NOT NULL UNIQUE,
  channel text NOT NULL DEFAULT '',
  audience text NOT NULL DEFAULT '',
  status text NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'active', 'paused', 'rejected')),
  admin_note text NOT NULL DEFAULT '',
  created_at timestamptz NOT NULL DEFAULT now()
);

-- The partner a claim credited, kept apart from the code so that a later change of the
-- partner's code keeps the shops already brought.
ALTER TABLE app_private.referrals ADD COLUMN IF NOT EXISTS partner_id uuid REFERENCES app_private.partners (id);
CREATE INDEX IF NOT EXISTS referrals_partner ON app_private.referrals (partner_id);

CREATE OR REPLACE FUNCTION app_private.clean_code(p_code text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT upper(regexp_replace(coalesce(p_code, ''), '[^A-Za-z0-9]', '', 'g'))
$$;

-- Only an active partner's code is accepted for new shops. Shop names stay private.
CREATE OR REPLACE FUNCTION public.check_referral_code(p_code text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_code text := app_private.clean_code(p_code);
  v_name text;
BEGIN
  IF length(v_code) NOT BETWEEN 4 AND 12 THEN
    RETURN NULL;
  END IF;
  SELECT name INTO v_name FROM app_private.partners WHERE code = v_code AND status = 'active';
  IF FOUND THEN
    RETURN jsonb_build_object('kind', 'partner', 'name', v_name);
  END IF;
  IF EXISTS (SELECT 1 FROM app_private.referral_codes WHERE code = v_code) THEN
    RETURN jsonb_build_object('kind', 'shop', 'name', '');
  END IF;
  RETURN NULL;
END
$$;

-- The claim is checked against the caller's own business: only its owner claims, for it alone.
-- The shop's one referral row makes the claim, and the partner's credit, happen once.
CREATE OR REPLACE FUNCTION public.claim_referral(p_business text, p_code text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_code text := app_private.clean_code(p_code);
  v_owner text;
  v_partner uuid;
BEGIN
  IF NOT app_private.is_owner(p_business) THEN
    RAISE EXCEPTION 'not_owner' USING ERRCODE = '42501';
  END IF;
  SELECT id INTO v_partner FROM app_private.partners WHERE code = v_code AND status = 'active';
  IF v_partner IS NULL THEN
    SELECT business_id INTO v_owner FROM app_private.referral_codes WHERE code = v_code;
    IF v_owner IS NULL THEN
      RETURN 'not_found';
    END IF;
    IF v_owner = p_business THEN
      RETURN 'own_code';
    END IF;
  END IF;
  INSERT INTO app_private.referrals (business_id, code, partner_id) VALUES (p_business, v_code, v_partner)
  ON CONFLICT (business_id) DO NOTHING;
  IF NOT FOUND THEN
    RETURN 'already_claimed';
  END IF;
  RETURN 'claimed';
END
$$;

REVOKE ALL ON FUNCTION app_private.clean_code(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.check_referral_code(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.check_referral_code(text) TO anon, authenticated, service_role;
REVOKE ALL ON FUNCTION public.claim_referral(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.claim_referral(text, text) FROM anon;
GRANT EXECUTE ON FUNCTION public.claim_referral(text, text) TO authenticated, service_role;
