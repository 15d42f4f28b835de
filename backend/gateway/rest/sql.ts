// Builds SQL from parsed requests. Names are looked up in the catalog and quoted; every value
// the request carries becomes a bound parameter.
import { restError } from "../http";
import { quoteIdent, type Catalog, type Table } from "./catalog";
import type { Condition, Field, OrderItem, ReadQuery, SelectItem } from "./query";

export class Params {
  values: unknown[] = [];
  add(v: unknown): string {
    this.values.push(v);
    return "$" + this.values.length;
  }
}

export function findTable(catalog: Catalog, name: string): Table {
  const t = catalog.tables.get(name);
  if (!t) {
    throw restError(400, "PGRST205", `Could not find the table '${catalog.schema}.${name.slice(0, 80)}' in the schema cache`);
  }
  return t;
}

function column(table: Table, name: string): string {
  if (!table.columns.has(name)) {
    throw restError(400, "42703", `column ${table.name}.${name.slice(0, 80)} does not exist`);
  }
  return quoteIdent(name);
}

function fieldSql(table: Table, f: Field, p: Params): string {
  let sql = column(table, f.column);
  for (const step of f.path) {
    const key = /^-?\d{1,9}$/.test(step.key) ? `${p.add(Number(step.key))}::int` : `${p.add(step.key)}::text`;
    sql = `(${sql}${step.arrow}${key})`;
  }
  return sql;
}

const COMPARE: Record<string, string> = { eq: "=", neq: "<>", gt: ">", gte: ">=", lt: "<", lte: "<=", cs: "@>", cd: "<@", ov: "&&", isdistinct: "IS DISTINCT FROM" };
const TEXT_MATCH: Record<string, string> = { like: "LIKE", ilike: "ILIKE", match: "~", imatch: "~*" };

/**
 * Recognises the keyset step `or=(a.gt.X,and(a.eq.X,b.gt.Y))` (or its `lt` mirror) and
 * answers it as the row comparison `(a, b) > (X, Y)`, which means the same but lets an index
 * on (…, a, b) start at the cursor instead of reading every later row on each page.
 */
function keysetSql(table: Table, c: Condition, p: Params): string | null {
  if (c.kind !== "logic" || c.op !== "or" || c.negate || c.children.length !== 2) return null;
  const plain = (x: Condition | undefined): x is Extract<Condition, { kind: "filter" }> =>
    !!x && x.kind === "filter" && !x.negate && x.field.path.length === 0 && typeof x.value === "string";
  const first = c.children.find((x) => x.kind === "filter");
  const group = c.children.find((x) => x.kind === "logic");
  if (!plain(first) || !group || group.kind !== "logic" || group.op !== "and" || group.negate || group.children.length !== 2) return null;
  if (first.op !== "gt" && first.op !== "lt") return null;
  const eq = group.children.find((x) => plain(x) && x.op === "eq" && x.field.column === first.field.column);
  const next = group.children.find((x) => x !== eq);
  if (!plain(eq) || !plain(next) || eq.value !== first.value || next.field.column === first.field.column) return null;
  const ops = first.op === "gt" ? { gt: ">", gte: ">=" } : { lt: "<", lte: "<=" };
  const op = (ops as unknown as Record<string, string>)[next.op];
  if (!op) return null;
  const a = column(table, first.field.column);
  const b = column(table, next.field.column);
  return `(${a}, ${b}) ${op} (${p.add(first.value)}, ${p.add(next.value)})`;
}

function conditionSql(table: Table, c: Condition, p: Params): string {
  const keyset = keysetSql(table, c, p);
  if (keyset) return keyset;
  if (c.kind === "logic") {
    const parts = c.children.map((ch) => conditionSql(table, ch, p));
    const joined = `(${parts.join(c.op === "and" ? " AND " : " OR ")})`;
    return c.negate ? `NOT ${joined}` : joined;
  }
  const f = fieldSql(table, c.field, p);
  let sql: string;
  if (c.op === "is") {
    const v = String(c.value).toLowerCase();
    sql = v === "null" ? `${f} IS NULL` : v === "not_null" ? `${f} IS NOT NULL` : v === "true" ? `${f} IS TRUE` : v === "false" ? `${f} IS FALSE` : `${f} IS UNKNOWN`;
  } else if (c.op === "in") {
    sql = `${f} = ANY(${p.add(c.value)})`;
  } else if (c.op in TEXT_MATCH) {
    const v = c.op === "like" || c.op === "ilike" ? String(c.value).replace(/\*/g, "%") : String(c.value);
    sql = `${f}::text ${TEXT_MATCH[c.op]} ${p.add(v)}::text`;
  } else if (c.op === "cs" || c.op === "cd" || c.op === "ov") {
    sql = `${f} ${COMPARE[c.op]} ${p.add(c.value)}`;
  } else {
    sql = `${f} ${COMPARE[c.op]} ${p.add(c.value)}`;
  }
  return c.negate ? `NOT (${sql})` : sql;
}

