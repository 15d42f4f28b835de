-- Which version of the shop's rules a helper holds is known to the backend from what it served
-- the helper, not from the helper's word. Re-runnable.
--
-- 0051 judges a helper by the business row its device says it holds (`note_pulled`). A device
-- that reads the row and says nothing, as a helper's own script can, was judged as a phone
-- offline all along: by every version replaced since it last surely caught up. A read through
-- the tables' interface cannot note what it served (it runs in a read-only transaction), so the
-- business row reaches a helper in two ways only:
--   - through `pull_business`, which notes the version it serves (or could have served) before
--     it answers: what the helper writes from then on is judged by that version;
--   - through the table, only while the helper is judged by the row's current settings alone:
--     reading them there tells the helper nothing it may still act on.
-- A phone that was offline all along is served nothing until its next pull, which follows its
-- push: what it sold offline is still judged by the rules it had. An app from before, reading
-- the table, receives a changed row once the backend judges it by that row (0031's settling
-- time after its first write since the change), and meanwhile keeps the row it has.

-- Whether the caller may be shown the business row by the table: not a helper here, or a
-- helper for whom no replaced version of the settings is still in reach.
CREATE OR REPLACE FUNCTION app_private.business_shown(p_business text) RETURNS boolean
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN app_private.is_helper_here(p_business)
    THEN NOT EXISTS (SELECT 1 FROM app_private.settings_in_reach(p_business, app_private.caught_up_ms(p_business)) OFFSET 1)
    ELSE true END
$$;

REVOKE ALL ON FUNCTION app_private.business_shown(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION app_private.business_shown(text) TO authenticated;

DROP POLICY IF EXISTS members_read ON public.businesses;
-- The creator's own clause lets an upsert of a new business see the row it proposes (an upsert
-- checks the new row against the read policy before membership exists).
CREATE POLICY members_read ON public.businesses FOR SELECT TO authenticated
  USING ((id IN (SELECT app_private.my_businesses()) OR owner_id = auth.uid()) AND app_private.business_shown(id));

-- The business row of a member's shop when it changed after `p_after` (a `server_updated_at`;
-- null or empty for any). The version it holds is noted as the member's, whether or not it is
-- sent: a device that says it is further along could have read it. A caller who is not a
-- member is answered nothing, as the table answers.
CREATE OR REPLACE FUNCTION public.pull_business(p_business text, p_after text) RETURNS SETOF public.businesses
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_row public.businesses;
BEGIN
  IF auth.uid() IS NULL OR NOT app_private.is_member(p_business) THEN
    RETURN;
  END IF;
  SELECT b.* INTO v_row FROM public.businesses b WHERE b.id = p_business;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  INSERT INTO app_private.member_pulls AS p (business_id, user_id, stamp)
  VALUES (p_business, auth.uid(), v_row.server_updated_at)
  ON CONFLICT (business_id, user_id) DO UPDATE SET stamp = EXCLUDED.stamp WHERE p.stamp < EXCLUDED.stamp;
  IF v_row.server_updated_at > coalesce(p_after, '') THEN
    RETURN NEXT v_row;
  END IF;
END
$$;

REVOKE ALL ON FUNCTION public.pull_business(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.pull_business(text, text) TO authenticated;
