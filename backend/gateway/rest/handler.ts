// REST over tables and rpc/<name>, in the PostgREST dialect the client library speaks.
import type http from "node:http";
import type pg from "pg";
import { HttpError, parseJsonBody, preferences, readBody, restError, send, header } from "../http";
import type { Caller } from "../caller";
import { guard, type Database } from "../db";
import { loadCatalog, quoteIdent, type Catalog, type DbFunction } from "./catalog";
import { fromPgError } from "./errors";
import { checkText, parseQuery, type ReadQuery, type SelectItem } from "./query";
import { buildDelete, buildInsert, buildSelect, buildUpdate, findTable, writeColumns, type Resolution } from "./sql";

export const MAX_ROWS = 1000;

export class RestApi {
  private catalog: Catalog | null = null;

  constructor(private db: Database) {}

  async reload(): Promise<void> {
    const client = guard(await this.db.pool.connect());
    try {
      this.catalog = await loadCatalog(client);
    } finally {
      client.release();
    }
  }

  private async cat(): Promise<Catalog> {
    if (!this.catalog) await this.reload();
    return this.catalog!;
  }

  async handle(req: http.IncomingMessage, res: http.ServerResponse, path: string, url: URL, caller: Caller): Promise<void> {
    const method = req.method ?? "GET";
    for (const h of ["accept-profile", "content-profile"]) {
      const profile = header(req, h);
      if (profile !== undefined && profile !== "public") {
        throw restError(406, "PGRST106", "The schema must be one of the following: public", null, null);
      }
    }
    const name = decodeSegment(path);
    if (name.startsWith("rpc/")) {
      await this.rpc(req, res, decodeSegment(name.slice(4)), url, caller, method);
      return;
    }
    if (name === "" || name.includes("/")) throw restError(400, "PGRST125", "Invalid path specified in request URL");
    const catalog = await this.cat();
    const table = findTable(catalog, name);
    const prefs = preferences(req);
    const q = parseQuery(url.searchParams);
    const stripNulls = /nulls=stripped/.test(header(req, "accept") ?? "");
    const single = /application\/vnd\.pgrst\.object\+json/.test(header(req, "accept") ?? "");
    const representation = prefs.get("return") === "representation";
    const returning = representation ? { select: q.select, stripNulls } : null;

    let built;
    let readOnly = false;
    let first = 0;
    let okStatus = 200;
    if (method === "GET" || method === "HEAD") {
      const range = rangeHeader(req);
      let limit = Math.min(q.limit ?? MAX_ROWS, MAX_ROWS);
      let offset = q.offset;
      if (range) {
        offset = offset || range.from;
        if (range.to !== null) limit = Math.min(limit, range.to - range.from + 1);
      }
      built = buildSelect(table, { ...q, offset }, limit, prefs.get("count") === "exact", stripNulls);
      first = offset;
      readOnly = true;
    } else if (method === "POST") {
      const body = parseJsonBody(await readBody(req));
      const rows = Array.isArray(body) ? body : body === undefined ? null : [body];
      if (!rows || rows.some((r) => r === null || typeof r !== "object" || Array.isArray(r))) {
        throw restError(400, "PGRST102", "Empty or invalid json");
      }
      checkValues(rows);
      const cols = writeColumns(table, rows as Record<string, unknown>[], q.columns);
      const asked = prefs.get("resolution");
      const resolution: Resolution = asked === "merge-duplicates" ? "merge" : asked === "ignore-duplicates" ? "ignore" : null;
      if (q.onConflict) q.onConflict.forEach((c) => { checkText(c); if (!table.columns.has(c)) throw restError(400, "42703", `column ${table.name}.${c.slice(0, 80)} does not exist`); });
      built = buildInsert(table, rows as Record<string, unknown>[], cols, resolution, q.onConflict, returning);
      okStatus = 201;
    } else if (method === "PATCH") {
      const body = parseJsonBody(await readBody(req));
      if (!body || typeof body !== "object" || Array.isArray(body)) throw restError(400, "PGRST102", "Empty or invalid json");
      checkValues([body]);
      if (q.where.length === 0) throw restError(400, "21000", "UPDATE requires a WHERE clause");
      const cols = writeColumns(table, [body as Record<string, unknown>], q.columns);
      if (cols.length === 0) throw restError(400, "PGRST102", "Empty or invalid json");
      built = buildUpdate(table, body as Record<string, unknown>, cols, q.where, returning);
      okStatus = representation ? 200 : 204;
    } else if (method === "DELETE") {
      if (q.where.length === 0) throw restError(400, "21000", "DELETE requires a WHERE clause");
      built = buildDelete(table, q.where, returning);
      okStatus = representation ? 200 : 204;
    } else {
      throw restError(405, "PGRST117", `Unsupported HTTP method: ${method.slice(0, 20)}`);
    }

    const wantsOne = single && (readOnly || representation);
    // Asked for one object, a write that touched another number of rows is undone.
    const result = await this.run(caller, readOnly, built.sql, built.params, (r) => {
      if (wantsOne && r.n !== 1) {
        throw new HttpError(406, { code: "PGRST116", message: "JSON object requested, multiple (or no) rows returned", details: `The result contains ${r.n} rows`, hint: null });
      }
    });
    const n: number = result.n;
    const total = result.total === null ? null : Number(result.total);
    const headers: Record<string, string> = {};
    headers["content-range"] = n > 0 ? `${first}-${first + n - 1}/${total ?? "*"}` : `*/${total ?? "*"}`;
    if (wantsOne) {
      const obj = JSON.stringify(JSON.parse(result.body)[0]);
      send(res, okStatus, method === "HEAD" ? null : obj, { ...headers, "content-type": "application/vnd.pgrst.object+json; charset=utf-8" });
      return;
    }
    if (readOnly) {
      send(res, okStatus, method === "HEAD" ? null : result.body, headers);
    } else if (representation) {
      send(res, okStatus, result.body, headers);
    } else {
      send(res, okStatus === 200 ? 204 : okStatus, null, headers);
    }
  }

