-- A gift card's `overspent` is the backend's own mark (0042), worked out again at every write of
-- the card or of its payments, whoever's session the write runs in. It is not what a device
-- wrote: the rules that compare a row with its stored copy to tell a member's change (0031,
-- 0033) leave it out, so that a helper spending a card may still mark it. Re-runnable.

CREATE OR REPLACE FUNCTION app_private.row_content(p_row jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_row - 'updated_at' - 'server_updated_at' - 'owner_id' - 'overspent'
$$;

REVOKE ALL ON FUNCTION app_private.row_content(jsonb) FROM PUBLIC;
