-- The RPC functions of the interface and the tables behind them. Re-runnable.
-- Every function that takes a business id checks the caller's membership or role itself.

-- Remote configuration: operator-wide switches and contacts, per-business overrides and
-- suspension, announcements.
CREATE TABLE IF NOT EXISTS app_private.app_settings (
  id boolean PRIMARY KEY DEFAULT true CHECK (id),
  features jsonb NOT NULL DEFAULT '{}',
  support jsonb
);
INSERT INTO app_private.app_settings (id) VALUES (true) ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS app_private.business_flags (
  business_id text PRIMARY KEY,
  suspended boolean NOT NULL DEFAULT false,
  suspended_reason text NOT NULL DEFAULT '',
  features jsonb NOT NULL DEFAULT '{}'
);

CREATE TABLE IF NOT EXISTS app_private.announcements (
  id text PRIMARY KEY,
  title_en text NOT NULL,
  title_sw text NOT NULL DEFAULT '',
  body_en text NOT NULL DEFAULT '',
  body_sw text NOT NULL DEFAULT '',
  link_url text NOT NULL DEFAULT '',
  tone text NOT NULL DEFAULT 'info',
  active boolean NOT NULL DEFAULT true,
  starts_at timestamptz,
  ends_at timestamptz,
  created_at timestamptz NOT NULL DEFAULT now()
);

CREATE OR REPLACE FUNCTION public.get_app_config(p_business text DEFAULT NULL) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  s app_private.app_settings;
  f app_private.business_flags;
  result jsonb;
BEGIN
  IF p_business IS NOT NULL AND NOT app_private.is_member(p_business) THEN
    RAISE EXCEPTION 'not_member' USING ERRCODE = '42501';
  END IF;
  SELECT * INTO s FROM app_private.app_settings WHERE id;
  result := jsonb_build_object(
    'features', coalesce(s.features, '{}'),
    'support', s.support,
    'announcements', coalesce((
      SELECT jsonb_agg(jsonb_build_object('id', a.id, 'title_en', a.title_en, 'title_sw', a.title_sw,
               'body_en', a.body_en, 'body_sw', a.body_sw, 'link_url', a.link_url, 'tone', a.tone)
             ORDER BY a.created_at, a.id)
      FROM app_private.announcements a
      WHERE a.active AND (a.starts_at IS NULL OR a.starts_at <= now())
        AND (a.ends_at IS NULL OR a.ends_at > now())), '[]'),
    'suspended', false,
    'suspended_reason', '');
  IF p_business IS NOT NULL THEN
    SELECT * INTO f FROM app_private.business_flags WHERE business_id = p_business;
    result := result || jsonb_build_object(
      'business_id', p_business,
      'suspended', coalesce(f.suspended, false),
      'suspended_reason', coalesce(f.suspended_reason, ''),
      'features', coalesce(s.features, '{}') || coalesce(f.features, '{}'));
  END IF;
  RETURN result;
END
$$;

-- Interface bundles offered to the shells. A bundle needs a shell of at least min_app_code;
-- a withdrawn bundle is never offered and tells a shell running it to go back.
CREATE TABLE IF NOT EXISTS app_private.app_bundles (
  code integer PRIMARY KEY,
  version text NOT NULL UNIQUE,
  path text NOT NULL,
  sha256 text NOT NULL CHECK (sha256 ~ '^[0-9a-f]{64}$'),
  size bigint NOT NULL DEFAULT 0,
  min_app_code integer NOT NULL DEFAULT 0,
  withdrawn boolean NOT NULL DEFAULT false,
  released_at timestamptz NOT NULL DEFAULT now()
);

CREATE OR REPLACE FUNCTION public.get_app_update(p_app_code integer, p_bundle_code integer) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'update', (SELECT jsonb_build_object('version', b.version, 'code', b.code, 'path', b.path,
                                         'sha256', b.sha256, 'size', b.size)
               FROM app_private.app_bundles b
               WHERE NOT b.withdrawn AND b.code > coalesce(p_bundle_code, 0)
                 AND b.min_app_code <= coalesce(p_app_code, 0)
               ORDER BY b.code DESC LIMIT 1),
    'withdrawn', EXISTS (SELECT 1 FROM app_private.app_bundles b
                         WHERE b.code = p_bundle_code AND b.withdrawn),
    'app_needed', EXISTS (SELECT 1 FROM app_private.app_bundles b
                          WHERE NOT b.withdrawn AND b.code > coalesce(p_bundle_code, 0)
                            AND b.min_app_code > coalesce(p_app_code, 0)))
