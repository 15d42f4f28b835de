-- A member's name is their own in the shop. Cash-ups, expenses and the drawer's expectations
-- follow the name a row was written under (0074 keeps it the writer's), so a helper who joined
-- under the owner's name, or another helper's, would count that person's cash as theirs. Joining
-- under a name someone of the shop already goes by is refused (`name_taken`), and so is joining
-- without a name (`name_required`); helpers who joined before under such a name keep it with a
-- number after it. Re-runnable; replaces `accept_invite` of 0003.

-- The names the people of a shop go by, in the form names are compared in, but those of
-- `p_except`: the owner's (as set up, and as the helper who set the shop up), the members', and
-- the names the owner gave helpers and staff with an account.
CREATE OR REPLACE FUNCTION app_private.names_in_use(p_business text, p_except uuid) RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  WITH b AS (SELECT coalesce(x.settings, '{}'::jsonb) AS s FROM public.businesses x WHERE x.id = p_business)
  SELECT app_private.name_form(n) FROM (
    SELECT b.s -> 'owner' ->> 'name' AS n FROM b
    UNION ALL SELECT b.s -> 'set_up_by' ->> 'name' FROM b
    UNION ALL SELECT m.display_name FROM public.members m WHERE m.business_id = p_business AND m.user_id IS DISTINCT FROM p_except
    UNION ALL SELECT h.value ->> 'name' FROM b,
      jsonb_each(CASE WHEN jsonb_typeof(b.s -> 'helpers') = 'object' THEN b.s -> 'helpers' ELSE '{}' END) h
      WHERE h.key IS DISTINCT FROM p_except::text
    UNION ALL SELECT e ->> 'name' FROM b,
      jsonb_array_elements(CASE WHEN jsonb_typeof(b.s -> 'staff') = 'array' THEN b.s -> 'staff' ELSE '[]' END) e
      WHERE jsonb_typeof(e -> 'user_id') = 'string' AND e ->> 'user_id' IS DISTINCT FROM p_except::text) names
  WHERE app_private.name_form(n) <> ''
$$;

CREATE OR REPLACE FUNCTION public.accept_invite(p_code text, p_name text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_invite app_private.invites;
  v_name text := left(btrim(coalesce(p_name, '')), 60);
BEGIN
  IF auth.uid() IS NULL THEN
    RAISE EXCEPTION 'not_signed_in' USING ERRCODE = '42501';
  END IF;
  SELECT * INTO v_invite FROM app_private.invites
  WHERE code = upper(regexp_replace(coalesce(p_code, ''), '[^A-Za-z0-9]', '', 'g'))
  FOR UPDATE;
  IF NOT FOUND OR v_invite.used_at IS NOT NULL OR v_invite.expires_at <= now() THEN
    RAISE EXCEPTION 'invalid_code' USING ERRCODE = 'P0001';
  END IF;
  IF EXISTS (SELECT 1 FROM public.members WHERE business_id = v_invite.business_id AND user_id = auth.uid()) THEN
    RAISE EXCEPTION 'already_member' USING ERRCODE = 'P0001';
  END IF;
  IF v_name = '' THEN
    RAISE EXCEPTION 'name_required' USING ERRCODE = 'P0001', DETAIL = 'A helper joins under a name of their own.';
  END IF;
  IF app_private.name_form(v_name) IN (SELECT app_private.names_in_use(v_invite.business_id, auth.uid())) THEN
    RAISE EXCEPTION 'name_taken' USING ERRCODE = 'P0001', DETAIL = 'Someone of the shop already goes by this name.';
  END IF;
  INSERT INTO public.members (business_id, user_id, role, display_name)
  VALUES (v_invite.business_id, auth.uid(), 'helper', v_name);
  UPDATE app_private.invites SET used_by = auth.uid(), used_at = now() WHERE code = v_invite.code;
  RETURN v_invite.business_id;
END
$$;

REVOKE ALL ON FUNCTION app_private.names_in_use(text, uuid) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.accept_invite(text, text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.accept_invite(text, text) TO authenticated, service_role;

-- Helpers who joined before under the name of the owner or of someone who joined earlier: the
-- later one goes by the name with a number after it, the first free one from 2. Answers how
-- many were renamed.
CREATE OR REPLACE FUNCTION app_private.part_clashing_names() RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  m record;
  v_taken text[];
  v_name text;
  n integer;
  v_renamed integer := 0;
BEGIN
  FOR m IN SELECT x.business_id, x.user_id, x.display_name, x.created_at FROM public.members x
           WHERE x.role = 'helper' AND btrim(x.display_name) <> '' ORDER BY x.business_id, x.created_at, x.user_id LOOP
    WITH b AS (SELECT coalesce(y.settings, '{}'::jsonb) AS s FROM public.businesses y WHERE y.id = m.business_id)
    SELECT coalesce(array_agg(app_private.name_form(t.n)), '{}') INTO v_taken FROM (
      SELECT b.s -> 'owner' ->> 'name' AS n FROM b
      UNION ALL SELECT b.s -> 'set_up_by' ->> 'name' FROM b
      UNION ALL SELECT o.display_name FROM public.members o
        WHERE o.business_id = m.business_id AND o.user_id <> m.user_id
          AND (o.role = 'owner' OR (o.created_at, o.user_id::text) < (m.created_at, m.user_id::text))) t;
    CONTINUE WHEN NOT app_private.name_form(m.display_name) = ANY (v_taken);
    n := 2;
    LOOP
      v_name := left(btrim(m.display_name), 57) || ' ' || n;
      EXIT WHEN NOT app_private.name_form(v_name) = ANY (v_taken)
        AND NOT EXISTS (SELECT 1 FROM public.members o WHERE o.business_id = m.business_id
                        AND app_private.name_form(o.display_name) = app_private.name_form(v_name));
      n := n + 1;
    END LOOP;
    UPDATE public.members SET display_name = v_name WHERE business_id = m.business_id AND user_id = m.user_id;
    v_renamed := v_renamed + 1;
  END LOOP;
  RETURN v_renamed;
END
$$;

REVOKE ALL ON FUNCTION app_private.part_clashing_names() FROM PUBLIC;

SELECT app_private.part_clashing_names();
