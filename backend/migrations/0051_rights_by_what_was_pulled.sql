-- A helper's write is judged by the shop's settings as its device last pulled them, not only by
-- when the helper last wrote. Re-runnable.
--
-- 0031 tells what a helper's device may still hold from its writes alone: a phone that pulled
-- the owner's change hours ago, and has written nothing since, would still be judged by the
-- rights it had before. So each device also says which version of the business row it holds
-- once nothing it wrote under an older one is left to send (`note_pulled`, with the stamp of
-- that version). What it writes from then on was written knowing that version, and the versions
-- replaced before it are out of its reach. A device cannot claim an older version than one it
-- named before, nor a newer one than the backend holds; a phone that never says anything (one
-- offline all along) keeps what 0031 gives it, as before.

-- The stamp of the business row that replaced each version: the version a device holds is out
-- of reach once the device holds a later one.
ALTER TABLE app_private.settings_history ADD COLUMN IF NOT EXISTS replaced_stamp text;

CREATE TABLE IF NOT EXISTS app_private.member_pulls (
  business_id text NOT NULL,
  user_id uuid NOT NULL,
  stamp text NOT NULL,
  PRIMARY KEY (business_id, user_id)
);

CREATE OR REPLACE FUNCTION app_private.keep_settings_history() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_now numeric := app_private.now_ms();
BEGIN
  IF OLD.settings IS DISTINCT FROM NEW.settings THEN
    INSERT INTO app_private.settings_history (business_id, settings, replaced_ms, replaced_stamp)
    VALUES (OLD.id, OLD.settings, v_now, NEW.server_updated_at);
    DELETE FROM app_private.settings_history h
    WHERE h.business_id = OLD.id AND h.replaced_ms < v_now - app_private.settings_kept_ms();
  END IF;
  RETURN NULL;
END
$$;

-- The version of the business row the calling member's device said it holds, or null.
CREATE OR REPLACE FUNCTION app_private.pulled_stamp(p_business text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT p.stamp FROM app_private.member_pulls p WHERE p.business_id = p_business AND p.user_id = auth.uid()
$$;

-- The settings a device caught up to `p_reach` may hold: the current ones and those replaced
-- since, unless replaced by the version the device said it holds or an older one.
CREATE OR REPLACE FUNCTION app_private.settings_in_reach(p_business text, p_reach numeric) RETURNS SETOF jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT b.settings FROM public.businesses b WHERE b.id = p_business
  UNION ALL
  SELECT h.settings FROM app_private.settings_history h
  WHERE h.business_id = p_business AND h.replaced_ms > p_reach
    AND (h.replaced_stamp IS NULL OR h.replaced_stamp > coalesce(app_private.pulled_stamp(p_business), ''))
$$;

-- A member's device holds the business row of stamp `p_stamp` and has nothing left to send
-- that it wrote before it. Kept as the latest version named, never past the stored one.
CREATE OR REPLACE FUNCTION public.note_pulled(p_business text, p_stamp text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_held text;
BEGIN
  IF auth.uid() IS NULL OR NOT app_private.is_member(p_business) THEN
    RAISE EXCEPTION 'not_member' USING ERRCODE = '42501', DETAIL = 'Only a member of the business says what its device holds.';
  END IF;
  IF p_stamp IS NULL OR p_stamp !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{6}Z$' THEN
    RAISE EXCEPTION 'bad_stamp' USING ERRCODE = '22023', DETAIL = 'A stamp is a backend time of the business row.';
  END IF;
  SELECT b.server_updated_at INTO v_held FROM public.businesses b WHERE b.id = p_business;
  IF v_held IS NULL THEN
    RETURN;
  END IF;
  INSERT INTO app_private.member_pulls AS p (business_id, user_id, stamp)
  VALUES (p_business, auth.uid(), least(p_stamp, v_held))
  ON CONFLICT (business_id, user_id) DO UPDATE SET stamp = greatest(p.stamp, EXCLUDED.stamp);
END
$$;

REVOKE ALL ON FUNCTION app_private.pulled_stamp(text), app_private.settings_in_reach(text, numeric),
  app_private.keep_settings_history() FROM PUBLIC;
REVOKE ALL ON FUNCTION public.note_pulled(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.note_pulled(text, text) TO authenticated;
