-- A rep's quiz is drawn here and handed in against that draw. Marked against "any set the
-- portal could have drawn", a hand-in let a rep pick the questions: every answer comes back
-- with the marking, so after a few tries a rep answered only the questions they had seen
-- marked and passed the final without knowing the rest. The backend now draws each try
-- itself (the shapes as before: up to 5 of a part's questions, the final's 20 with an equal
-- share of every part, topped up from the rest) and keeps it until it is handed in; the
-- portal shows the questions in the order drawn, with their options moved about. A try left
-- unfinished is the same try when opened again, so that drawing again cannot be used to pick
-- either. Re-runnable: it replaces `rep_training_submit` of 0024.

CREATE TABLE IF NOT EXISTS app_private.rep_training_draws (
  rep_id uuid NOT NULL REFERENCES app_private.reps (id),
  module text NOT NULL,
  questions text[] NOT NULL,
  drawn_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (rep_id, module)
);

-- The tries a rep may hand in per part (or the final) in one Nairobi day.
CREATE OR REPLACE FUNCTION app_private.rep_training_tries_left(p_rep uuid, p_module text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT (SELECT count(*) FROM app_private.rep_training_attempts
          WHERE rep_id = p_rep AND module = p_module
            AND created_at >= (app_private.nairobi_today()::timestamp AT TIME ZONE 'Africa/Nairobi')) < 10
$$;

-- A new draw of a part's quiz or of the final, in the order the rep sees the questions.
CREATE OR REPLACE FUNCTION app_private.rep_training_new_draw(p_module text) RETURNS text[]
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_need integer;
  v_share integer;
  v_picked text[];
BEGIN
  IF p_module <> 'final' THEN
    RETURN ARRAY(SELECT q.id FROM app_private.rep_training_questions q WHERE q.module = p_module ORDER BY random() LIMIT 5);
  END IF;
  SELECT least(20, count(*)), least(20, count(*)) / greatest(count(DISTINCT module), 1) INTO v_need, v_share FROM app_private.rep_training_questions;
  WITH mixed AS (
    SELECT q.id, row_number() OVER (PARTITION BY q.module ORDER BY random()) AS place FROM app_private.rep_training_questions q
  ), shares AS (
    SELECT id FROM mixed WHERE place <= v_share
  ), topped AS (
    SELECT id FROM shares
    UNION ALL
    (SELECT id FROM mixed WHERE place > v_share ORDER BY random() LIMIT greatest(v_need - (SELECT count(*) FROM shares), 0))
  )
  SELECT ARRAY(SELECT id FROM topped ORDER BY random()) INTO v_picked;
  RETURN v_picked;
END
$$;

-- The caller's open try of a part or of the final: the one drawn before, while it has not been
-- handed in and its questions are all still asked, else a new one.
CREATE OR REPLACE FUNCTION public.rep_training_draw(p_module text) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r app_private.reps := app_private.my_rep();
  v_state jsonb;
  v_drawn text[];
  v_need integer;
BEGIN
  IF r.id IS NULL THEN
    RAISE EXCEPTION 'not_rep' USING ERRCODE = '42501';
  END IF;
  IF p_module = 'final' THEN
    v_state := app_private.rep_training_state(r.id);
    IF (v_state->>'modules_passed')::integer < (v_state->>'modules_total')::integer THEN
      RAISE EXCEPTION 'modules_first' USING ERRCODE = '42501';
    END IF;
    SELECT least(20, count(*)) INTO v_need FROM app_private.rep_training_questions;
  ELSE
    SELECT least(5, count(*)) INTO v_need FROM app_private.rep_training_questions WHERE module = coalesce(p_module, '');
    IF v_need = 0 THEN
      RAISE EXCEPTION 'bad_answers' USING ERRCODE = '22023';
    END IF;
  END IF;
  IF NOT app_private.rep_training_tries_left(r.id, p_module) THEN
    RAISE EXCEPTION 'too_many_tries' USING ERRCODE = '42501';
  END IF;
  SELECT d.questions INTO v_drawn FROM app_private.rep_training_draws d WHERE d.rep_id = r.id AND d.module = p_module FOR UPDATE;
  IF v_drawn IS NULL OR cardinality(v_drawn) <> v_need
     OR (SELECT count(*) FROM app_private.rep_training_questions q
         WHERE q.id = ANY (v_drawn) AND (p_module = 'final' OR q.module = p_module)) <> v_need THEN
    v_drawn := app_private.rep_training_new_draw(p_module);
    INSERT INTO app_private.rep_training_draws AS d (rep_id, module, questions) VALUES (r.id, p_module, v_drawn)
    ON CONFLICT (rep_id, module) DO UPDATE SET questions = EXCLUDED.questions, drawn_at = now();
  END IF;
  RETURN jsonb_build_object('module', p_module, 'questions', to_jsonb(v_drawn));
END
$$;

-- Marks a try: the answers must be those of the caller's open try of that part (or the final),
-- one for each of its questions and each one of its options. Anything else is out of date.
-- Handing in closes the try; the next one is drawn anew.
CREATE OR REPLACE FUNCTION public.rep_training_submit(p_module text, p_answers jsonb) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r app_private.reps := app_private.my_rep();
  s app_private.app_settings;
  v_state jsonb;
  v_drawn text[];
  v_total integer;
  v_given integer;
  v_known integer;
  v_score integer;
  v_passed boolean;
  v_results jsonb;
BEGIN
  IF r.id IS NULL THEN
    RAISE EXCEPTION 'not_rep' USING ERRCODE = '42501';
  END IF;
  SELECT * INTO s FROM app_private.app_settings WHERE id;
  IF jsonb_typeof(p_answers) IS DISTINCT FROM 'object' THEN
    RAISE EXCEPTION 'bad_answers' USING ERRCODE = '22023';
  END IF;
  IF p_module = 'final' THEN
    v_state := app_private.rep_training_state(r.id);
    IF (v_state->>'modules_passed')::integer < (v_state->>'modules_total')::integer THEN
      RAISE EXCEPTION 'modules_first' USING ERRCODE = '42501';
    END IF;
  END IF;
  IF NOT app_private.rep_training_tries_left(r.id, p_module) THEN
    RAISE EXCEPTION 'too_many_tries' USING ERRCODE = '42501';
  END IF;
  SELECT d.questions INTO v_drawn FROM app_private.rep_training_draws d WHERE d.rep_id = r.id AND d.module = p_module FOR UPDATE;
  IF v_drawn IS NULL THEN
    RAISE EXCEPTION 'bad_answers' USING ERRCODE = '22023';
  END IF;

  SELECT count(*), count(q.id) FILTER (WHERE a.key = ANY (v_drawn) AND a.value = ANY (q.options) AND (p_module = 'final' OR q.module = p_module))
    INTO v_given, v_known
  FROM jsonb_each_text(p_answers) a LEFT JOIN app_private.rep_training_questions q ON q.id = a.key;
  v_total := cardinality(v_drawn);
  IF v_total = 0 OR v_given <> v_total OR v_known <> v_total THEN
    RAISE EXCEPTION 'bad_answers' USING ERRCODE = '22023';
  END IF;

  SELECT count(*) FILTER (WHERE a.value = q.correct),
         jsonb_agg(jsonb_build_object('id', q.id, 'right', a.value = q.correct, 'chosen', a.value, 'correct', q.correct,
                                      'explain_en', q.explain_en, 'explain_sw', q.explain_sw) ORDER BY q.id)
    INTO v_score, v_results
  FROM jsonb_each_text(p_answers) a JOIN app_private.rep_training_questions q ON q.id = a.key;
  v_passed := v_score * 100 >= s.rep_training_pass * v_total;
  DELETE FROM app_private.rep_training_draws WHERE rep_id = r.id AND module = p_module;
  INSERT INTO app_private.rep_training_attempts (rep_id, module, score, total, passed) VALUES (r.id, p_module, v_score, v_total, v_passed);
  RETURN jsonb_build_object('passed', v_passed, 'score', v_score, 'total', v_total, 'pass_mark', s.rep_training_pass,
                            'state', app_private.rep_training_state(r.id), 'results', v_results);
END
$$;

REVOKE ALL ON TABLE app_private.rep_training_draws FROM PUBLIC, anon, authenticated;
REVOKE ALL ON FUNCTION app_private.rep_training_tries_left(uuid, text), app_private.rep_training_new_draw(text) FROM PUBLIC, anon, authenticated;
REVOKE ALL ON FUNCTION public.rep_training_draw(text), public.rep_training_submit(text, jsonb) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.rep_training_draw(text), public.rep_training_submit(text, jsonb) TO authenticated, service_role;