export function whereSql(table: Table, where: Condition[], p: Params): string {
  if (where.length === 0) return "";
  return " WHERE " + where.map((c) => conditionSql(table, c, p)).join(" AND ");
}

export function orderSql(table: Table, order: OrderItem[], p: Params): string {
  if (order.length === 0) return "";
  return " ORDER BY " + order
    .map((o) => `${fieldSql(table, o.field, p)} ${o.desc ? "DESC" : "ASC"}${o.nulls ? ` NULLS ${o.nulls.toUpperCase()}` : ""}`)
    .join(", ");
}

const MAX_SELECT = 50;

/** The JSON object of one row, built over the row alias `alias`. */
export function rowJsonSql(table: Table, select: SelectItem[], alias: string, p: Params, stripNulls: boolean): string {
  let sql: string;
  if (select.length === 1 && select[0].kind === "star") {
    sql = `row_to_json(${alias})`;
  } else {
    const pairs: string[] = [];
    const seen = new Set<string>();
    for (const item of select) {
      if (item.kind === "star") {
        for (const name of table.order) {
          if (seen.has(name)) continue;
          seen.add(name);
          pairs.push(`${p.add(name)}::text, ${alias}.${quoteIdent(name)}`);
        }
        continue;
      }
      const f = item.field;
      let expr = `${alias}.${column(table, f.column)}`;
      for (const step of f.path) {
        const key = /^-?\d{1,9}$/.test(step.key) ? `${p.add(Number(step.key))}::int` : `${p.add(step.key)}::text`;
        expr = `(${expr}${step.arrow}${key})`;
      }
      if (item.cast) expr = `(${expr})::${item.cast}`;
      const key = item.alias ?? (f.path.length ? f.path[f.path.length - 1].key : f.column);
      if (seen.has(key)) continue;
      seen.add(key);
      pairs.push(`${p.add(key)}::text, ${expr}`);
    }
    if (pairs.length > MAX_SELECT) throw restError(400, "PGRST100", `A select list may name at most ${MAX_SELECT} columns`);
    sql = `json_build_object(${pairs.join(", ")})`;
  }
  return stripNulls ? `json_strip_nulls(${sql})` : sql;
}

export interface Built {
  sql: string;
  params: unknown[];
}

export function buildSelect(table: Table, q: ReadQuery, limit: number, withCount: boolean, stripNulls: boolean): Built {
  const p = new Params();
  const from = `${quoteIdent("public")}.${quoteIdent(table.name)}`;
  const where = whereSql(table, q.where, p);
  const order = orderSql(table, q.order, p);
  const page = ` LIMIT ${p.add(limit)} OFFSET ${p.add(q.offset)}`;
  // The JSON is built over the page's rows only: built inside the subquery, it would be made
  // for every matching row before the sort and the limit.
  const json = rowJsonSql(table, q.select, "_r", p, stripNulls);
  let count = "NULL::bigint";
  if (withCount) {
    // The count reuses the parameters of the page's own filters.
    count = `(SELECT count(*) FROM ${from} AS _t${where})`;
  }
  const sql = `SELECT coalesce(json_agg(${json}), '[]')::text AS body, count(*)::int AS n, ${count} AS total
    FROM (SELECT _t.* FROM ${from} AS _t${where}${order}${page}) AS _r`;
  return { sql, params: p.values };
}

/** Columns of a write: the `columns` parameter, or every key of the body's objects. */
export function writeColumns(table: Table, rows: Record<string, unknown>[], columns: string[] | null): string[] {
  const names = columns ?? [...new Set(rows.flatMap((r) => Object.keys(r)))];
  for (const n of names) {
    if (!table.columns.has(n)) {
      throw restError(400, "PGRST204", `Could not find the '${n.slice(0, 80)}' column of '${table.name}' in the schema cache`);
    }
  }
  return names;
}

