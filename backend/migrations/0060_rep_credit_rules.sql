-- Who the sales team's counting credits, put right:
-- * A shop joins once: the backend keeps the first `created_at` it stored for a business (a
--   time ahead of its own clock, or none, is taken as the moment it first saw the shop), so an
--   owner cannot make an old shop look new and count as a rep's sign-up of this month.
-- * A rep is not credited by phone for a shop of their own account (one they own or work in),
--   as they cannot claim their own code for it.
-- * Only an active rep is credited by phone. A rep who has left, or is paused, holds no number
--   against the active rep who saved it later.
-- * A rep's code credits a shop only once the rep may sell: training passed, waived or not
--   required, as the portal shows the code only then.
-- Re-runnable.

CREATE OR REPLACE FUNCTION app_private.business_joined_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_now numeric := app_private.now_ms();
BEGIN
  -- Operators and the service's own writes set what they set.
  IF coalesce(auth.jwt() ->> 'role', '') <> 'authenticated' THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    NEW.created_at := OLD.created_at;
  ELSIF NEW.created_at IS NULL OR NEW.created_at > v_now THEN
    NEW.created_at := v_now;
  END IF;
  RETURN NEW;
END
$$;

-- Whether the user belongs to the business, as its owner or a helper.
CREATE OR REPLACE FUNCTION app_private.user_in_shop(p_business text, p_user uuid) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_user IS NOT NULL AND (
    EXISTS (SELECT 1 FROM public.members m WHERE m.business_id = p_business AND m.user_id = p_user)
    OR EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = p_business AND b.owner_id = p_user))
$$;

-- Whether a rep may sell now: their code and "Add shop" are open.
CREATE OR REPLACE FUNCTION app_private.rep_may_sell(p_rep uuid) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce((app_private.rep_training_state(p_rep) ->> 'trained')::boolean, false)
$$;

-- Counts shops for a rep by the phone numbers on the rep's list: a shop that joined after the
-- lead was saved, with that number, not the rep's own and not yet counted for anyone, becomes
-- this active rep's sign-up if no other active rep saved the number first. A number of a shop
-- that joined earlier marks the lead.
CREATE OR REPLACE FUNCTION app_private.rep_match_leads(p_rep uuid) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_rep app_private.reps;
  v_l record;
  v_business text;
  v_created timestamptz;
BEGIN
  SELECT * INTO v_rep FROM app_private.reps WHERE id = p_rep;
  IF v_rep.id IS NULL THEN
    RETURN;
  END IF;
  FOR v_l IN SELECT * FROM app_private.rep_leads WHERE rep_id = p_rep AND business_id IS NULL AND phone <> '' AND NOT already_shop LOOP
    v_business := NULL;
    SELECT b.id, to_timestamp(coalesce(b.created_at, 0) / 1000.0) INTO v_business, v_created
    FROM public.businesses b
    WHERE b.deleted_at IS NULL AND app_private.business_phone(b) = v_l.phone
    ORDER BY b.created_at, b.id LIMIT 1;
    CONTINUE WHEN v_business IS NULL;
    IF v_created < v_l.created_at THEN
      UPDATE app_private.rep_leads SET already_shop = true WHERE id = v_l.id;
      CONTINUE;
    END IF;
    CONTINUE WHEN v_rep.status <> 'active' OR app_private.user_in_shop(v_business, v_rep.user_id);
    IF EXISTS (SELECT 1 FROM app_private.rep_leads o JOIN app_private.reps r ON r.id = o.rep_id
               WHERE o.phone = v_l.phone AND o.rep_id <> p_rep AND o.created_at < v_l.created_at
                 AND r.status = 'active' AND NOT app_private.user_in_shop(v_business, r.user_id)) THEN
      CONTINUE;
    END IF;
    INSERT INTO app_private.rep_signups (business_id, rep_id, how) VALUES (v_business, p_rep, 'phone') ON CONFLICT DO NOTHING;
    IF EXISTS (SELECT 1 FROM app_private.rep_signups s WHERE s.business_id = v_business AND s.rep_id = p_rep) THEN
      UPDATE app_private.rep_leads SET business_id = v_business, stage = 'signed_up', lost_reason = '', next_follow_up = NULL WHERE id = v_l.id;
    END IF;
  END LOOP;
  -- A lead whose shop came by the rep's code is confirmed too.
  UPDATE app_private.rep_leads l SET business_id = s.business_id, stage = 'signed_up', lost_reason = '', next_follow_up = NULL
  FROM app_private.rep_signups s JOIN public.businesses b ON b.id = s.business_id
  WHERE l.rep_id = p_rep AND s.rep_id = p_rep AND l.business_id IS NULL AND l.phone <> '' AND app_private.business_phone(b) = l.phone
    AND NOT EXISTS (SELECT 1 FROM app_private.rep_leads x WHERE x.business_id = s.business_id);
