-- The two-character codes a shop's devices number their documents with (INV-AB0042), claimed
-- with the backend so that two devices of one shop do not number with the same code. Two of 32
-- characters give 1,024 codes: two devices draw the same one about once in a thousand pairs.
-- A device that has pulled the shop's numbers sees most codes in use itself; the backend also
-- knows the codes of devices whose numbers it has not pulled, or that have given out none yet.
-- Re-runnable.

CREATE TABLE IF NOT EXISTS app_private.device_codes (
  business_id text NOT NULL,
  code text NOT NULL,
  -- Who claims, as the claiming device names itself: one id per shop database of a device.
  device text NOT NULL,
  user_id uuid NOT NULL,
  claimed_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (business_id, code)
);
CREATE INDEX IF NOT EXISTS device_codes_member ON app_private.device_codes (business_id, user_id);

-- Codes one member may hold in a shop: a device set up again takes a new claim, and a member
-- claiming every code would leave the others none.
CREATE OR REPLACE FUNCTION app_private.device_codes_per_member() RETURNS integer
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT 16 $$;

-- Whether `p_code` is the claimer `p_device`'s in the caller's shop, claiming it when no device
-- holds it. A code is held by the device that claimed it first, and, until claimed, by whoever
-- gave out numbers with it that the shop's records carry (devices from before any claim), other
-- than the caller: a device asking after it numbered offline finds its own numbers there.
CREATE OR REPLACE FUNCTION public.claim_device_code(p_business text, p_code text, p_device text) RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_holder text;
  v_number text;
BEGIN
  IF auth.uid() IS NULL OR NOT app_private.is_member(p_business) THEN
    RAISE EXCEPTION 'not_member' USING ERRCODE = '42501', DETAIL = 'Only a member of the business claims a device code there.';
  END IF;
  IF p_code IS NULL OR p_code !~ '^[A-HJ-NP-Z2-9]{2}$' OR p_device IS NULL OR p_device !~ '^[A-Za-z0-9-]{8,64}$' THEN
    RAISE EXCEPTION 'bad_code' USING ERRCODE = '22023', DETAIL = 'A device code is two of the 32 characters, claimed by a device id.';
  END IF;
  SELECT d.device INTO v_holder FROM app_private.device_codes d WHERE d.business_id = p_business AND d.code = p_code;
  IF FOUND THEN
    RETURN v_holder = p_device;
  END IF;
  v_number := '^[A-Z]{1,3}-' || p_code || '[0-9]{4,}$';
  IF EXISTS (SELECT 1 FROM public.sales s WHERE s.business_id = p_business AND s.owner_id IS DISTINCT FROM auth.uid() AND s.number ~ v_number)
     OR EXISTS (SELECT 1 FROM public.layaways l WHERE l.business_id = p_business AND l.owner_id IS DISTINCT FROM auth.uid() AND l.number ~ v_number)
     OR EXISTS (SELECT 1 FROM public.purchases p WHERE p.business_id = p_business AND p.owner_id IS DISTINCT FROM auth.uid() AND p.reference ~ v_number) THEN
    RETURN false;
  END IF;
  IF (SELECT count(*) FROM app_private.device_codes d WHERE d.business_id = p_business AND d.user_id = auth.uid())
     >= app_private.device_codes_per_member() THEN
    RAISE EXCEPTION 'too_many_codes' USING ERRCODE = '42501', DETAIL = 'This member holds as many device codes in the shop as one may.';
  END IF;
  INSERT INTO app_private.device_codes (business_id, code, device, user_id)
  VALUES (p_business, p_code, p_device, auth.uid())
  ON CONFLICT (business_id, code) DO NOTHING;
  -- Two claims at once: the one stored first holds the code.
  SELECT d.device INTO v_holder FROM app_private.device_codes d WHERE d.business_id = p_business AND d.code = p_code;
  RETURN v_holder = p_device;
END
$$;

REVOKE ALL ON FUNCTION app_private.device_codes_per_member() FROM PUBLIC;
REVOKE ALL ON FUNCTION public.claim_device_code(text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.claim_device_code(text, text, text) TO authenticated;
