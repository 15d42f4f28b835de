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

/** One record of an act, as it stands on the device. */
export interface PushRow {
  table: SyncTable;
  row: object;
}

/** The records one write transaction changed, in the order the backend is to apply them. */
export interface PushAct {
  rows: PushRow[];
}

/**
 * What became of an act: it landed whole, or the backend refused it at one of its rows (then
 * nothing of it was stored), for the reason in `failure`.
 */
export type ActOutcome = { ok: true } | { ok: false; table: string | null; id: string | null; failure: RemoteFailure };

/** The operations the synchronisation needs of the backend. */
export interface Remote {
  /**
   * Applies acts, each whole or not at all: every row of an act inserts or replaces its record
   * by id (activity entries: the first copy stays), in the order given. Answers one outcome per
   * act, in order. Fails with a `RemoteFailure` when the request as a whole failed (then no act
   * landed).
   */
  pushActs(acts: readonly PushAct[]): Promise<ActOutcome[]>;
  /**
   * Rows of the business changed after `cursor`, ordered by (server_updated_at, id); with
   * `after`, only those that follow that row. At most `limit` rows; [] when none.
   */
  fetchPage(table: SyncTable, businessId: string, cursor: string, after: PageAfter | null, limit: number): Promise<RemoteRow[]>;
  /** The stored rows of the business with these ids (those it has); [] when none. */
  fetchRows?(table: SyncTable, businessId: string, ids: string[]): Promise<RemoteRow[]>;
  /**
   * How far the backend's clock is ahead of this device's, in ms (negative: behind), as last
   * read from the answer to the acts last sent; null before any answer.
   */
  clockOffset?(): number | null;
  /**
   * Claims a device code in the shop for the claimer `device`: true when the code is that
   * claimer's, false when another device of the shop numbers with it.
   */
  claimDeviceCode?(businessId: string, code: string, device: string): Promise<boolean>;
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

/**
 * The backend's refusals of what a member may write, with the status and code each comes
 * with: a right not given, the owner's work, a receipt link of another sale, and a value
 * beyond what a row may hold (a non-finite amount, a time far out, a text or row too long).
 */
const RULE_REFUSALS: ReadonlyMap<string, readonly [number, string]> = new Map([
  ["not_allowed", [403, "42501"]],
  ["owner_only", [403, "42501"]],
  ["receipt_token_taken", [409, "23505"]],
  ["out_of_bounds", [400, "22023"]],
]);

/**
 * Whether the backend's own rules refused the rows: they will be refused however often they
 * are sent, unlike rows the backend could not read (a column it does not know yet).
 */
export function refusedByRule(status: number, code: string, message: string): boolean {
  const rule = RULE_REFUSALS.get(message);
  return rule !== undefined && rule[0] === status && rule[1] === code;
}

/**
 * The HTTP status a direct write would have been answered with for a database error of this
 * SQLSTATE, so that an act's refusal is read as the same refusal of a direct write would be.
 */
export function statusOfCode(code: string): number {
  if (code === "42501") return 403;
  if (code === "23505" || code === "23503") return 409;
  if (/^(22|23|42)/.test(code)) return 400;
  return 500;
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
 * backend's is read from the stamps the acts it applied were given (taken at write time, halfway
 * through the round trip).
 */
export function createRemote(client: SupabaseClient, clock: () => number = Date.now): Remote {
  let offset: number | null = null;
  // The business row comes through a call that notes which version this member was served:
  // the backend judges a helper's writes by it (what the table shows a helper, it shows only
  // once it judges the helper by it).
  const businessRow = async (businessId: string, after: string): Promise<RemoteRow[]> => {
    const { data, error } = await client.rpc("pull_business", { p_business: businessId, p_after: after });
    if (error) throw failure(error, "Could not read businesses");
    return (Array.isArray(data) ? data : []) as RemoteRow[];
  };
  return {
    clockOffset: () => offset,

    async pushActs(acts) {
      if (acts.length === 0) return [];
      const sent = clock();
      const { data, error, status } = await client.rpc("push_acts", { p_acts: acts });
      if (error) {
        const code = typeof error.code === "string" ? error.code : "";
        const message = error.message || "Could not send the changes";
        throw new RemoteFailure(message, code, status, false);
      }
      const answer = (data ?? {}) as { acts?: unknown; stamp?: unknown };
      const outcomes = Array.isArray(answer.acts) ? (answer.acts as Record<string, unknown>[]) : [];
      if (outcomes.length !== acts.length) throw new RemoteFailure("The backend answered for other acts than were sent", "", status, false);
      const stamp = stampMs(answer.stamp);
      if (Number.isFinite(stamp)) offset = stamp - (sent + clock()) / 2;
      return outcomes.map((o): ActOutcome => {
        if (o.ok === true) return { ok: true };
        const code = typeof o.code === "string" ? o.code : "";
        const message = typeof o.message === "string" && o.message ? o.message : "Could not send the changes";
        const httpStatus = statusOfCode(code);
        return {
          ok: false,
          table: typeof o.table === "string" ? o.table : null,
          id: typeof o.id === "string" ? o.id : null,
          failure: new RemoteFailure(message, code, httpStatus, refusalBelongsToRows(httpStatus, code, message), refusedByRule(httpStatus, code, message)),
        };
      });
    },

    async fetchPage(table, businessId, cursor, after, limit) {
      if (table === "businesses") return businessRow(businessId, after ? after.server_updated_at : cursor);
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

    async claimDeviceCode(businessId, code, device) {
      const { data, error } = await client.rpc("claim_device_code", { p_business: businessId, p_code: code, p_device: device });
      if (error) throw failure(error, "Could not claim the device code");
      return data === true;
    },

    async fetchRows(table, businessId, ids) {
      if (table === "businesses") return ids.includes(businessId) ? businessRow(businessId, "") : [];
      const rows: RemoteRow[] = [];
      for (let i = 0; i < ids.length; i += ROWS_BY_ID) {
        const { data, error } = await client
          .from(table)
          .select("*")
          .eq("business_id", businessId)
          .in("id", ids.slice(i, i + ROWS_BY_ID));
        if (error) throw failure(error, `Could not read ${table}`);
        rows.push(...((data ?? []) as RemoteRow[]));
      }
      return rows;
    },
  };
}