END
$$;

-- A shop that backs up with a number on an active rep's list is matched then. A failure here
-- never stops the shop's backup: the portal matches again.
CREATE OR REPLACE FUNCTION app_private.rep_match_business() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_phone text := app_private.business_phone(NEW);
  v_rep uuid;
BEGIN
  IF NEW.deleted_at IS NOT NULL OR v_phone IS NULL THEN RETURN NULL; END IF;
  IF TG_OP = 'UPDATE' AND app_private.business_phone(OLD) IS NOT DISTINCT FROM v_phone AND OLD.deleted_at IS NULL THEN RETURN NULL; END IF;
  IF EXISTS (SELECT 1 FROM app_private.rep_signups s WHERE s.business_id = NEW.id) THEN RETURN NULL; END IF;
  BEGIN
    FOR v_rep IN SELECT DISTINCT l.rep_id FROM app_private.rep_leads l JOIN app_private.reps r ON r.id = l.rep_id
                 WHERE l.phone = v_phone AND l.business_id IS NULL AND NOT l.already_shop AND r.status = 'active' LOOP
      PERFORM app_private.rep_match_leads(v_rep);
    END LOOP;
  EXCEPTION WHEN OTHERS THEN
    RETURN NULL;
  END;
  RETURN NULL;
END
$$;

-- Whose a rep's code is, for the landing page and the set-up screen: only a rep who may sell.
CREATE OR REPLACE FUNCTION public.check_rep_code(p_code text) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object('kind', 'rep', 'name', r.name) FROM app_private.reps r
  WHERE r.code = app_private.clean_code(p_code) AND r.status = 'active' AND app_private.rep_may_sell(r.id)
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
  -- A code the portal does not show yet is no code.
  IF NOT app_private.rep_may_sell(v_rep.id) THEN
    RETURN 'not_found';
  END IF;
  INSERT INTO app_private.rep_signups (business_id, rep_id, how) VALUES (p_business, v_rep.id, 'code') ON CONFLICT DO NOTHING;
  IF NOT FOUND THEN
    RETURN 'already_claimed';
  END IF;
  PERFORM app_private.rep_match_leads(v_rep.id);
  RETURN 'claimed';
END
$$;

REVOKE ALL ON FUNCTION app_private.business_joined_row(), app_private.user_in_shop(text, uuid), app_private.rep_may_sell(uuid),
  app_private.rep_match_leads(uuid), app_private.rep_match_business() FROM PUBLIC, anon, authenticated;
REVOKE ALL ON FUNCTION public.claim_rep_code(text, text), public.check_rep_code(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.claim_rep_code(text, text) FROM anon;
GRANT EXECUTE ON FUNCTION public.claim_rep_code(text, text) TO authenticated, service_role;
GRANT EXECUTE ON FUNCTION public.check_rep_code(text) TO anon, authenticated, service_role;

-- Named to fire before the owner's rule and the sync stamp (row triggers fire in name order).
DROP TRIGGER IF EXISTS business_joined ON public.businesses;
CREATE TRIGGER business_joined BEFORE INSERT OR UPDATE ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION app_private.business_joined_row();
