// Sign-in help from the admin console: a new-password link for an account, or its e-mail
// marked as confirmed. The caller must be an admin; the database checks again, with the rule
// that only a Super Admin helps with another admin's sign-in, and writes the activity log.
import { asCaller, callerRole, refuse, UUID } from "./_shared/admin";

type Env = Record<string, string>;

const ACTIONS: Record<string, string> = { reset_link: "admin_reset_link", confirm_email: "admin_confirm_email" };

export default async function adminAuth(request: Request, env: Env): Promise<Response> {
  const caller = await callerRole(request, env);
  if (caller instanceof Response) return caller;
  const body = (await request.json().catch(() => null)) as { action?: unknown; user_id?: unknown } | null;
  const fn = typeof body?.action === "string" && Object.hasOwn(ACTIONS, body.action) ? ACTIONS[body.action] : undefined;
  if (!fn || typeof body?.user_id !== "string" || !UUID.test(body.user_id)) return refuse(400, "bad_request");
  const out = await asCaller(env, caller.authorization, fn, { p_user: body.user_id });
  return out.ok ? Response.json(out.data ?? {}) : out.response;
}
