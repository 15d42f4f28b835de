-- The incoming M-Pesa payments and the tax-invoice results are written only by the backend's
-- server functions (as service_role, past row-level security): a member's device only pulls
-- them. Without this, a shop's user could write a row saying a sale was already sent to KRA
-- (which keeps it from being submitted, and puts a made-up CU number on its receipt), or an
-- incoming payment that never came. Reading stays as it is. Re-runnable.
REVOKE INSERT, UPDATE, DELETE ON public.mpesa_inbox, public.etims_invoices FROM authenticated;