$$;

-- The public receipt behind a receipt link. The token is the only key; an empty or short
-- token never matches (sales without a link store the empty text).
CREATE OR REPLACE FUNCTION public.get_receipt(p_token text) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'business', jsonb_build_object('name', b.name, 'phone', b.phone, 'address', b.address,
                                   'kra_pin', b.kra_pin, 'currency', b.currency,
                                   'receipt_footer', b.receipt_footer),
    'sale', jsonb_build_object('number', s.number, 'kind', s.kind, 'status', s.status,
                               'sold_at', s.sold_at, 'customer_name', s.customer_name,
                               'items', s.items, 'subtotal', s.subtotal, 'vat_rate', s.vat_rate,
                               'vat_amount', s.vat_amount, 'total', s.total, 'discount', s.discount),
    'returned', coalesce((SELECT sum(r.total) FROM public.returns r
                          WHERE r.business_id = s.business_id AND r.sale_id = s.id
                            AND r.deleted_at IS NULL), 0),
    'paid_with_sale', coalesce((SELECT sum(p.amount) FROM public.payments p
                                WHERE p.business_id = s.business_id AND p.sale_id = s.id
                                  AND p.direction = 'in' AND p.deleted_at IS NULL), 0))
  FROM public.sales s
  JOIN public.businesses b ON b.id = s.business_id
  WHERE length(p_token) >= 16 AND s.receipt_token = p_token AND s.deleted_at IS NULL
  -- A sale moved into another business exists there too; the newest copy speaks.
  ORDER BY s.server_updated_at DESC
  LIMIT 1
$$;

-- Usage reports. A report names a business only when its sender is a member of it.
CREATE TABLE IF NOT EXISTS app_private.usage_reports (
  id bigserial PRIMARY KEY,
  received_at timestamptz NOT NULL DEFAULT now(),
  device text,
  session text,
  surface text,
  business_id text,
  user_id uuid,
  report jsonb NOT NULL
);
CREATE INDEX IF NOT EXISTS usage_reports_session ON app_private.usage_reports (session);

CREATE TABLE IF NOT EXISTS app_private.usage_excluded (
  device text PRIMARY KEY,
  excluded_at timestamptz NOT NULL DEFAULT now()
);