export type Resolution = "merge" | "ignore" | null;

/**
 * The columns duplicates are resolved on. Records are keyed by (business_id, id); a client
 * that names only `id` (upsert by id) means its business's record of that id, so a part of
 * the primary key stands for the whole key when no unique index matches it exactly and the
 * rows carry the rest of the key.
 */
export function conflictTarget(table: Table, onConflict: string[] | null, cols: string[]): string[] {
  if (!onConflict) return table.primaryKey;
  const same = (a: string[], b: string[]) => a.length === b.length && a.every((x) => b.includes(x));
  if (table.uniqueKeys.some((k) => same(k, onConflict))) return onConflict;
  const pk = table.primaryKey;
  if (onConflict.length < pk.length && onConflict.every((c) => pk.includes(c)) && pk.every((c) => cols.includes(c))) return pk;
  return onConflict;
}

export function buildInsert(
  table: Table, rows: Record<string, unknown>[], cols: string[], resolution: Resolution,
  onConflict: string[] | null, returning: { select: SelectItem[]; stripNulls: boolean } | null,
): Built {
  const p = new Params();
  const target = `${quoteIdent("public")}.${quoteIdent(table.name)}`;
  const list = cols.map(quoteIdent).join(", ");
  const payload = p.add(JSON.stringify(rows));
  let sql = cols.length
    ? `INSERT INTO ${target} AS _t (${list}) SELECT ${list} FROM json_populate_recordset(NULL::${target}, ${payload}::json)`
    : `INSERT INTO ${target} AS _t DEFAULT VALUES`;
  if (resolution) {
    const keys = conflictTarget(table, onConflict, cols);
    if (keys.length === 0) throw restError(400, "PGRST100", `Table '${table.name}' has no primary key to resolve duplicates on`);
    const keyList = keys.map((k) => column(table, k)).join(", ");
    const updates = cols.filter((c) => !keys.includes(c));
    if (resolution === "ignore" || updates.length === 0) sql += ` ON CONFLICT (${keyList}) DO NOTHING`;
    else sql += ` ON CONFLICT (${keyList}) DO UPDATE SET ${updates.map((c) => `${quoteIdent(c)} = EXCLUDED.${quoteIdent(c)}`).join(", ")}`;
  }
  return finishWrite(table, sql, p, returning);
}

export function buildUpdate(
  table: Table, row: Record<string, unknown>, cols: string[], where: Condition[],
  returning: { select: SelectItem[]; stripNulls: boolean } | null,
): Built {
  const p = new Params();
  const target = `${quoteIdent("public")}.${quoteIdent(table.name)}`;
  const list = cols.map(quoteIdent).join(", ");
  const payload = p.add(JSON.stringify(row));
  const w = whereSql(table, where, p);
  const set = cols.length === 1
    ? `${list} = (SELECT ${list} FROM json_populate_record(NULL::${target}, ${payload}::json))`
    : `(${list}) = (SELECT ${list} FROM json_populate_record(NULL::${target}, ${payload}::json))`;
  return finishWrite(table, `UPDATE ${target} AS _t SET ${set}${w}`, p, returning);
}

export function buildDelete(table: Table, where: Condition[], returning: { select: SelectItem[]; stripNulls: boolean } | null): Built {
  const p = new Params();
  const target = `${quoteIdent("public")}.${quoteIdent(table.name)}`;
  const w = whereSql(table, where, p);
  return finishWrite(table, `DELETE FROM ${target} AS _t${w}`, p, returning);
}

function finishWrite(table: Table, statement: string, p: Params, returning: { select: SelectItem[]; stripNulls: boolean } | null): Built {
  if (!returning) {
    return { sql: `WITH _w AS (${statement} RETURNING 1) SELECT NULL::text AS body, count(*)::int AS n, NULL::bigint AS total FROM _w`, params: p.values };
  }
  const json = rowJsonSql(table, returning.select, "_w", p, returning.stripNulls);
  return {
    sql: `WITH _w AS (${statement} RETURNING _t.*) SELECT coalesce(json_agg(${json}), '[]')::text AS body, count(*)::int AS n, NULL::bigint AS total FROM _w`,
    params: p.values,
  };
}
