// The admin console's data client: admin RPC functions and tables on the console's session,
// and its error texts.
import { adminSession } from "./session";

export interface AdminMe {
  user_id: string;
  email: string;
  role: "super_admin" | "support";
}

/** Calls an admin RPC function; its error message becomes the thrown error's text. */
export async function adminRpc<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const { data, error } = await (await adminSession()).rpc(name, args);
  if (error) throw new Error(error.message);
  return data as T;
}

/** Calls an edge function on the console's session; a failure throws the answer's `error`, else the call's message. */
export async function adminFunction<T>(name: string, body: Record<string, unknown>): Promise<T> {
  const { data, error } = await (await adminSession()).functions.invoke(name, { body });
  if (!error) return data as T;
  const context = (error as { context?: unknown }).context;
  if (context instanceof Response) {
    const answer = await context.json().catch(() => null);
    if (answer && typeof answer.error === "string" && answer.error) throw new Error(answer.error);
  }
  throw new Error((error as Error).message || "server_error");
}

export interface BusinessRow {
  id: string;
  name: string | null;
  preset: string | null;
  owner_name: string | null;
  owner_whatsapp: string | null;
  contact_email: string | null;
  owner_email: string | null;
  suspended: boolean;
  is_test: boolean;
  set_up_by_helper: string | null;
  customers: number;
  sales: number;
  last_activity: string | null;
  registered_at: string | null;
}

type Row = Record<string, unknown>;

export const adminApi = {
  whoami: () => adminRpc<AdminMe | null>("admin_whoami"),
  overview: () => adminRpc<Row>("admin_overview"),
  analytics: (days: number) => adminRpc<Row>("admin_analytics", { p_days: days }),
  businesses: (search: string, filter: string, limit: number, offset: number) =>
    adminRpc<{ rows: BusinessRow[]; total: number }>("admin_list_businesses", { p_search: search, p_filter: filter, p_limit: limit, p_offset: offset }),
  business: (id: string) => adminRpc<Record<string, unknown>>("admin_get_business", { p_business: id }),
  users: (search: string, limit: number, offset: number) => adminRpc<{ rows: Record<string, unknown>[]; total: number }>("admin_list_users", { p_search: search, p_limit: limit, p_offset: offset }),
  setSuspended: (business: string, suspended: boolean, reason: string) => adminRpc<void>("admin_set_suspended", { p_business: business, p_suspended: suspended, p_reason: reason }),
  deleteBusiness: (business: string, typedName: string) => adminRpc<void>("admin_delete_business", { p_business: business, p_confirm_name: typedName }),
  setBusinessTest: (business: string, test: boolean) => adminRpc<void>("admin_set_business_test", { p_business: business, p_test: test }),
  setBusinessNote: (business: string, note: string) => adminRpc<void>("admin_set_business_note", { p_business: business, p_note: note }),
  setBusinessFeature: (business: string, key: string, enabled: boolean | null) =>
    adminRpc<void>("admin_set_business_feature", { p_business: business, p_key: key, p_enabled: enabled, p_note: "" }),
  features: () => adminRpc<Row[]>("admin_list_features"),
  announcements: () => adminRpc<Row[]>("admin_list_announcements"),
  admins: () => adminRpc<Row[]>("admin_list_admins"),
  settings: () => adminRpc<Row | null>("admin_get_settings"),
  audit: (limit: number, offset: number) => adminRpc<{ total: number; rows: Row[] }>("admin_audit", { p_limit: limit, p_offset: offset }),
  saveFeature: (flag: { key: string; name: string; description: string; enabled: boolean }) =>
    adminRpc<void>("admin_save_feature", { p_key: flag.key, p_name: flag.name, p_description: flag.description, p_enabled: flag.enabled }),
  saveSettings: (values: Row) => adminRpc<void>("admin_save_settings", { p: values }),
  saveAnnouncement: (id: string | null, values: Row) => adminRpc<void>("admin_save_announcement", { p_id: id, p: values }),
  deleteAnnouncement: (id: string) => adminRpc<void>("admin_delete_announcement", { p_id: id }),
  setAdmin: (email: string, role: AdminMe["role"]) => adminRpc<void>("admin_set_admin", { p_email: email, p_role: role }),
  removeAdmin: (user: string) => adminRpc<void>("admin_remove_admin", { p_user: user }),
  appReleases: () => adminRpc<Row[]>("admin_list_app_releases", { p_limit: 50 }),
  setAppReleaseActive: (id: string, active: boolean) => adminRpc<void>("admin_set_app_release_active", { p_id: id, p_active: active }),
  aiOverview: (days = 30) => adminRpc<Row>("admin_ai_overview", { p_days: days }),
  saveAiSettings: (values: Row) => adminRpc<void>("admin_save_ai_settings", { p: values }),
  referrals: (limit = 100) => adminRpc<Row[]>("admin_list_referrals", { p_limit: limit }),
  referralOverview: () => adminRpc<Row>("admin_referral_overview"),
  savePartner: (id: string | null, values: Row) => adminRpc<void>("admin_save_partner", { p_id: id, p: values }),
  blogOverview: (days = 30) => adminRpc<Row>("admin_blog_overview", { p_days: days }),
  blogRuns: () => adminRpc<Row[]>("admin_blog_last_runs"),
  blogPosts: (status?: string | null) => adminRpc<Row[]>("admin_blog_posts", { p_status: status ?? null, p_limit: 300 }),
  blogPost: (id: string) => adminRpc<Row>("admin_blog_post", { p_id: id }),
  blogPostAction: (id: string, action: "approve" | "publish_now" | "to_review" | "unpublish" | "republish" | "delete") =>
    adminRpc<void>("admin_blog_post_action", { p_id: id, p_action: action }),
  saveBlogPost: (id: string, fields: { title: string; seo_title: string; meta_description: string; excerpt: string; body_html: string }) =>
    adminRpc<void>("admin_blog_save_post", { p_id: id, p: fields }),
  blogTopics: () => adminRpc<Row[]>("admin_blog_topics", { p_status: null }),
  saveBlogTopic: (id: string | null, topic: Row) => adminRpc<void>("admin_blog_save_topic", { p_id: id, p: topic }),
  deleteBlogTopic: (id: string) => adminRpc<void>("admin_blog_delete_topic", { p_id: id }),
  saveBlogSettings: (settings: Row) => adminRpc<void>("admin_blog_save_settings", { p: settings }),
  blogGenerateNow: (count = 1) => adminRpc<void>("admin_blog_generate_now", { p_count: count }),
};

