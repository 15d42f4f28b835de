-- Which of the shop's rules a helper's device may still be holding, timed by the backend's own
-- clock rather than by any time the device writes into a row. Re-runnable.
--
-- A phone that was offline when the owner took a right away, or changed a price, goes on
-- selling by what it last pulled; its sales reach the backend at its next push, and must land.
-- A helper who has heard of the change cannot claim the old rule back by writing an earlier
-- `created_at`. What the backend can tell apart by itself is this: every synchronisation
-- pushes before it pulls, so a device pushes everything it wrote under the old rule in the
-- first push after the change, before it can hear of it. The backend therefore notes when each
-- helper writes (`helper_contacts`), and keeps the settings it replaced (`settings_history`).
-- A helper's write is judged by the current settings and by every version replaced since the
-- helper's device surely caught up: since the last of its writes that lies a settling time in
-- the past (a push of a long offline backlog takes seconds, not minutes), and never before the
-- helper joined the shop.
--
-- What stays open is the first push after a change itself: a helper who writes nothing from
-- the owner's change until then has the old rule for that one settling time, exactly as an
-- offline phone has.

CREATE TABLE IF NOT EXISTS app_private.settings_history (
  business_id text NOT NULL,
  settings jsonb,
  replaced_ms numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS settings_history_business ON app_private.settings_history (business_id, replaced_ms);

CREATE TABLE IF NOT EXISTS app_private.helper_contacts (
  business_id text NOT NULL,
  user_id uuid NOT NULL,
  at_ms numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS helper_contacts_member ON app_private.helper_contacts (business_id, user_id, at_ms);

CREATE OR REPLACE FUNCTION app_private.now_ms() RETURNS numeric
LANGUAGE sql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
  SELECT floor(extract(epoch FROM clock_timestamp()) * 1000)
$$;

-- How long after a helper's write its device has surely pulled what the backend then held.
CREATE OR REPLACE FUNCTION app_private.settle_ms() RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT 600000::numeric $$;

-- Contacts closer together than this are noted once: the judgement needs no finer grain.
CREATE OR REPLACE FUNCTION app_private.contact_gap_ms() RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT 60000::numeric $$;

-- Replaced settings older than this are let go: a phone offline for longer than that sells by
-- today's rules.
CREATE OR REPLACE FUNCTION app_private.settings_kept_ms() RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT 90 * 86400000::numeric $$;

CREATE OR REPLACE FUNCTION app_private.keep_settings_history() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_now numeric := app_private.now_ms();
BEGIN
  IF OLD.settings IS DISTINCT FROM NEW.settings THEN
    INSERT INTO app_private.settings_history (business_id, settings, replaced_ms) VALUES (OLD.id, OLD.settings, v_now);
    DELETE FROM app_private.settings_history h
    WHERE h.business_id = OLD.id AND h.replaced_ms < v_now - app_private.settings_kept_ms();
  END IF;
  RETURN NULL;
END
$$;

-- The calling helper writes now. Keeps only what the judgement reads: the contacts of the last
-- settling time and the latest one before it.
CREATE OR REPLACE FUNCTION app_private.note_contact(p_business text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_now numeric := app_private.now_ms();
BEGIN
  IF auth.uid() IS NULL OR EXISTS (
    SELECT 1 FROM app_private.helper_contacts c
    WHERE c.business_id = p_business AND c.user_id = auth.uid() AND c.at_ms > v_now - app_private.contact_gap_ms()) THEN
    RETURN;
  END IF;
  INSERT INTO app_private.helper_contacts (business_id, user_id, at_ms) VALUES (p_business, auth.uid(), v_now);
  DELETE FROM app_private.helper_contacts c
  WHERE c.business_id = p_business AND c.user_id = auth.uid()
    AND c.at_ms < (SELECT max(k.at_ms) FROM app_private.helper_contacts k
                   WHERE k.business_id = p_business AND k.user_id = auth.uid()
                     AND k.at_ms <= v_now - app_private.settle_ms());
END
$$;

-- The backend time up to which the calling member's device has surely pulled the shop.
CREATE OR REPLACE FUNCTION app_private.caught_up_ms(p_business text) RETURNS numeric
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT greatest(
    coalesce((SELECT floor(extract(epoch FROM m.created_at) * 1000) FROM public.members m
              WHERE m.business_id = p_business AND m.user_id = auth.uid()), 0),
    coalesce((SELECT max(c.at_ms) FROM app_private.helper_contacts c
              WHERE c.business_id = p_business AND c.user_id = auth.uid()
                AND c.at_ms <= app_private.now_ms() - app_private.settle_ms()), 0))
$$;

-- The settings a device caught up to `p_reach` may hold: the current ones and those replaced since.
CREATE OR REPLACE FUNCTION app_private.settings_in_reach(p_business text, p_reach numeric) RETURNS SETOF jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT b.settings FROM public.businesses b WHERE b.id = p_business
  UNION ALL
  SELECT h.settings FROM app_private.settings_history h WHERE h.business_id = p_business AND h.replaced_ms > p_reach
$$;

-- Whether the calling helper may still hold the right: it has it now, or had it in settings
-- its device may not yet have replaced.
CREATE OR REPLACE FUNCTION app_private.helper_may_still(p_business text, p_right text, p_reach numeric) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM app_private.settings_in_reach(p_business, p_reach) s
                 WHERE app_private.right_in(s, auth.uid()::text, p_right))
$$;

-- A signed-in member of the business who is not its owner. The service role, owners and
-- strangers (whom the row policies refuse) are not judged by the helpers' rules.
CREATE OR REPLACE FUNCTION app_private.is_helper_here(p_business text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(auth.jwt() ->> 'role', '') = 'authenticated'
     AND app_private.is_member(p_business) AND NOT app_private.is_owner(p_business)
$$;

-- Whether the sync rule keeps an incoming update out as older than the stored row: such a
-- write changes nothing, so no other rule judges it.
CREATE OR REPLACE FUNCTION app_private.kept_out(p_new numeric, p_old numeric) RETURNS boolean
LANGUAGE sql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
  SELECT app_private.believed_ms(p_new, app_private.now_ms()) < app_private.believed_ms(p_old, app_private.now_ms())
$$;

-- A stored row's content, leaving out what every write restamps.
CREATE OR REPLACE FUNCTION app_private.row_content(p_row jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_row - 'updated_at' - 'server_updated_at' - 'owner_id'
$$;

REVOKE ALL ON FUNCTION app_private.now_ms(), app_private.settle_ms(), app_private.contact_gap_ms(),
  app_private.settings_kept_ms(), app_private.keep_settings_history(), app_private.note_contact(text),
  app_private.caught_up_ms(text), app_private.settings_in_reach(text, numeric),
  app_private.helper_may_still(text, text, numeric), app_private.is_helper_here(text),
  app_private.kept_out(numeric, numeric), app_private.row_content(jsonb) FROM PUBLIC;

DROP TRIGGER IF EXISTS keep_settings_history ON public.businesses;
CREATE TRIGGER keep_settings_history AFTER UPDATE ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION app_private.keep_settings_history();
-- The removals it noted were timed against the phone's own `created_at`; the history above
-- takes their place.
DROP TRIGGER IF EXISTS keep_rights_removed ON public.businesses;
