import type { SupabaseClient } from "@supabase/supabase-js";
import type { SyncTable } from "../db";

/** A remote row: the record's own fields plus the backend's `server_updated_at` and `owner_id`. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type RemoteRow = { id: string; server_updated_at: string; [field: string]: any };

/** Where a page starts: after this row of the previous page, in (server_updated_at, id) order. */
export interface PageAfter {
  server_updated_at: string;
  id: string;
}

/** The two operations the synchronisation needs of the backend. */
export interface Remote {
  /**
   * Inserts or replaces rows by id (activity entries: the first copy stays). Fails with a
   * `RemoteFailure`; one that `belongsToRows` was caused by some of the rows sent, not by the
   * request as a whole.
   */
  upsert(table: SyncTable, rows: object[]): Promise<void>;
  /**
   * Rows of the business changed after `cursor`, ordered by (server_updated_at, id); with
   * `after`, only those that follow that row. At most `limit` rows; [] when none.
   */
  fetchPage(table: SyncTable, businessId: string, cursor: string, after: PageAfter | null, limit: number): Promise<RemoteRow[]>;
  /** The stored rows of the business with these ids (those it has); [] when none. */
  fetchRows?(table: SyncTable, businessId: string, ids: string[]): Promise<RemoteRow[]>;
  /**
   * How far the backend's clock is ahead of this device's, in ms (negative: behind), as last
   * read from an upsert's answer; null before any answer.
   */
  clockOffset?(): number | null;
  /**
   * Tells the backend that this device holds the business row of `stamp` (its
   * `server_updated_at`) and has sent everything it wrote before: what it writes from now on is
   * judged by that version of the shop's rules.
   */
  notePulled?(businessId: string, stamp: string): Promise<void>;
}

/**
 * A failure of the backend, with its message; `belongsToRows` when some rows caused it, and
 * `byRule` when the backend's rules refused them for good (sending them again changes nothing).
 */
export class RemoteFailure extends Error {
  constructor(
    message: string,
    readonly code: string,
    readonly status: number,
    readonly belongsToRows: boolean,
    readonly byRule = false,
  ) {
    super(message);
    this.name = "RemoteFailure";
  }
}

/** The backend's refusals of what a member may write: a right not given, the owner's work, a receipt link of another sale. */
const RULE_REFUSALS = new Set(["not_allowed", "owner_only", "receipt_token_taken"]);

/**
 * Whether the backend's own rules refused the rows: they will be refused however often they
 * are sent, unlike rows the backend could not read (a column it does not know yet).
 */
export function refusedByRule(status: number, code: string, message: string): boolean {
  if (!RULE_REFUSALS.has(message)) return false;
  return (status === 403 && code === "42501") || (status === 409 && code === "23505");
}

/** Ids per request when rows are read by id: well inside the length of an address. */
export const ROWS_BY_ID = 100;

/**
 * Whether a refusal was caused by rows of the request rather than by the request: a column the
 * backend does not know, a value it cannot read, a failed check or key, a row naming a business
 * the caller may not write, a row a helper's rights or the owner's own work forbid. Refusals of
 * the caller (a suspended business, not the owner, an expired session), failures of the backend
 * and of the network are not.
 */
export function refusalBelongsToRows(status: number, code: string, message: string): boolean {
  // A helper's missing right is judged row by row (one sale left owed, one product edit, one void).
  if (status === 403) return code === "42501" && (/row-level security/.test(message) || message === "not_allowed" || message === "owner_only");
  if (status !== 400 && status !== 409) return false;
  return code === "PGRST204" || code === "42703" || /^2[23][0-9A-Z]{3}$/.test(code);
}

/** The backend's time of a stamp (`YYYY-MM-DDTHH:MM:SS.ffffffZ`) in epoch ms, or NaN. */
function stampMs(stamp: unknown): number {
  return typeof stamp === "string" ? Date.parse(stamp) : NaN;
}

function failure(error: { message?: string } | null | undefined, fallback: string): Error {
  return new Error(error?.message || fallback);
}

/**
 * The synchronisation's adapter over a backend client. `clock` is this device's clock; the
 * backend's is read from the stamps an upsert answers with (taken at write time, halfway
 * through the round trip).
 */
export function createRemote(client: SupabaseClient, clock: () => number = Date.now): Remote {
  let offset: number | null = null;
  return {
    clockOffset: () => offset,

    async upsert(table, rows) {
      if (rows.length === 0) return;
      const sent = clock();
      // Activity entries too go down the update path: the backend keeps their first copy and
      // stamps it anew, so that a device holding a later copy receives the first.
      const { data, error, status } = await client.from(table).upsert(rows, { onConflict: "id" }).select("server_updated_at");
      if (error) {
        const code = typeof error.code === "string" ? error.code : "";
        const message = error.message || `Could not send ${table}`;
        throw new RemoteFailure(message, code, status, refusalBelongsToRows(status, code, message), refusedByRule(status, code, message));
      }
      const stamps = ((data ?? []) as { server_updated_at?: unknown }[]).map((r) => stampMs(r.server_updated_at)).filter(Number.isFinite);
      if (stamps.length) offset = Math.max(...stamps) - (sent + clock()) / 2;
    },

    async fetchPage(table, businessId, cursor, after, limit) {
      // Keyset paging: a row changed while the pages are read moves to the end of the order
      // and is read again there, instead of shifting the pages under an offset and being
      // skipped. The backend's function reads each page by the table's pull index from the
      // previous row on, whatever its statistics say of the table.
      const { data, error } = await client.rpc(
        "pull_page",
        // Left out (not null) without a previous row: a read's arguments travel in its address.
        { p_table: table, p_business: businessId, p_cursor: cursor, p_after_stamp: after?.server_updated_at, p_after_id: after?.id, p_limit: limit },
        { get: true },
      );
      if (error) throw failure(error, `Could not read ${table}`);
      return (data ?? []) as RemoteRow[];
    },

    async notePulled(businessId, stamp) {
      const { error } = await client.rpc("note_pulled", { p_business: businessId, p_stamp: stamp });
      if (error) throw failure(error, "Could not say what was pulled");
    },

    async fetchRows(table, businessId, ids) {
      const rows: RemoteRow[] = [];
      for (let i = 0; i < ids.length; i += ROWS_BY_ID) {
        const { data, error } = await client
          .from(table)
          .select("*")
          .eq(table === "businesses" ? "id" : "business_id", businessId)
          .in("id", ids.slice(i, i + ROWS_BY_ID));
        if (error) throw failure(error, `Could not read ${table}`);
        rows.push(...((data ?? []) as RemoteRow[]));
      }
      return rows;
    },
  };
}
