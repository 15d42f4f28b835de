-- What a stored row of a synchronised table may hold: every amount and quantity a finite
-- number a shop never reaches, every time a moment a clock can show and not far past the
-- backend's own, every text and row of a size a shop never writes. Re-runnable.
--
-- Without it a member's session stores what no screen can show: a sale dated 1e20 stops the
-- owner's sales list, a payment of 'Infinity' (numeric lets NaN and Infinity through `> 0`)
-- turns the day's takings into text, a customer name of millions of characters is pulled by
-- every device of the shop.
--
-- The limits are written down once, in `app_private.value_bounds()`; the device keeps the
-- same figures (web/data/basics/bounds.ts). The rule is judged on what will be stored, after
-- the other rules of the row, and only on what a write changes: a value already stored stays
-- as it is when another column of its row changes, so that rows an older backend let in can
-- still be voided, deleted or corrected.

-- The limits. Times are epoch milliseconds; sizes are characters (texts) and bytes (a row as
-- JSON).
--   number        any amount, quantity, rate or count in a numeric column, either sign
--   json_number   any number inside a jsonb value (times in ms among them)
--   time_from     the earliest time: 1970-01-01T00:00:00Z. A time before a floor never comes
--                 into range, so a row refused for it would never back up: the floor keeps out
--                 only what no device's clock gives, even one reset to its start. A helper
--                 gains nothing by an early date that a date of last year would not give.
--   event_ahead   how far past the backend's clock a time of something that happened may lie
--                 (a till whose clock runs ahead by months still backs up)
--   plan_ahead    the same for a time planned ahead (a due date, an expiry, a booking)
--   text          characters of a text column, and of a text inside a jsonb value
--   row           bytes of a row, as JSON; `row_by_table` for tables whose rows hold long lists
--   lines         the jsonb columns that hold lists of lines, whose `line_numbers` must be
--                 numbers (or null) within `number` and whose `line_times` times
CREATE OR REPLACE FUNCTION app_private.value_bounds() RETURNS jsonb
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'number', 1e12,
    'json_number', 1e15,
    'time_from', 0,
    'event_ahead', 366 * 86400000::numeric,
    'plan_ahead', 36525 * 86400000::numeric,
    'text', 10000,
    'row', 1048576,
    'row_by_table', jsonb_build_object('stocktakes', 8388608),
    'lines', jsonb_build_object('sales', jsonb_build_array('items'), 'returns', jsonb_build_array('items'),
                                'layaways', jsonb_build_array('items'), 'purchases', jsonb_build_array('items'),
                                'production_runs', jsonb_build_array('materials'), 'stocktakes', jsonb_build_array('result')),
    'line_numbers', jsonb_build_array('qty', 'price', 'line_total', 'discount', 'factor', 'cost', 'expected', 'counted'),
    'line_times', jsonb_build_array('warranty_until', 'expires_at'))
$$;