export const insightsApi = {
  usage: (days: number) => adminRpc<Row>("admin_usage", { p_days: days }),
  acquisition: (days: number) => adminRpc<Row>("admin_acquisition", { p_days: days }),
  crashes: (days: number, show: string) => adminRpc<Row>("admin_errors", { p_days: days, p_show: show }),
  crashDetail: (fingerprint: string) => adminRpc<Row>("admin_error_detail", { p_fingerprint: fingerprint }),
  resolveCrash: (fingerprint: string, resolved: boolean, note: string) => adminRpc<void>("admin_resolve_error", { p_fingerprint: fingerprint, p_resolved: resolved, p_note: note }),
  businessUsage: (business: string) => adminRpc<BusinessUsage>("admin_business_usage", { p_business: business }),
  userDetail: (user: string) => adminRpc<Record<string, unknown>>("admin_user_detail", { p_user: user }),
  resetLink: (user: string) => adminFunction<{ token_hash?: string }>("admin-auth", { action: "reset_link", user_id: user }),
  confirmEmail: (user: string) => adminFunction<{ ok?: boolean }>("admin-auth", { action: "confirm_email", user_id: user }),
};

export interface DeviceFields {
  device_model?: string | null;
  device_type?: string | null;
  os?: string | null;
  browser?: string | null;
}