CREATE OR REPLACE FUNCTION public.track(p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_business text;
BEGIN
  IF jsonb_typeof(p) IS DISTINCT FROM 'object' OR length(p::text) > 200000
     OR jsonb_typeof(coalesce(p->'events', '[]')) <> 'array' OR jsonb_array_length(coalesce(p->'events', '[]')) > 400
     OR jsonb_typeof(coalesce(p->'errors', '[]')) <> 'array' OR jsonb_array_length(coalesce(p->'errors', '[]')) > 30 THEN
    RAISE EXCEPTION 'bad_report' USING ERRCODE = '22023';
  END IF;
  IF EXISTS (SELECT 1 FROM app_private.usage_excluded e WHERE e.device = p->>'device') THEN
    RETURN;
  END IF;
  v_business := p->>'business';
  IF v_business IS NOT NULL AND NOT app_private.is_member(v_business) THEN
    v_business := NULL;
  END IF;
  INSERT INTO app_private.usage_reports (device, session, surface, business_id, user_id, report)
  VALUES (left(p->>'device', 64), left(p->>'session', 64), left(p->>'surface', 16), v_business, auth.uid(), p - 'business');
END
$$;

CREATE OR REPLACE FUNCTION public.track_exclude(p_device text, p_excluded boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF p_device IS NULL OR p_device !~ '^[0-9a-fA-F-]{36}$' THEN
    RAISE EXCEPTION 'bad_device' USING ERRCODE = '22023';
  END IF;
  IF p_excluded THEN
    INSERT INTO app_private.usage_excluded (device) VALUES (lower(p_device)) ON CONFLICT DO NOTHING;
    DELETE FROM app_private.usage_reports WHERE device = p_device OR device = lower(p_device);
  ELSE
    DELETE FROM app_private.usage_excluded WHERE device = lower(p_device);
  END IF;
END
$$;

-- Random codes from an alphabet without look-alike characters (no 0/O, 1/I/L).
CREATE OR REPLACE FUNCTION app_private.random_code(p_length integer) RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  alphabet constant text := 'ABCDEFGHJKMNPQRSTUVWXYZ23456789';
  bytes bytea := uuid_send(gen_random_uuid()) || uuid_send(gen_random_uuid());
  out text := '';
BEGIN
  FOR i IN 0 .. p_length - 1 LOOP
    out := out || substr(alphabet, 1 + get_byte(bytes, i) % length(alphabet), 1);
  END LOOP;
  RETURN out;
END
$$;

-- Invites: one use, 7 days.
CREATE TABLE IF NOT EXISTS app_private.invites (
  code text PRIMARY KEY,
  business_id text NOT NULL,
  created_by uuid NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now(),
  expires_at timestamptz NOT NULL DEFAULT now() + interval '7 days',
  used_by uuid,
  used_at timestamptz
);

CREATE OR REPLACE FUNCTION public.create_invite(p_business text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_code text;
BEGIN
  IF NOT app_private.is_owner(p_business) THEN
    RAISE EXCEPTION 'not_owner' USING ERRCODE = '42501';
  END IF;
  LOOP
    v_code := app_private.random_code(8);
    BEGIN
      INSERT INTO app_private.invites (code, business_id, created_by) VALUES (v_code, p_business, auth.uid());
      RETURN v_code;
    EXCEPTION WHEN unique_violation THEN
      -- another invite has this code: draw again
    END;
  END LOOP;
END
$$;

CREATE OR REPLACE FUNCTION public.accept_invite(p_code text, p_name text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_invite app_private.invites;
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
  INSERT INTO public.members (business_id, user_id, role, display_name)
  VALUES (v_invite.business_id, auth.uid(), 'helper', left(btrim(coalesce(p_name, '')), 60));
  UPDATE app_private.invites SET used_by = auth.uid(), used_at = now() WHERE code = v_invite.code;
  RETURN v_invite.business_id;
END
$$;

-- Referrals: every shop gets its own code on first ask; a shop can be referred once.
CREATE TABLE IF NOT EXISTS app_private.referral_codes (
  business_id text PRIMARY KEY,
  code text NOT NULL UNIQUE,
  created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS app_private.referrals (
  business_id text PRIMARY KEY,
  code text NOT NULL,
  claimed_at timestamptz NOT NULL DEFAULT now(),
  rewarded boolean NOT NULL DEFAULT false
);
CREATE INDEX IF NOT EXISTS referrals_code ON app_private.referrals (code);

CREATE OR REPLACE FUNCTION public.get_referral_code(p_business text) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_code text;
BEGIN
  IF NOT app_private.is_owner(p_business) THEN
    RAISE EXCEPTION 'not_owner' USING ERRCODE = '42501';
  END IF;
  SELECT code INTO v_code FROM app_private.referral_codes WHERE business_id = p_business;
  WHILE v_code IS NULL LOOP
    BEGIN
      INSERT INTO app_private.referral_codes (business_id, code)
      VALUES (p_business, app_private.random_code(7))
      ON CONFLICT (business_id) DO NOTHING;
    EXCEPTION WHEN unique_violation THEN
      -- the drawn code belongs to another shop: draw again
    END;
    SELECT code INTO v_code FROM app_private.referral_codes WHERE business_id = p_business;
  END LOOP;
  RETURN jsonb_build_object(
    'code', v_code,
    'invited', (SELECT count(*) FROM app_private.referrals r WHERE r.code = v_code),
    'rewarded', (SELECT count(*) FROM app_private.referrals r WHERE r.code = v_code AND r.rewarded),
    'referred_by', (SELECT r.code FROM app_private.referrals r WHERE r.business_id = p_business));
END
$$;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA app_private FROM PUBLIC;
GRANT EXECUTE ON FUNCTION app_private.my_businesses(), app_private.is_member(text), app_private.is_owner(text)
  TO authenticated, service_role;

REVOKE ALL ON FUNCTION public.get_app_config(text), public.get_app_update(integer, integer),
  public.get_receipt(text), public.track(jsonb), public.track_exclude(text, boolean),
  public.create_invite(text), public.accept_invite(text, text), public.get_referral_code(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.get_app_config(text), public.get_app_update(integer, integer),
  public.get_receipt(text), public.track(jsonb), public.track_exclude(text, boolean)
  TO anon, authenticated, service_role;
-- A hosted project's default privileges grant new functions to anon explicitly; take that back.
REVOKE ALL ON FUNCTION public.create_invite(text), public.accept_invite(text, text),
  public.get_referral_code(text) FROM anon;
GRANT EXECUTE ON FUNCTION public.create_invite(text), public.accept_invite(text, text),
  public.get_referral_code(text) TO authenticated, service_role;
