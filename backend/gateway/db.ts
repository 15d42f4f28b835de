// Runs each request in its own transaction under the caller's role and claims, the way
// PostgREST does, so that row-level security and the RPC functions see the same caller.
import pg from "pg";
import type { Caller } from "./caller";

export interface DbConfig {
  host: string;
  port: number;
  database: string;
}

export const STATEMENT_TIMEOUT = "15s";

const guarded = new WeakSet<object>();

/** A connection that dies while it is checked out reports through the query it was running;
 * the bare 'error' event it also emits must not end the process. */
export function guard<C extends pg.ClientBase>(client: C): C {
  if (!guarded.has(client)) {
    guarded.add(client);
    client.on("error", () => {});
  }
  return client;
}

export class Database {
  readonly pool: pg.Pool;

  constructor(config: DbConfig, user = "authenticator", max = 20) {
    this.pool = new pg.Pool({ ...config, user, max, idleTimeoutMillis: 30_000 });
    // A broken idle connection must not take the process down.
    this.pool.on("error", () => {});
  }

  async asCaller<T>(caller: Caller, readOnly: boolean, fn: (client: pg.PoolClient) => Promise<T>): Promise<T> {
    const client = guard(await this.pool.connect());
    let broken: Error | undefined;
    try {
      await client.query(readOnly ? "BEGIN READ ONLY" : "BEGIN");
      try {
        await client.query(
          `SELECT set_config('role', $1, true), set_config('request.jwt.claims', $2, true),
                  set_config('statement_timeout', $3, true), set_config('request.headers', $4, true)`,
          [caller.role, JSON.stringify(caller.claims), STATEMENT_TIMEOUT, JSON.stringify(caller.headers ?? {})],
        );
        const out = await fn(client);
        await client.query("COMMIT");
        return out;
      } catch (e) {
        await client.query("ROLLBACK").catch((re: Error) => {
          broken = re;
        });
        throw e;
      }
    } catch (e) {
      if (!(e as { code?: unknown }).code) broken = e as Error;
      throw e;
    } finally {
      client.release(broken);
    }
  }

  async close(): Promise<void> {
    await this.pool.end();
  }
}
