-- The staff member a sale is credited to, beside the name shown on it: two members may share a
-- name, and pay follows the member.
ALTER TABLE public.sales ADD COLUMN IF NOT EXISTS served_by_id text;
