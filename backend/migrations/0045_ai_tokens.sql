-- The tokens each AI call used, as the reading service reports them, added to the shop's day of
-- that tool (the row `ai_begin` made, with the model it was made under). Only the server
-- functions write them, with the service's key: a member cannot make the console's cost figure
-- say anything.
CREATE OR REPLACE FUNCTION public.ai_tokens(p_business text, p_tool text, p_input bigint, p_output bigint) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF p_tool IS NULL OR p_tool NOT IN ('photo', 'help', 'voice', 'message') OR p_business IS NULL
     OR coalesce(p_input, 0) < 0 OR coalesce(p_output, 0) < 0 THEN
    RAISE EXCEPTION 'bad_request' USING ERRCODE = '22023';
  END IF;
  -- A call that began before midnight and ended after it still lands on a row of its own.
  INSERT INTO app_private.ai_uses AS u (business_id, day, tool, model, input_tokens, output_tokens)
  VALUES (p_business, current_date, p_tool,
          coalesce((SELECT CASE WHEN p_tool = 'photo' THEN s.photo_model ELSE s.text_model END FROM app_private.ai_settings s WHERE s.id), ''),
          coalesce(p_input, 0), coalesce(p_output, 0))
  ON CONFLICT (business_id, day, tool) DO UPDATE
    SET input_tokens = u.input_tokens + excluded.input_tokens, output_tokens = u.output_tokens + excluded.output_tokens;
END
$$;

REVOKE ALL ON FUNCTION public.ai_tokens(text, text, bigint, bigint) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.ai_tokens(text, text, bigint, bigint) FROM anon, authenticated;
GRANT EXECUTE ON FUNCTION public.ai_tokens(text, text, bigint, bigint) TO service_role;