  private async run(
    caller: Caller, readOnly: boolean, sql: string, params: unknown[],
    check?: (r: { body: string; n: number; total: string | null }) => void,
  ): Promise<{ body: string; n: number; total: string | null }> {
    try {
      return await this.db.asCaller(caller, readOnly, async (c: pg.PoolClient) => {
        const row = (await c.query(sql, params)).rows[0];
        check?.(row);
        return row;
      });
    } catch (e) {
      if (e instanceof HttpError) throw e;
      throw fromPgError(e, caller.role);
    }
  }

  private async rpc(req: http.IncomingMessage, res: http.ServerResponse, name: string, url: URL, caller: Caller, method: string): Promise<void> {
    checkText(name);
    let args: Record<string, unknown>;
    if (method === "POST") {
      const body = parseJsonBody(await readBody(req));
      if (body === undefined) args = {};
      else if (body && typeof body === "object" && !Array.isArray(body)) args = body as Record<string, unknown>;
      else throw restError(400, "PGRST102", "Empty or invalid json");
    } else if (method === "GET" || method === "HEAD") {
      args = {};
      for (const [k, v] of url.searchParams) args[k] = v;
    } else {
      throw restError(405, "PGRST117", `Unsupported HTTP method: ${method.slice(0, 20)}`);
    }
    checkValues([args]);
    const catalog = await this.cat();
    const fn = pickFunction(catalog, name, Object.keys(args));
    if ((method === "GET" || method === "HEAD") && fn.volatile) {
      throw restError(405, "PGRST101", "Cannot use the GET method on a function that changes data; use POST");
    }
    const params: unknown[] = [];
    const named = Object.keys(args).map((k) => {
      const a = fn.args.find((x) => x.name === k)!;
      params.push(argValue(args[k], a.type));
      return `${quoteIdent(k)} => $${params.length}::${a.type}`;
    });
    const call = `${quoteIdent("public")}.${quoteIdent(fn.name)}(${named.join(", ")})`;
    let sql: string;
    if (fn.returnsSet || fn.returnsRows) {
      sql = fn.returnsSet
        ? `SELECT coalesce(json_agg(_f), '[]')::text AS body FROM ${call} AS _f`
        : `SELECT row_to_json(_f)::text AS body FROM ${call} AS _f`;
    } else {
      sql = `SELECT to_json(${call})::text AS body`;
    }
    const readOnly = method === "GET" || method === "HEAD";
    const out = await this.run(caller, readOnly, sql, params);
    if (fn.returnType === "void") {
      send(res, 204, null);
      return;
    }
    send(res, 200, method === "HEAD" ? null : (out.body ?? "null"));
  }
}

function decodeSegment(s: string): string {
  try {
    const d = decodeURIComponent(s);
    checkText(d);
    return d;
  } catch (e) {
    if (e instanceof HttpError) throw e;
    throw restError(400, "PGRST100", "Malformed path");
  }
}

function rangeHeader(req: http.IncomingMessage): { from: number; to: number | null } | null {
  const raw = header(req, "range");
  if (!raw) return null;
  const m = /^(?:items=)?\s*(\d{1,9})-(\d{0,9})\s*$/.exec(raw);
  if (!m) throw restError(416, "PGRST103", "Requested range not satisfiable", raw.slice(0, 40));
  const from = Number(m[1]);
  const to = m[2] === "" ? null : Number(m[2]);
  if (to !== null && to < from) throw restError(416, "PGRST103", "Requested range not satisfiable", raw.slice(0, 40));
  return { from, to };
}

/** Strings with NUL characters cannot be stored; refuse them before the database does. */
function checkValues(values: unknown[]): void {
  const walk = (v: unknown, depth: number): void => {
    if (depth > 64) throw restError(400, "PGRST102", "JSON nested too deeply");
    if (typeof v === "string") checkText(v);
    else if (Array.isArray(v)) v.forEach((x) => walk(x, depth + 1));
    else if (v && typeof v === "object") {
      for (const [k, x] of Object.entries(v)) {
        checkText(k);
        walk(x, depth + 1);
      }
    }
  };
  values.forEach((v) => walk(v, 0));
}

function pickFunction(catalog: Catalog, name: string, keys: string[]): DbFunction {
  const candidates = catalog.functions.get(name) ?? [];
  const fit = candidates.filter(
    (f) => keys.every((k) => f.args.some((a) => a.name === k)) && f.args.every((a) => a.hasDefault || keys.includes(a.name)),
  );
  if (fit.length === 0) {
    throw new HttpError(404, {
      code: "PGRST202",
      message: `Could not find the function ${catalog.schema}.${name.slice(0, 80)}(${keys.map((k) => k.slice(0, 40)).join(", ")}) in the schema cache`,
      details: null,
      hint: null,
    });
  }
  if (fit.length > 1) {
    throw new HttpError(300, { code: "PGRST203", message: `Could not choose the best candidate function between several for ${name}`, details: null, hint: null });
  }
  return fit[0];
}

function argValue(v: unknown, type: string): unknown {
  if (v === null || v === undefined) return null;
  if (type === "json" || type === "jsonb") return JSON.stringify(v);
  if (Array.isArray(v) && type.endsWith("[]")) return v;
  if (typeof v === "object") return JSON.stringify(v);
  return String(v);
}

export type { ReadQuery, SelectItem };