-- What a numeric column holds, by its name: `stamp` (the sync's `updated_at`, which the sync
-- rule brings down when it runs ahead, so only its finiteness and floor are judged), `event`
-- (when something happened), `plan` (a time planned ahead), or null: an amount or quantity.
CREATE OR REPLACE FUNCTION app_private.time_kind(p_column text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_column = 'updated_at' THEN 'stamp'
    WHEN p_column IN ('due_date', 'due_at', 'expires_at', 'starts_at', 'warranty_until') THEN 'plan'
    WHEN p_column LIKE '%\_at' OR p_column IN ('at', 'day') THEN 'event'
  END
$$;

-- Why a time is out of bounds, or null.
CREATE OR REPLACE FUNCTION app_private.time_out_of_bounds(p_kind text, p_value numeric, p_now numeric, p_bounds jsonb) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN p_kind = 'stamp' THEN CASE WHEN p_value < (p_bounds ->> 'time_from')::numeric THEN 'a time before 1970' END
    WHEN p_value < (p_bounds ->> 'time_from')::numeric THEN 'a time before 1970'
    WHEN p_value > p_now + (p_bounds ->> CASE WHEN p_kind = 'plan' THEN 'plan_ahead' ELSE 'event_ahead' END)::numeric
      THEN 'a time too far ahead'
  END
$$;

-- Why one value is out of bounds (a number, text or jsonb of a column), or null.
CREATE OR REPLACE FUNCTION app_private.value_out_of_bounds(p_table text, p_column text, p_type regtype, p_value jsonb, p_now numeric, p_bounds jsonb)
RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_kind text;
  v_number numeric;
  v_text_max integer := (p_bounds ->> 'text')::integer;
  v_json_max numeric := (p_bounds ->> 'json_number')::numeric;
  v_why text;
BEGIN
  IF p_value IS NULL OR jsonb_typeof(p_value) = 'null' THEN
    RETURN NULL;
  END IF;
  IF p_type IN ('numeric'::regtype, 'double precision'::regtype, 'real'::regtype, 'integer'::regtype, 'bigint'::regtype, 'smallint'::regtype) THEN
    -- A row as JSON writes NaN and the infinities as texts.
    IF jsonb_typeof(p_value) <> 'number' THEN
      RETURN 'not a finite number';
    END IF;
    v_number := (p_value #>> '{}')::numeric;
    v_kind := app_private.time_kind(p_column);
    IF v_kind IS NOT NULL THEN
      RETURN app_private.time_out_of_bounds(v_kind, v_number, p_now, p_bounds);
    END IF;
    IF abs(v_number) > (p_bounds ->> 'number')::numeric THEN
      RETURN 'a number beyond ' || (p_bounds ->> 'number');
    END IF;
    RETURN NULL;
  END IF;
  IF p_type IN ('text'::regtype, 'character varying'::regtype) THEN
    IF length(p_value #>> '{}') > v_text_max THEN
      RETURN 'a text longer than ' || v_text_max || ' characters';
    END IF;
    RETURN NULL;
  END IF;
  IF p_type IN ('jsonb'::regtype, 'json'::regtype) THEN
    SELECT CASE WHEN jsonb_typeof(x) = 'string' THEN 'a text longer than ' || v_text_max || ' characters'
                ELSE 'a number beyond ' || v_json_max END
      INTO v_why
    FROM jsonb_path_query(p_value, 'strict $.**') x
    WHERE (jsonb_typeof(x) = 'string' AND length(x #>> '{}') > v_text_max)
       OR (jsonb_typeof(x) = 'number' AND abs((x #>> '{}')::numeric) > v_json_max)
    LIMIT 1;
    IF v_why IS NOT NULL THEN
      RETURN v_why;
    END IF;
    IF coalesce(p_bounds -> 'lines' -> p_table, '[]') ? p_column AND jsonb_typeof(p_value) = 'array' THEN
      SELECT CASE
          WHEN jsonb_typeof(f.value) <> 'number' THEN 'a line''s ' || f.key || ' that is not a number'
          WHEN p_bounds -> 'line_times' ? f.key THEN app_private.time_out_of_bounds('plan', (f.value #>> '{}')::numeric, p_now, p_bounds)
          WHEN abs((f.value #>> '{}')::numeric) > (p_bounds ->> 'number')::numeric THEN 'a line''s ' || f.key || ' beyond ' || (p_bounds ->> 'number')
        END
        INTO v_why
      FROM jsonb_array_elements(p_value) l
      CROSS JOIN LATERAL jsonb_each(CASE WHEN jsonb_typeof(l) = 'object' THEN l ELSE '{}'::jsonb END) f
      WHERE (p_bounds -> 'line_numbers' ? f.key OR p_bounds -> 'line_times' ? f.key) AND jsonb_typeof(f.value) <> 'null'
        AND (jsonb_typeof(f.value) <> 'number'
             OR (p_bounds -> 'line_times' ? f.key AND app_private.time_out_of_bounds('plan', (f.value #>> '{}')::numeric, p_now, p_bounds) IS NOT NULL)
             OR (p_bounds -> 'line_numbers' ? f.key AND abs((f.value #>> '{}')::numeric) > (p_bounds ->> 'number')::numeric))
      LIMIT 1;
      RETURN v_why;
    END IF;
  END IF;
  RETURN NULL;
END
$$;

-- Why a row of the table is out of bounds ("column: why"), or null. On an update (`p_old`
-- given) only the values the write changes are judged, and the row's size only when it grows.
CREATE OR REPLACE FUNCTION app_private.row_out_of_bounds(p_table regclass, p_new jsonb, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_bounds jsonb := app_private.value_bounds();
  v_now numeric := app_private.now_ms();
  v_name text := (SELECT c.relname FROM pg_class c WHERE c.oid = p_table);
  v_size integer := octet_length(p_new::text);
  v_max integer := coalesce((v_bounds -> 'row_by_table' ->> v_name)::integer, (v_bounds ->> 'row')::integer);
  v_col record;
  v_why text;
BEGIN
  IF v_size > v_max AND (p_old IS NULL OR v_size > octet_length(p_old::text)) THEN
    RETURN 'row: larger than ' || v_max || ' bytes';
  END IF;
  FOR v_col IN
    SELECT a.attname::text AS name, a.atttypid::regtype AS type, p_new -> a.attname::text AS value
    FROM pg_attribute a
    WHERE a.attrelid = p_table AND a.attnum > 0 AND NOT a.attisdropped
      AND (p_old IS NULL OR (p_new -> a.attname::text) IS DISTINCT FROM (p_old -> a.attname::text))
  LOOP
    v_why := app_private.value_out_of_bounds(v_name, v_col.name, v_col.type, v_col.value, v_now, v_bounds);
    IF v_why IS NOT NULL THEN
      RETURN v_col.name || ': ' || v_why;
    END IF;
  END LOOP;
  RETURN NULL;
END
$$;

-- The rule on every write that comes through a session (members, anonymous sessions, the
-- service role of the server functions). The migrations and the operators' own SQL carry no
-- session and pass: a backend must start whatever rows an older one let in.
CREATE OR REPLACE FUNCTION app_private.within_bounds_row() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_why text;
  v_stored boolean;
BEGIN
  IF coalesce(auth.jwt() ->> 'role', '') = '' THEN
    RETURN NEW;
  END IF;
  -- A row of a shop the caller is no member of is the row policy's to refuse (it is checked
  -- after this trigger): judged here, it would tell the caller whether that row exists.
  IF TG_TABLE_NAME <> 'businesses' AND auth.jwt() ->> 'role' = 'authenticated' THEN
    IF NOT app_private.is_member(to_jsonb(NEW) ->> 'business_id') THEN
      RETURN NEW;
    END IF;
  END IF;
  -- An upsert of a stored row fires the insert's trigger on the whole row it proposes, then
  -- the update's: it is judged as the update it becomes.
  IF TG_OP = 'INSERT' THEN
    IF TG_TABLE_NAME = 'businesses' THEN
      SELECT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = NEW.id) INTO v_stored;
    ELSE
      EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I t WHERE t.business_id = $1 AND t.id = $2)', TG_TABLE_NAME)
        INTO v_stored USING NEW.business_id, NEW.id;
    END IF;
    IF v_stored THEN
      RETURN NEW;
    END IF;
  END IF;
  v_why := app_private.row_out_of_bounds(TG_RELID::regclass, to_jsonb(NEW), CASE WHEN TG_OP = 'UPDATE' THEN to_jsonb(OLD) END);
  IF v_why IS NOT NULL THEN
    -- Sending the same row again is refused again: the device notes it instead of retrying.
    RAISE EXCEPTION 'out_of_bounds' USING ERRCODE = '22023', DETAIL = TG_TABLE_NAME || '.' || v_why;
  END IF;
  RETURN NEW;
END
$$;

REVOKE ALL ON FUNCTION app_private.value_bounds(), app_private.time_kind(text),
  app_private.time_out_of_bounds(text, numeric, numeric, jsonb),
  app_private.value_out_of_bounds(text, text, regtype, jsonb, numeric, jsonb),
  app_private.row_out_of_bounds(regclass, jsonb, jsonb), app_private.within_bounds_row() FROM PUBLIC;

-- Named to fire after the row's other BEFORE triggers (they fire in name order): it judges
-- the row as it will be stored, after the sync rule has kept out an older copy or brought a
-- far-ahead stamp down, and after a business's joining time is the backend's own.
DO $$
DECLARE
  t text;
  synced text[] := ARRAY['businesses', 'customers', 'suppliers', 'products', 'sales', 'payments',
    'stock_movements', 'purchases', 'expenses', 'cash_ups', 'returns', 'reminder_log', 'deliveries',
    'appointments', 'production_runs', 'layaways', 'gift_cards', 'stocktakes', 'stocktake_counts',
    'activity_log', 'mpesa_inbox', 'etims_invoices'];
BEGIN
  FOREACH t IN ARRAY synced LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS within_bounds ON public.%I', t);
    EXECUTE format('CREATE TRIGGER within_bounds BEFORE INSERT OR UPDATE ON public.%I
                    FOR EACH ROW EXECUTE FUNCTION app_private.within_bounds_row()', t);
  END LOOP;
END $$;
