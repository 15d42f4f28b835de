import { readSession } from "./storage";

/** An administrator's private viewing copy of a user's shop, held in this browser tab. */
export interface ViewSession {
  db: string;
  user_id: string;
  email: string;
  role: "owner" | "helper";
  business_id: string;
  business_name: string;
  language: "en" | "sw" | "fr" | "pt" | null;
  started_at: number;
}

export const VIEW_SESSION_KEY = "tellimoro.view-as";
export const VIEW_LIFETIME_MS = 7_200_000;
const LANGUAGES = ["en", "sw", "fr", "pt"];

/** The stored session when it is well formed and younger than two hours, else null. */
export function parseViewSession(raw: string | null, now = Date.now()): ViewSession | null {
  if (raw === null) return null;
  let v: unknown;
  try {
    v = JSON.parse(raw);
  } catch {
    return null;
  }
  if (!v || typeof v !== "object" || Array.isArray(v)) return null;
  const o = v as Record<string, unknown>;
  const started = o.started_at;
  if (typeof started !== "number" || !Number.isFinite(started)) return null;
  if (o.db !== `tellimoro-view-${started}`) return null;
  if (typeof o.user_id !== "string" || !o.user_id) return null;
  if (typeof o.business_id !== "string" || !o.business_id) return null;
  if (now - started >= VIEW_LIFETIME_MS) return null;
  return {
    db: o.db,
    user_id: o.user_id,
    email: typeof o.email === "string" ? o.email : "",
    role: o.role === "helper" ? "helper" : "owner",
    business_id: o.business_id,
    business_name: typeof o.business_name === "string" ? o.business_name : "",
    language: typeof o.language === "string" && LANGUAGES.includes(o.language) ? (o.language as ViewSession["language"]) : null,
    started_at: started,
  };
}

// Read once per page: the database a page opens must not change under it.
let cached: { session: ViewSession | null } | null = null;

export function viewSession(): ViewSession | null {
  if (!cached) cached = { session: parseViewSession(readSession(VIEW_SESSION_KEY)) };
  return cached.session;
}

/** Forgets the session read on this page; for tests only. */
export function resetViewSessionForTests(): void {
  cached = null;
}
