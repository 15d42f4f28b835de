// A copy of a user's business for a Super Admin's private view. Only a Super Admin may ask;
// the database checks again, checks the membership, writes the view to the admin activity log
// and builds the copy.
import { asCaller, callerRole, refuse, UUID } from "./_shared/admin";

type Env = Record<string, string>;

export default async function adminView(request: Request, env: Env): Promise<Response> {
  const caller = await callerRole(request, env);
  if (caller instanceof Response) return caller;
  if (caller.role !== "super_admin") return refuse(403, "role_not_allowed");
  const body = (await request.json().catch(() => null)) as { user_id?: unknown; business_id?: unknown } | null;
  if (typeof body?.user_id !== "string" || !UUID.test(body.user_id)) return refuse(400, "bad_request");
  const business = typeof body.business_id === "string" && body.business_id ? body.business_id : null;
  const out = await asCaller(env, caller.authorization, "admin_view_copy", { p_user: body.user_id, p_business: business });
  return out.ok ? Response.json(out.data ?? {}) : out.response;
}