export interface BusinessUsage {
  seconds_7d: number;
  seconds_30d: number;
  sessions_30d: number;
  days_active_30d: number;
  last_at: string | null;
  screens: { name: string; views: number }[];
  actions: { name: string; times: number }[];
  devices: (DeviceFields & { device_id: string; installed: boolean; screen: string; app_build: string; email: string | null; ip: string | null; country: string | null; first_seen: string; last_seen: string; seconds_total: number })[];
  sign_ins: (DeviceFields & { email: string | null; ip: string | null; created_at: string; last_used: string | null })[];
  sessions: (DeviceFields & { started_at: string; email: string | null; installed: boolean; ip: string | null; country: string | null; seconds: number; pages: number; actions: number })[];
  errors_30d: number;
  errors: (DeviceFields & { message: string; at: string; route: string | null; app_build: string | null })[];
}

export const adminErrorMessages: Record<string, string> = {
  "Invalid login credentials": "Wrong email or password. If you have forgotten the password, tap Forgot password.",
  "Email not confirmed": "This email has not been confirmed yet. Open the link in the confirmation email first.",
  "New password should be different from the old password.": "That is already your password. Choose a different one.",
  queue_empty: "There is no queued topic to write. Add a topic or queue one again first.",
  bad_model: "That is not a model name. It starts with claude- and has no spaces.",
  bad_setting: "Ceilings must be 0 or more, and the shilling rate above 0.",
  not_admin: "This account does not have admin access.",
  role_not_allowed: "Your admin role is not allowed to do this.",
  business_not_found: "That business no longer exists.",
  feature_not_found: "That feature no longer exists.",
  bad_feature_key: "The feature code must be lowercase letters, numbers or underscores.",
  name_required: "Enter a name.",
  title_required: "Enter a title in English.",
  announcement_not_found: "That update no longer exists.",
  bad_link: "The link must start with https://",
  bad_dates: "The end date must be after the start.",
  too_long: "A title can have 80 characters and a message 400.",
  own_role: "You cannot change or remove your own role.",
  release_not_found: "That update is no longer in the list.",
  bad_role: "Choose a role.",
  user_not_found: "No account uses that email. Ask them to create an account first.",
  last_super_admin: "There must always be at least one Super Admin.",
  admin_not_found: "That admin no longer exists.",
  partner_not_found: "That partner no longer exists.",
  code_taken: "Another shop or partner already uses that code.",
  bad_status: "Choose a status.",
  bad_code: "The code must be 4 to 12 letters and numbers.",
  rep_not_found: "That sales rep no longer exists.",
  rep_no_account: "This rep has not opened the invite link yet. Send the link first.",
  rep_has_account: "This rep already has a sign-in. Use Reset sign-in instead.",
  lead_not_found: "That shop is no longer on the list.",
  lead_verified: "This shop has already signed up, so it stays with the rep who signed it.",
  account_not_found: "That account no longer exists.",
  name_mismatch: "The name you typed does not match the business name, so nothing was deleted.",
  business_deleted: "This business was deleted.",
  no_business: "This account has no business to view: it has not backed one up or joined one.",
  not_a_member: "This person is not part of that business.",
  log_failed: "The view could not be written to the activity log, so it was not opened.",
  read_failed: "The records could not be read. Try again in a moment.",
  error_not_found: "That fault is no longer in the list.",
  link_failed: "The link could not be created. Try again in a moment.",
  confirm_failed: "The email could not be marked as confirmed. Try again in a moment.",
  post_not_found: "That post no longer exists.",
  bad_post_state: "The post has moved on since this page loaded. Reload to see where it is now.",
  post_fields_required: "A post needs a title and a body.",
  topic_not_found: "That topic no longer exists, or the writer is working on it.",
  bad_topic: "Check the topic: a title of 5 characters or more, a keyword, priority 0 to 100 and 400 to 4000 words.",
  bad_blog_setting: "Hours between posts must be 4 to 336, and the waiting limit 1 to 60.",
  server_error: "Something went wrong on the server. Try again in a moment.",
};

export function adminErrorText(error: unknown): string {
  const text = error instanceof Error ? error.message : String(error ?? "");
  if (Object.hasOwn(adminErrorMessages, text)) return adminErrorMessages[text];
  if (/could not find the function/i.test(text)) return "This action is not switched on in the database yet.";
  if (/Failed to fetch|NetworkError|Load failed/.test(text)) return "No network connection. Check the internet and try again.";
  return text;
}
