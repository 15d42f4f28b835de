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
  /** Inserts or replaces rows by id (activity entries: the first copy stays). */
  upsert(table: SyncTable, rows: object[]): Promise<void>;
  /**
   * Rows of the business changed after `cursor`, ordered by (server_updated_at, id); with
   * `after`, only those that follow that row. At most `limit` rows; [] when none.
   */
  fetchPage(table: SyncTable, businessId: string, cursor: string, after: PageAfter | null, limit: number): Promise<RemoteRow[]>;
}

/** A value inside a PostgREST logic tree, quoted so that commas, dots or brackets stay data. */
function quoted(value: string): string {
  return `"${value.replace(/\\/g, "\\\\").replace(/"/g, '\\"')}"`;
}

function failure(error: { message?: string } | null | undefined, fallback: string): Error {
  return new Error(error?.message || fallback);
}

/** The synchronisation's adapter over a backend client. */
export function createRemote(client: SupabaseClient): Remote {
  return {
    async upsert(table, rows) {
      if (rows.length === 0) return;
      const { error } = await client
        .from(table)
        .upsert(rows, table === "activity_log" ? { onConflict: "id", ignoreDuplicates: true } : { onConflict: "id" });
      if (error) throw failure(error, `Could not send ${table}`);
    },

    async fetchPage(table, businessId, cursor, after, limit) {
      let q = client
        .from(table)
        .select("*")
        .eq(table === "businesses" ? "id" : "business_id", businessId);
      // Keyset paging: a row changed while the pages are read moves to the end of the order
      // and is read again there, instead of shifting the pages under an offset and being
      // skipped.
      q = after
        ? q.or(
            `server_updated_at.gt.${quoted(after.server_updated_at)},` +
              `and(server_updated_at.eq.${quoted(after.server_updated_at)},id.gt.${quoted(after.id)})`,
          )
        : q.gt("server_updated_at", cursor);
      const { data, error } = await q.order("server_updated_at", { ascending: true }).order("id", { ascending: true }).range(0, limit - 1);
      if (error) throw failure(error, `Could not read ${table}`);
      return (data ?? []) as RemoteRow[];
    },
  };
}
