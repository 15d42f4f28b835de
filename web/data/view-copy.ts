// An administrator's private viewing copy of a user's shop: written once into a database of
// its own, never synchronised, and deleted when the view ends or grows old.
import { DEVICE_USER_KEY, ShopDatabase, syncTables, VIEW_DB_PREFIX } from "./db";
import { readSession, removeStored, writeSession } from "./storage";
import { stripServerColumns } from "./sync/pull";
import { parseViewSession, VIEW_LIFETIME_MS, VIEW_SESSION_KEY, viewSession, type ViewSession } from "./view-session";

/** The answer of the server function `admin-view`, as used here. */
export interface CopyAnswer {
  user: { id: string; email?: string | null };
  role?: string;
  business: { id: string; name?: string | null };
  language?: string | null;
  display_name?: string | null;
  tables: Record<string, Record<string, unknown>[] | undefined>;
  truncated?: boolean;
}

export function viewDbName(startedAt: number): string {
  return `${VIEW_DB_PREFIX}${startedAt}`;
}

/** The start time of a viewing copy's database name, or null for any other database. */
export function viewDbStart(name: string): number | null {
  if (!name.startsWith(VIEW_DB_PREFIX)) return null;
  const rest = name.slice(VIEW_DB_PREFIX.length);
  const n = Number(rest);
  return rest !== "" && Number.isFinite(n) && n > 0 ? n : null;
}

function deleteDatabase(name: string): Promise<void> {
  return new Promise((resolve) => {
    try {
      const request = indexedDB.deleteDatabase(name);
      request.onsuccess = request.onerror = request.onblocked = () => resolve();
    } catch {
      resolve();
    }
  });
}

/** Deletes a viewing copy's database; any other name is left alone. */
export async function deleteViewDb(name: string): Promise<void> {
  if (viewDbStart(name) !== null) await deleteDatabase(name);
}

/** Deletes viewing copies older than two hours (all with `all`), except `keep`. */
export async function purgeViewDbs(opts: { keep?: string; all?: boolean } = {}, now = Date.now()): Promise<void> {
  try {
    if (typeof indexedDB?.databases !== "function") return;
    for (const { name } of await indexedDB.databases()) {
      if (!name || name === opts.keep) continue;
      const start = viewDbStart(name);
      if (start !== null && (opts.all || now - start >= VIEW_LIFETIME_MS)) await deleteDatabase(name);
    }
  } catch {
    // left for the next clean-up
  }
}

export function saveViewSession(session: ViewSession): void {
  writeSession(VIEW_SESSION_KEY, JSON.stringify(session));
}

export function clearViewSession(): void {
  removeStored("session", VIEW_SESSION_KEY);
}

export function setViewLanguage(language: ViewSession["language"]): void {
  const session = viewSession();
  if (!session) return;
  session.language = language;
  saveViewSession(session);
}

/** Writes the copy into a new database and answers its session (not yet stored). */
export async function fillViewCopy(answer: CopyAnswer, startedAt = Date.now()): Promise<ViewSession> {
  const languages = ["en", "sw", "fr", "pt"];
  const session: ViewSession = {
    db: viewDbName(startedAt),
    user_id: answer.user.id,
    email: typeof answer.user.email === "string" ? answer.user.email : "",
    role: answer.role === "helper" ? "helper" : "owner",
    business_id: answer.business.id,
    business_name: typeof answer.business.name === "string" ? answer.business.name : "",
    language: typeof answer.language === "string" && languages.includes(answer.language) ? (answer.language as ViewSession["language"]) : null,
    started_at: startedAt,
  };
  const db = new ShopDatabase(session.db);
  try {
    await db.transaction("rw", db.tables, async () => {
      for (const table of syncTables) {
        const rows = answer.tables?.[table];
        if (Array.isArray(rows) && rows.length) await db.syncTable(table).bulkPut(rows.map((r) => stripServerColumns(r) as never));
      }
      await db.meta.bulkPut([
        { key: "business_id", value: session.business_id },
        { key: "role", value: session.role },
        { key: DEVICE_USER_KEY, value: session.user_id },
        { key: "user_name", value: answer.display_name ?? "" },
        { key: "guide_seen", value: [session.business_id] },
        { key: "last_synced_at", value: startedAt },
      ]);
    });
  } finally {
    db.close();
  }
  return session;
}

/** After a copy is filled: the session stored, an earlier copy of this tab and old copies deleted. */
export async function openViewCopy(session: ViewSession): Promise<void> {
  const earlier = parseViewSession(readSession(VIEW_SESSION_KEY));
  saveViewSession(session);
  if (earlier && earlier.db !== session.db) await deleteViewDb(earlier.db);
  await purgeViewDbs({ keep: session.db });
}

/** Ends the view: the session and its copy go, then the admin console takes the tab back. */
export async function exitView(): Promise<void> {
  const session = viewSession() ?? parseViewSession(readSession(VIEW_SESSION_KEY));
  clearViewSession();
  if (session) await deleteViewDb(session.db);
  try {
    window.close();
  } catch {
    // a tab the page did not open stays open
  }
  setTimeout(() => window.location.replace(session ? `/admin/users/${encodeURIComponent(session.user_id)}` : "/admin"), 150);
}

export function viewAsLink(userId: string, businessId: string): string {
  return `/admin/view-as?user=${encodeURIComponent(userId)}&business=${encodeURIComponent(businessId)}`;
}

