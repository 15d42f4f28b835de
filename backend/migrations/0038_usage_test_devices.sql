-- The devices left out of the console's usage figures with the test businesses. A report of a
-- test business that names no device put a null among them, and `device NOT IN (...)` over a
-- list holding a null is never true: App usage and Website and sources went blank for every
-- device. Re-runnable.
CREATE OR REPLACE FUNCTION app_private.test_devices() RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT DISTINCT u.device FROM app_private.usage_reports u
  JOIN app_private.business_admin a ON a.business_id = u.business_id AND a.is_test
  WHERE u.device IS NOT NULL
$$;
REVOKE ALL ON FUNCTION app_private.test_devices() FROM PUBLIC, anon, authenticated;
