-- A time brought down keeps its place in time: after the copy it replaces, and, for a copy that
-- a device sends again, where the backend put it the first time. Re-runnable.
--
-- A time further ahead of the backend's clock than the allowance is brought down to the
-- backend's time of arrival (0006). A device whose clock is that far ahead and that has not yet
-- heard the backend's time sends such a time; when the answer to that push is lost, the device
-- sends the same copy again at its next push, and a push sends again the accepted rows of a
-- table that failed. Brought down to the later arrival, the old copy would pass whatever
-- another device did to the record in between (a void, a layaway paid off), and every device
-- would end with the record as it was. So the backend notes each time it brought down, with
-- the copy's content, and a copy that arrives again with the same time and the same content is
-- believed at the time it was first given, whether its time is still far ahead or the
-- backend's clock has since come within reach of it. A copy that differs is another act of the
-- device, and arrives now.
--
-- This runs before every other row trigger of the synchronised tables (row triggers fire in
-- name order), so that the sync stamp (`sync_row`, 0006) and the rules that ask whether a
-- write is kept out as older (`kept_out`, 0031) all see the time the backend believes. An
-- upsert's insert path stamps the proposed row, and its update path takes that row's time.

CREATE TABLE IF NOT EXISTS app_private.times_brought_down (
  table_name text NOT NULL,
  business_id text NOT NULL,
  id text NOT NULL,
  -- The updated_at as the device sent it.
  sent_ms numeric NOT NULL,
  -- What the copy holds besides its times (row_content), as a digest.
  content text NOT NULL,
  -- The backend's time it was brought down to.
  kept_ms numeric NOT NULL,
  PRIMARY KEY (table_name, business_id, id, sent_ms, content)
);
CREATE INDEX IF NOT EXISTS times_brought_down_age ON app_private.times_brought_down (business_id, kept_ms);

-- How long a time brought down is remembered: a device that sends an old copy later than this
-- has been offline longer than the shop's replaced settings are kept (0031).
CREATE OR REPLACE FUNCTION app_private.brought_down_kept_ms() RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT 90 * 86400000::numeric $$;

-- The time the backend believes for a copy of (p_table, p_business, p_id) sent with `p_sent`:
-- the time given to the same copy before; else, for a time beyond the allowance, the backend's
-- time now, noted for the next arrival of this copy; else the time as sent.
--
-- A time brought down still comes after the stored copy. That copy may carry a time ahead of
-- the backend's clock, within the allowance (a till a few minutes fast), and the device, whose
-- time is beyond it, wrote after every copy it had seen: brought down to now, its void of a sale
-- that till made would lose to the sale. (Its time says it is the later one, as a time beyond
-- the allowance says of every stored copy: the device is taken to act now, after them all.)
CREATE OR REPLACE FUNCTION app_private.arrival_ms(p_table text, p_business text, p_id text, p_sent numeric, p_row jsonb)
RETURNS numeric
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_now numeric := app_private.now_ms();
  v_content text := md5(app_private.row_content(p_row)::text);
  v_kept numeric;
  v_stored numeric;
BEGIN
  SELECT t.kept_ms INTO v_kept FROM app_private.times_brought_down t
  WHERE t.table_name = p_table AND t.business_id = p_business AND t.id = p_id AND t.sent_ms = p_sent AND t.content = v_content;
  IF FOUND THEN
    RETURN v_kept;
  END IF;
  IF p_sent <= v_now + app_private.clock_allowance_ms() THEN
    RETURN p_sent;
  END IF;
  IF p_table = 'businesses' THEN
    SELECT b.updated_at INTO v_stored FROM public.businesses b WHERE b.id = p_id;
  ELSE
    EXECUTE format('SELECT r.updated_at FROM public.%I r WHERE r.business_id = $1 AND r.id = $2', p_table)
      INTO v_stored USING p_business, p_id;
  END IF;
  v_kept := greatest(v_now, least(coalesce(v_stored, 0) + 1, v_now + app_private.clock_allowance_ms()));
  DELETE FROM app_private.times_brought_down t
  WHERE t.business_id = p_business AND t.kept_ms < v_now - app_private.brought_down_kept_ms();
  -- Two pushes of one copy at once (two tabs) give it one time.
  INSERT INTO app_private.times_brought_down AS t (table_name, business_id, id, sent_ms, content, kept_ms)
  VALUES (p_table, p_business, p_id, p_sent, v_content, v_kept)
  ON CONFLICT (table_name, business_id, id, sent_ms, content) DO UPDATE SET kept_ms = t.kept_ms
  RETURNING t.kept_ms INTO v_kept;
  RETURN v_kept;
END
$$;

-- Only a time beyond the allowance, or one the backend brought down before, needs a look: any
-- other row pays one probe of an index.
CREATE OR REPLACE FUNCTION app_private.stamp_on_arrival() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF NEW.updated_at > app_private.now_ms() + app_private.clock_allowance_ms() OR EXISTS (
    SELECT 1 FROM app_private.times_brought_down t
    WHERE t.table_name = TG_TABLE_NAME AND t.business_id = NEW.business_id AND t.id = NEW.id AND t.sent_ms = NEW.updated_at) THEN
    NEW.updated_at := app_private.arrival_ms(TG_TABLE_NAME, NEW.business_id, NEW.id, NEW.updated_at, to_jsonb(NEW));
  END IF;
  RETURN NEW;
END
$$;

-- The same for the business row, whose id is the business.
CREATE OR REPLACE FUNCTION app_private.business_stamp_on_arrival() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF NEW.updated_at > app_private.now_ms() + app_private.clock_allowance_ms() OR EXISTS (
    SELECT 1 FROM app_private.times_brought_down t
    WHERE t.table_name = TG_TABLE_NAME AND t.business_id = NEW.id AND t.id = NEW.id AND t.sent_ms = NEW.updated_at) THEN
    NEW.updated_at := app_private.arrival_ms(TG_TABLE_NAME, NEW.id, NEW.id, NEW.updated_at, to_jsonb(NEW));
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON TABLE app_private.times_brought_down FROM PUBLIC;
REVOKE ALL ON FUNCTION app_private.brought_down_kept_ms(), app_private.arrival_ms(text, text, text, numeric, jsonb),
  app_private.stamp_on_arrival(), app_private.business_stamp_on_arrival() FROM PUBLIC;

DO $$
DECLARE
  t text;
  synced text[] := ARRAY['businesses', 'customers', 'suppliers', 'products', 'sales', 'payments',
    'stock_movements', 'purchases', 'expenses', 'cash_ups', 'returns', 'reminder_log', 'deliveries',
    'appointments', 'production_runs', 'layaways', 'gift_cards', 'stocktakes', 'stocktake_counts',
    'activity_log', 'mpesa_inbox', 'etims_invoices'];
BEGIN
  FOREACH t IN ARRAY synced LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS arrival_stamp ON public.%I', t);
    EXECUTE format('CREATE TRIGGER arrival_stamp BEFORE INSERT OR UPDATE ON public.%I FOR EACH ROW EXECUTE FUNCTION app_private.%I()',
                   t, CASE WHEN t = 'businesses' THEN 'business_stamp_on_arrival' ELSE 'stamp_on_arrival' END);
  END LOOP;
END $$;
