-- The site's blog: posts, the writer's topic queue, its settings and runs, and what readers and
-- crawlers did. Public readers see published posts only, through two functions; everything
-- else goes through admin functions. Re-runnable.

CREATE TABLE IF NOT EXISTS app_private.blog_clusters (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  title text NOT NULL
);

CREATE TABLE IF NOT EXISTS app_private.blog_topics (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  title text NOT NULL,
  primary_keyword text NOT NULL,
  secondary_keywords text[] NOT NULL DEFAULT '{}',
  search_intent text NOT NULL DEFAULT 'informational'
    CHECK (search_intent IN ('informational', 'commercial', 'transactional', 'navigational')),
  funnel_stage text NOT NULL DEFAULT 'top' CHECK (funnel_stage IN ('top', 'middle', 'bottom')),
  cluster_id uuid REFERENCES app_private.blog_clusters (id) ON DELETE SET NULL,
  language text NOT NULL DEFAULT 'en' CHECK (language IN ('en', 'sw')),
  brief text NOT NULL DEFAULT '',
  target_word_count integer NOT NULL DEFAULT 1200 CHECK (target_word_count BETWEEN 400 AND 4000),
  priority integer NOT NULL DEFAULT 50 CHECK (priority BETWEEN 0 AND 100),
  auto_publish boolean NOT NULL DEFAULT true,
  status text NOT NULL DEFAULT 'queued' CHECK (status IN ('queued', 'generating', 'done', 'failed', 'paused')),
  last_error text,
  created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS app_private.blog_posts (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  topic_id uuid REFERENCES app_private.blog_topics (id) ON DELETE SET NULL,
  slug text NOT NULL UNIQUE CHECK (slug ~ '^[a-z0-9]+(-[a-z0-9]+)*$'),
  title text NOT NULL,
  seo_title text NOT NULL DEFAULT '',
  meta_description text NOT NULL DEFAULT '',
  excerpt text NOT NULL DEFAULT '',
  language text NOT NULL DEFAULT 'en' CHECK (language IN ('en', 'sw')),
  primary_keyword text NOT NULL DEFAULT '',
  keywords text[] NOT NULL DEFAULT '{}',
  cluster_id uuid REFERENCES app_private.blog_clusters (id) ON DELETE SET NULL,
  author text NOT NULL DEFAULT '',
  -- Written by the AI writer and editable in the console: never trusted by the pages that show it.
  body_html text NOT NULL DEFAULT '',
  faq jsonb NOT NULL DEFAULT '[]',
  word_count integer NOT NULL DEFAULT 0,
  reading_time_min integer NOT NULL DEFAULT 1,
  status text NOT NULL DEFAULT 'review' CHECK (status IN ('review', 'scheduled', 'published', 'unpublished')),
  created_at timestamptz NOT NULL DEFAULT now(),
  scheduled_for timestamptz,
  published_at timestamptz,
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS blog_posts_published ON app_private.blog_posts (status, published_at DESC);

CREATE TABLE IF NOT EXISTS app_private.blog_settings (
  id integer PRIMARY KEY DEFAULT 1 CHECK (id = 1),
  generation_enabled boolean NOT NULL DEFAULT false,
  auto_publish boolean NOT NULL DEFAULT true,
  interval_hours integer NOT NULL DEFAULT 24 CHECK (interval_hours BETWEEN 4 AND 336),
  max_waiting integer NOT NULL DEFAULT 10 CHECK (max_waiting BETWEEN 1 AND 60),
  default_author text NOT NULL DEFAULT 'Tellimoro',
  model text NOT NULL DEFAULT 'claude-sonnet-4-5',
  brand_voice text NOT NULL DEFAULT ''
);
INSERT INTO app_private.blog_settings (id) VALUES (1) ON CONFLICT (id) DO NOTHING;

CREATE TABLE IF NOT EXISTS app_private.blog_runs (
  id bigserial PRIMARY KEY,
  at timestamptz NOT NULL DEFAULT now(),
  status text NOT NULL,
  error text,
  body text
);

-- One row per page view of a post, written by the site; `kind` says who read it.
CREATE TABLE IF NOT EXISTS app_private.blog_hits (
  id bigserial PRIMARY KEY,
  post_id uuid REFERENCES app_private.blog_posts (id) ON DELETE CASCADE,
  at timestamptz NOT NULL DEFAULT now(),
  kind text NOT NULL CHECK (kind IN ('human', 'ai_bot', 'search_bot', 'other_bot')),
  bot text,
  referrer_host text,
  came_from text CHECK (came_from IN ('search', 'ai'))
);
CREATE INDEX IF NOT EXISTS blog_hits_at ON app_private.blog_hits (at);

REVOKE ALL ON app_private.blog_clusters, app_private.blog_topics, app_private.blog_posts,
  app_private.blog_settings, app_private.blog_runs, app_private.blog_hits FROM PUBLIC, anon, authenticated;

CREATE OR REPLACE FUNCTION app_private.iso(p timestamptz) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p IS NULL THEN NULL ELSE to_char(p AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"') END
$$;

-- ---- public reading: published posts only ----

CREATE OR REPLACE FUNCTION app_private.blog_public_post(p app_private.blog_posts, p_body boolean) RETURNS jsonb
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'slug', p.slug, 'title', p.title, 'seo_title', p.seo_title, 'meta_description', p.meta_description,
    'excerpt', p.excerpt, 'language', p.language, 'published_at', app_private.iso(p.published_at),
    'updated_at', app_private.iso(p.updated_at), 'reading_time_min', p.reading_time_min, 'word_count', p.word_count,
    'keywords', to_jsonb(p.keywords), 'author', p.author, 'faq', p.faq, 'cluster_id', p.cluster_id)
    || CASE WHEN p_body THEN jsonb_build_object('body_html', p.body_html) ELSE '{}'::jsonb END
$$;

CREATE OR REPLACE FUNCTION public.blog_list_posts(p_language text) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'posts', coalesce((
      SELECT jsonb_agg(app_private.blog_public_post(p, false) ORDER BY p.published_at DESC, p.slug)
      FROM app_private.blog_posts p
      WHERE p.status = 'published' AND p.published_at <= now()
        AND (coalesce(p_language, 'all') NOT IN ('en', 'sw') OR p.language = p_language)), '[]'::jsonb),
    'clusters', coalesce((SELECT jsonb_agg(jsonb_build_object('id', c.id, 'title', c.title) ORDER BY c.title) FROM app_private.blog_clusters c), '[]'::jsonb))
$$;

CREATE OR REPLACE FUNCTION public.blog_get_post(p_slug text) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v app_private.blog_posts;
BEGIN
  SELECT * INTO v FROM app_private.blog_posts p WHERE p.slug = p_slug AND p.status = 'published' AND p.published_at <= now();
  IF NOT FOUND THEN
    RETURN jsonb_build_object('post', NULL, 'related', '[]'::jsonb);
  END IF;
  RETURN jsonb_build_object(
    'post', app_private.blog_public_post(v, true),
    -- Same group first, then same language, newest first.
    'related', coalesce((
      SELECT jsonb_agg(jsonb_build_object('slug', r.slug, 'title', r.title, 'excerpt', r.excerpt))
      FROM (SELECT o.slug, o.title, o.excerpt FROM app_private.blog_posts o
            WHERE o.status = 'published' AND o.published_at <= now() AND o.id <> v.id AND o.language = v.language
            ORDER BY (o.cluster_id IS NOT DISTINCT FROM v.cluster_id AND v.cluster_id IS NOT NULL) DESC, o.published_at DESC
            LIMIT 3) r), '[]'::jsonb));
END
$$;

REVOKE ALL ON FUNCTION public.blog_list_posts(text), public.blog_get_post(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.blog_list_posts(text), public.blog_get_post(text) TO anon, authenticated, service_role;

-- ---- the console ----

CREATE OR REPLACE FUNCTION app_private.blog_settings_json() RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT to_jsonb(s) - 'id' FROM app_private.blog_settings s WHERE s.id = 1
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_overview(p_days integer DEFAULT 30) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_since timestamptz := now() - make_interval(days => greatest(1, least(coalesce(p_days, 30), 366)));
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN jsonb_build_object(
    'posts', (SELECT jsonb_build_object(
        'published', count(*) FILTER (WHERE status = 'published'),
        'last_published', app_private.iso(max(published_at) FILTER (WHERE status = 'published')),
        'scheduled', count(*) FILTER (WHERE status = 'scheduled'),
        'next_scheduled', app_private.iso(min(scheduled_for) FILTER (WHERE status = 'scheduled')),
        'review', count(*) FILTER (WHERE status = 'review'))
      FROM app_private.blog_posts),
    'topics', (SELECT jsonb_build_object(
        'queued', count(*) FILTER (WHERE status = 'queued'),
        'done', count(*) FILTER (WHERE status = 'done'),
        'failed', count(*) FILTER (WHERE status = 'failed'))
      FROM app_private.blog_topics),
    'views', (SELECT jsonb_build_object(
        'human', count(*) FILTER (WHERE kind = 'human'),
        'ai_bot', count(*) FILTER (WHERE kind = 'ai_bot'),
        'from_search', count(*) FILTER (WHERE kind = 'human' AND came_from = 'search'),
        'from_ai', count(*) FILTER (WHERE kind = 'human' AND came_from = 'ai'))
      FROM app_private.blog_hits WHERE at >= v_since),
    'settings', app_private.blog_settings_json(),
    'bots', coalesce((
      SELECT jsonb_agg(jsonb_build_object('name', b.bot, 'class', b.class, 'hits', b.hits) ORDER BY b.hits DESC, b.bot)
      FROM (SELECT h.bot, CASE h.kind WHEN 'ai_bot' THEN 'ai_bot' WHEN 'search_bot' THEN 'search_bot' ELSE 'other' END AS class, count(*) AS hits
            FROM app_private.blog_hits h WHERE h.at >= v_since AND h.kind <> 'human' AND h.bot IS NOT NULL
            GROUP BY 1, 2) b), '[]'::jsonb),
    'referrers', coalesce((
      SELECT jsonb_agg(jsonb_build_object('host', r.host, 'views', r.views) ORDER BY r.views DESC, r.host)
      FROM (SELECT h.referrer_host AS host, count(*) AS views FROM app_private.blog_hits h
            WHERE h.at >= v_since AND h.kind = 'human' AND h.referrer_host IS NOT NULL GROUP BY 1 LIMIT 30) r), '[]'::jsonb),
    'clusters', coalesce((SELECT jsonb_agg(jsonb_build_object('id', c.id, 'title', c.title) ORDER BY c.title) FROM app_private.blog_clusters c), '[]'::jsonb));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_last_runs() RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN coalesce((
    SELECT jsonb_agg(jsonb_build_object('at', app_private.iso(r.at), 'status', r.status, 'error', r.error, 'body', r.body) ORDER BY r.at DESC, r.id DESC)
    FROM (SELECT * FROM app_private.blog_runs ORDER BY at DESC, id DESC LIMIT 10) r), '[]'::jsonb);
END
$$;

CREATE OR REPLACE FUNCTION app_private.blog_console_post(p app_private.blog_posts, p_full boolean) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT jsonb_build_object(
    'id', p.id, 'title', p.title, 'language', p.language, 'primary_keyword', p.primary_keyword,
    'cluster', coalesce((SELECT c.title FROM app_private.blog_clusters c WHERE c.id = p.cluster_id), ''),
    'word_count', p.word_count, 'status', p.status, 'created_at', app_private.iso(p.created_at),
    'scheduled_for', app_private.iso(p.scheduled_for), 'published_at', app_private.iso(p.published_at),
    'views_30d', (SELECT count(*) FROM app_private.blog_hits h WHERE h.post_id = p.id AND h.kind = 'human' AND h.at >= now() - interval '30 days'),
    'ai_hits_30d', (SELECT count(*) FROM app_private.blog_hits h WHERE h.post_id = p.id AND h.kind = 'ai_bot' AND h.at >= now() - interval '30 days'),
    'slug', p.slug)
    || CASE WHEN p_full THEN jsonb_build_object('seo_title', p.seo_title, 'meta_description', p.meta_description,
         'excerpt', p.excerpt, 'body_html', p.body_html, 'faq', p.faq) ELSE '{}'::jsonb END
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_posts(p_status text DEFAULT NULL, p_limit integer DEFAULT 300) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN coalesce((
    SELECT jsonb_agg(app_private.blog_console_post(p, false) ORDER BY coalesce(p.published_at, p.scheduled_for, p.created_at) DESC, p.id)
    FROM (SELECT * FROM app_private.blog_posts q
          WHERE p_status IS NULL OR q.status = p_status
          ORDER BY coalesce(q.published_at, q.scheduled_for, q.created_at) DESC, q.id
          LIMIT greatest(1, least(coalesce(p_limit, 300), 1000))) p), '[]'::jsonb);
END
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_post(p_id uuid) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v app_private.blog_posts;
BEGIN
  PERFORM app_private.require_admin('support');
  SELECT * INTO v FROM app_private.blog_posts WHERE id = p_id;
  IF NOT FOUND THEN RAISE EXCEPTION 'post_not_found'; END IF;
  RETURN app_private.blog_console_post(v, true);
END
$$;

-- The next free place on the calendar: one post every interval after the last one planned or out.
CREATE OR REPLACE FUNCTION app_private.blog_next_slot() RETURNS timestamptz
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT greatest(now(), coalesce(max(greatest(p.scheduled_for, p.published_at)), now() - make_interval(hours => s.interval_hours))
                         + make_interval(hours => s.interval_hours))
  FROM app_private.blog_settings s
  LEFT JOIN app_private.blog_posts p ON p.status IN ('scheduled', 'published')
  WHERE s.id = 1
  GROUP BY s.interval_hours
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_post_action(p_id uuid, p_action text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v app_private.blog_posts;
BEGIN
  PERFORM app_private.require_admin('everything');
  SELECT * INTO v FROM app_private.blog_posts WHERE id = p_id FOR UPDATE;
  IF NOT FOUND THEN RAISE EXCEPTION 'post_not_found'; END IF;
  IF p_action = 'approve' AND v.status = 'review' THEN
    UPDATE app_private.blog_posts SET status = 'scheduled', scheduled_for = app_private.blog_next_slot() WHERE id = p_id;
  ELSIF p_action = 'publish_now' AND v.status IN ('review', 'scheduled') THEN
    UPDATE app_private.blog_posts SET status = 'published', published_at = now(), scheduled_for = NULL, updated_at = now() WHERE id = p_id;
  ELSIF p_action = 'to_review' AND v.status = 'scheduled' THEN
    UPDATE app_private.blog_posts SET status = 'review', scheduled_for = NULL WHERE id = p_id;
  ELSIF p_action = 'unpublish' AND v.status = 'published' THEN
    UPDATE app_private.blog_posts SET status = 'unpublished' WHERE id = p_id;
  ELSIF p_action = 'republish' AND v.status = 'unpublished' THEN
    UPDATE app_private.blog_posts SET status = 'published', published_at = coalesce(published_at, now()) WHERE id = p_id;
  ELSIF p_action = 'delete' THEN
    DELETE FROM app_private.blog_posts WHERE id = p_id;
  ELSE
    RAISE EXCEPTION 'bad_post_state';
  END IF;
  PERFORM app_private.audit('blog_post_' || p_action, p_id::text, jsonb_build_object('title', v.title));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_save_post(p_id uuid, p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_title text := btrim(coalesce(p->>'title', ''));
  v_body text := coalesce(p->>'body_html', '');
  v_words integer;
BEGIN
  PERFORM app_private.require_admin('everything');
  IF v_title = '' OR btrim(v_body) = '' THEN RAISE EXCEPTION 'post_fields_required'; END IF;
  -- Words of the text without its markup, for the reading time.
  v_words := coalesce(array_length(regexp_split_to_array(btrim(regexp_replace(v_body, '<[^>]*>', ' ', 'g')), '\s+'), 1), 0);
  UPDATE app_private.blog_posts SET
    title = v_title,
    seo_title = btrim(coalesce(p->>'seo_title', '')),
    meta_description = btrim(coalesce(p->>'meta_description', '')),
    excerpt = btrim(coalesce(p->>'excerpt', '')),
    body_html = v_body,
    word_count = v_words,
    reading_time_min = greatest(1, ceil(v_words / 200.0)::integer),
    updated_at = now()
  WHERE id = p_id;
  IF NOT FOUND THEN RAISE EXCEPTION 'post_not_found'; END IF;
  PERFORM app_private.audit('blog_post_save', p_id::text, jsonb_build_object('title', v_title));
END
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_topics(p_status text DEFAULT NULL) RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('support');
  RETURN coalesce((
    SELECT jsonb_agg(jsonb_build_object(
      'id', t.id, 'title', t.title, 'primary_keyword', t.primary_keyword, 'secondary_keywords', to_jsonb(t.secondary_keywords),
      'search_intent', t.search_intent, 'funnel_stage', t.funnel_stage, 'cluster_id', t.cluster_id,
      'cluster', coalesce((SELECT c.title FROM app_private.blog_clusters c WHERE c.id = t.cluster_id), ''),
      'language', t.language, 'brief', t.brief, 'target_word_count', t.target_word_count, 'priority', t.priority,
      'auto_publish', t.auto_publish, 'status', t.status, 'last_error', t.last_error)
      ORDER BY t.priority DESC, t.created_at, t.id)
    FROM app_private.blog_topics t WHERE p_status IS NULL OR t.status = p_status), '[]'::jsonb);
END
$$;

-- Saves a whole topic (a new one without an id), or only its status when that is all `p` holds.
CREATE OR REPLACE FUNCTION public.admin_blog_save_topic(p_id uuid, p jsonb) RETURNS uuid
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_id uuid;
  v_title text := btrim(coalesce(p->>'title', ''));
  v_keyword text := btrim(coalesce(p->>'primary_keyword', ''));
  v_related text[];
BEGIN
  PERFORM app_private.require_admin('everything');
  IF p_id IS NOT NULL AND (SELECT array_agg(k) FROM jsonb_object_keys(p) k) = ARRAY['status'] THEN
    IF p->>'status' NOT IN ('queued', 'paused') THEN RAISE EXCEPTION 'bad_status'; END IF;
    UPDATE app_private.blog_topics SET status = p->>'status', last_error = CASE WHEN p->>'status' = 'queued' THEN NULL ELSE last_error END
    WHERE id = p_id AND status <> 'generating' RETURNING id INTO v_id;
    IF v_id IS NULL THEN RAISE EXCEPTION 'topic_not_found'; END IF;
    PERFORM app_private.audit('blog_topic_' || (p->>'status'), p_id::text);
    RETURN v_id;
  END IF;
  IF char_length(v_title) < 5 OR char_length(v_keyword) < 2 THEN RAISE EXCEPTION 'bad_topic'; END IF;
  SELECT coalesce(array_agg(btrim(k)) FILTER (WHERE btrim(k) <> ''), '{}') INTO v_related
  FROM jsonb_array_elements_text(CASE WHEN jsonb_typeof(p->'secondary_keywords') = 'array' THEN p->'secondary_keywords' ELSE '[]'::jsonb END) k;
  BEGIN
    IF p_id IS NULL THEN
      INSERT INTO app_private.blog_topics (title, primary_keyword, secondary_keywords, search_intent, funnel_stage, cluster_id,
        language, brief, target_word_count, priority, auto_publish)
      VALUES (v_title, v_keyword, v_related, coalesce(p->>'search_intent', 'informational'), coalesce(p->>'funnel_stage', 'top'),
        nullif(p->>'cluster_id', '')::uuid, coalesce(p->>'language', 'en'), coalesce(p->>'brief', ''),
        coalesce((p->>'target_word_count')::integer, 1200), coalesce((p->>'priority')::integer, 50),
        coalesce((p->>'auto_publish')::boolean, true))
      RETURNING id INTO v_id;
    ELSE
      UPDATE app_private.blog_topics SET title = v_title, primary_keyword = v_keyword, secondary_keywords = v_related,
        search_intent = coalesce(p->>'search_intent', search_intent), funnel_stage = coalesce(p->>'funnel_stage', funnel_stage),
        cluster_id = nullif(p->>'cluster_id', '')::uuid, language = coalesce(p->>'language', language),
        brief = coalesce(p->>'brief', brief), target_word_count = coalesce((p->>'target_word_count')::integer, target_word_count),
        priority = coalesce((p->>'priority')::integer, priority), auto_publish = coalesce((p->>'auto_publish')::boolean, auto_publish)
      WHERE id = p_id AND status <> 'generating' RETURNING id INTO v_id;
      IF v_id IS NULL THEN RAISE EXCEPTION 'topic_not_found'; END IF;
    END IF;
  EXCEPTION
    WHEN check_violation OR invalid_text_representation OR foreign_key_violation OR numeric_value_out_of_range THEN
      RAISE EXCEPTION 'bad_topic';
  END;
  PERFORM app_private.audit('blog_topic_save', v_id::text, jsonb_build_object('title', v_title));
  RETURN v_id;
END
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_delete_topic(p_id uuid) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('everything');
  DELETE FROM app_private.blog_topics WHERE id = p_id;
  IF NOT FOUND THEN RAISE EXCEPTION 'topic_not_found'; END IF;
  PERFORM app_private.audit('blog_topic_delete', p_id::text);
END
$$;

CREATE OR REPLACE FUNCTION public.admin_blog_save_settings(p jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_model text := btrim(coalesce(p->>'model', ''));
BEGIN
  PERFORM app_private.require_admin('everything');
  IF v_model !~ '^claude-[^\s]+$' THEN RAISE EXCEPTION 'bad_model'; END IF;
  BEGIN
    UPDATE app_private.blog_settings SET
      generation_enabled = coalesce((p->>'generation_enabled')::boolean, generation_enabled),
      auto_publish = coalesce((p->>'auto_publish')::boolean, auto_publish),
      interval_hours = coalesce((p->>'interval_hours')::integer, interval_hours),
      max_waiting = coalesce((p->>'max_waiting')::integer, max_waiting),
      default_author = btrim(coalesce(p->>'default_author', default_author)),
      model = v_model,
      brand_voice = coalesce(p->>'brand_voice', brand_voice)
    WHERE id = 1;
  EXCEPTION
    WHEN check_violation OR invalid_text_representation OR numeric_value_out_of_range THEN
      RAISE EXCEPTION 'bad_blog_setting';
  END;
  PERFORM app_private.audit('blog_settings', 'blog', p);
END
$$;

-- The writer runs on the hosted backend with its AI key; this backend has neither, so asking it
-- to write records a run that says so, which the console shows as the missing key.
CREATE OR REPLACE FUNCTION public.admin_blog_generate_now(p_count integer DEFAULT 1) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM app_private.require_admin('everything');
  IF NOT EXISTS (SELECT 1 FROM app_private.blog_topics WHERE status = 'queued') THEN RAISE EXCEPTION 'queue_empty'; END IF;
  INSERT INTO app_private.blog_runs (status, error, body)
  VALUES ('not_configured', 'The writer is not configured', 'ANTHROPIC_API_KEY is not set among the functions'' secrets');
  PERFORM app_private.audit('blog_generate_now', 'blog', jsonb_build_object('count', greatest(1, least(coalesce(p_count, 1), 5))));
END
$$;

DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['admin_blog_overview(integer)', 'admin_blog_last_runs()', 'admin_blog_posts(text, integer)',
    'admin_blog_post(uuid)', 'admin_blog_post_action(uuid, text)', 'admin_blog_save_post(uuid, jsonb)', 'admin_blog_topics(text)',
    'admin_blog_save_topic(uuid, jsonb)', 'admin_blog_delete_topic(uuid)', 'admin_blog_save_settings(jsonb)', 'admin_blog_generate_now(integer)']
  LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION public.%s FROM PUBLIC, anon', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION public.%s TO authenticated, service_role', f);
  END LOOP;
END
$$;
