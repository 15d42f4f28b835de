-- A partner whose application was not approved keeps no payout number of their own choosing:
-- the number is where the programme's money goes, and a rejected account is paid nothing.
-- Pending partners change it with their application, active and paused ones here. Re-runnable.

CREATE OR REPLACE FUNCTION public.partner_set_phone(p_phone text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_user uuid := app_private.require_account();
  v_phone text := app_private.payout_phone(p_phone);
  p app_private.partners;
BEGIN
  SELECT * INTO p FROM app_private.partners WHERE user_id = v_user FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 'partner_not_found';
  END IF;
  IF p.status = 'rejected' THEN
    RETURN 'partner_rejected';
  END IF;
  IF v_phone = '' THEN
    RETURN 'bad_phone';
  END IF;
  UPDATE app_private.partners SET phone = v_phone WHERE id = p.id;
  RETURN 'saved';
END
$$;

REVOKE ALL ON FUNCTION public.partner_set_phone(text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.partner_set_phone(text) TO authenticated, service_role;
