export { SUPABASE_URL, SUPABASE_PUBLISHABLE_KEY, supabaseUrl, supabasePublishableKey, publicStorageUrl } from "./config";
export {
  AUTH_STORAGE_KEY,
  VIEW_AUTH_STORAGE_KEY,
  ADMIN_AUTH_STORAGE_KEY,
  REP_AUTH_STORAGE_KEY,
  PARTNER_AUTH_STORAGE_KEY,
  VIEW_ONLY,
  refuseWhileViewing,
  createAccountClient,
  getSupabase,
  mayHaveSession,
} from "./client";
export { createRemote, RemoteFailure, refusalBelongsToRows, type Remote, type RemoteRow, type PageAfter } from "./adapter";
export { callServerFunction, ServerCallError } from "./functions";
export { callAnonymousRpc, AnonymousCallError } from "./anonymous";
export { preparePhoto, photoSize } from "./photo";
