// Parsing of the PostgREST query syntax that the client library sends: select lists,
// filters, logic trees, ordering and paging. Parsing only; names are checked against the
// catalog when the SQL is built.
import { restError } from "../http";

export interface PathStep {
  arrow: "->" | "->>";
  key: string;
}

export interface Field {
  column: string;
  path: PathStep[];
}

export interface Filter {
  kind: "filter";
  field: Field;
  negate: boolean;
  op: string;
  value: string | string[];
}

export interface Logic {
  kind: "logic";
  op: "and" | "or";
  negate: boolean;
  children: Condition[];
}

export type Condition = Filter | Logic;

export type SelectItem = { kind: "star" } | { kind: "field"; field: Field; alias: string | null; cast: string | null };

export interface OrderItem {
  field: Field;
  desc: boolean;
  nulls: "first" | "last" | null;
}

export const OPERATORS = new Set(["eq", "neq", "gt", "gte", "lt", "lte", "like", "ilike", "match", "imatch", "in", "is", "isdistinct", "cs", "cd", "ov"]);
const IS_VALUES = new Set(["null", "not_null", "true", "false", "unknown"]);

/** Casts a select list may ask for, with the type they stand for. */
export const CASTS: Record<string, string> = {
  text: "text", int: "integer", int4: "integer", integer: "integer", int8: "bigint", bigint: "bigint",
  numeric: "numeric", float8: "double precision", float: "double precision", bool: "boolean",
  boolean: "boolean", json: "json", jsonb: "jsonb", uuid: "uuid", date: "date",
  timestamptz: "timestamptz", timestamp: "timestamp",
};

export const MAX_NAME = 200;

function bad(message: string, details: string | null = null): never {
  throw restError(400, "PGRST100", message, details);
}

export function checkText(s: string): void {
  if (s.includes("\u0000")) bad("Null characters are not allowed in requests");
}

export function parseField(raw: string): Field {
  checkText(raw);
  const parts = raw.split(/(->>|->)/);
  const column = parts[0].trim();
  if (!column || column.length > MAX_NAME) bad(`"failed to parse field" (${raw.slice(0, 80)})`);
  const path: PathStep[] = [];
  for (let i = 1; i < parts.length; i += 2) {
    const key = parts[i + 1];
    if (key === undefined || key === "" || key.length > MAX_NAME) bad(`"failed to parse json path" (${raw.slice(0, 80)})`);
    path.push({ arrow: parts[i] as "->" | "->>", key });
  }
  return { column, path };
}

/** Splits at commas that are not inside parentheses or double quotes. */
export function splitTop(s: string): string[] {
  const out: string[] = [];
  let depth = 0;
  let quoted = false;
  let cur = "";
  for (let i = 0; i < s.length; i++) {
    const c = s[i];
    if (quoted) {
      cur += c;
      if (c === "\\" && i + 1 < s.length) cur += s[++i];
      else if (c === '"') quoted = false;
      continue;
    }
    if (c === '"') quoted = true;
    else if (c === "(") depth++;
    else if (c === ")") {
      depth--;
      if (depth < 0) bad("unbalanced parentheses");
    } else if (c === "," && depth === 0) {
      out.push(cur);
      cur = "";
      continue;
    }
    cur += c;
  }
  if (quoted || depth !== 0) bad("unbalanced parentheses or quotes");
  out.push(cur);
  return out;
}

function unquote(v: string): string {
  if (v.length >= 2 && v.startsWith('"') && v.endsWith('"')) {
    return v.slice(1, -1).replace(/\\(.)/g, "$1");
  }
  return v;
}

/** Parses the part after the field: `[not.]op.value`. `inLogic` values may be double-quoted. */
export function parseOperation(field: Field, raw: string, inLogic: boolean): Filter {
  checkText(raw);
  let rest = raw;
  let negate = false;
  if (rest.startsWith("not.")) {
    negate = true;
    rest = rest.slice(4);
  }
  const dot = rest.indexOf(".");
  if (dot < 0) bad(`"failed to parse filter (${raw.slice(0, 80)})"`);
  const op = rest.slice(0, dot);
  const value = rest.slice(dot + 1);
  if (!OPERATORS.has(op)) bad(`"failed to parse filter (${raw.slice(0, 80)})"`, `unknown operator: ${op.slice(0, 40)}`);
  if (op === "in") {
    if (!value.startsWith("(") || !value.endsWith(")")) bad(`"failed to parse filter (${raw.slice(0, 80)})"`);
    const inner = value.slice(1, -1);
    const items = inner === "" ? [] : splitTop(inner).map((x) => unquote(x.trim()));
    return { kind: "filter", field, negate, op, value: items };
  }
  if (op === "is" && !IS_VALUES.has(value.toLowerCase())) bad(`"failed to parse filter (${raw.slice(0, 80)})"`);
  return { kind: "filter", field, negate, op, value: inLogic ? unquote(value) : value };
}

const MAX_DEPTH = 16;

/** Parses a logic group's contents, "(a.eq.1,and(b.gt.2,c.lt.3))". */
export function parseLogic(op: "and" | "or", negate: boolean, raw: string, depth = 0): Logic {
  checkText(raw);
  if (depth > MAX_DEPTH) bad("logic tree too deep");
  if (!raw.startsWith("(") || !raw.endsWith(")")) bad(`"failed to parse logic tree (${raw.slice(0, 80)})"`);
  const children: Condition[] = [];
  for (const itemRaw of splitTop(raw.slice(1, -1))) {
    const item = itemRaw.trim();
    const m = /^(not\.)?(and|or)\(/.exec(item);
    if (m) {
      children.push(parseLogic(m[2] as "and" | "or", !!m[1], item.slice(m[0].length - 1), depth + 1));
      continue;
    }
    // field.op.value: the field ends at the first dot (json paths contain no dots here).
    const dot = item.indexOf(".");
    if (dot <= 0) bad(`"failed to parse logic tree (${raw.slice(0, 80)})"`);
    children.push(parseOperation(parseField(item.slice(0, dot)), item.slice(dot + 1), true));
  }
  if (children.length === 0) bad(`"failed to parse logic tree (${raw.slice(0, 80)})"`);
  return { kind: "logic", op, negate, children };
}

export function parseSelect(raw: string | null): SelectItem[] {
  if (raw === null || raw.trim() === "") return [{ kind: "star" }];
  checkText(raw);
  const items: SelectItem[] = [];
  for (const partRaw of splitTop(raw)) {
    const part = partRaw.trim();
    if (part === "*") {
      items.push({ kind: "star" });
      continue;
    }
    if (part.includes("(") || part.startsWith("...")) {
      throw restError(400, "PGRST200", "Could not find a relationship for the embedded resource in the schema cache", part.slice(0, 80));
    }
    let alias: string | null = null;
    let rest = part;
    const colon = rest.search(/:(?!:)/);
    if (colon > 0 && rest[colon - 1] !== ":") {
      alias = unquote(rest.slice(0, colon));
      rest = rest.slice(colon + 1);
    }
    let cast: string | null = null;
    const castAt = rest.lastIndexOf("::");
    if (castAt >= 0) {
      const name = rest.slice(castAt + 2).toLowerCase();
      if (!(name in CASTS)) bad(`"failed to parse select parameter (${part.slice(0, 80)})"`, `unknown cast: ${name.slice(0, 40)}`);
      cast = CASTS[name];
      rest = rest.slice(0, castAt);
    }
    if (alias !== null && (alias === "" || alias.length > MAX_NAME)) bad(`"failed to parse select parameter (${part.slice(0, 80)})"`);
    items.push({ kind: "field", field: parseField(unquote(rest)), alias, cast });
  }
  return items;
}

export function parseOrder(raw: string): OrderItem[] {
  checkText(raw);
  return splitTop(raw).map((itemRaw) => {
    const parts = itemRaw.trim().split(".");
    let nulls: "first" | "last" | null = null;
    let desc = false;
    while (parts.length > 1) {
      const last = parts[parts.length - 1];
      if (last === "nullsfirst") nulls = "first";
      else if (last === "nullslast") nulls = "last";
      else if (last === "desc") desc = true;
      else if (last === "asc") desc = false;
      else break;
      parts.pop();
    }
    return { field: parseField(parts.join(".")), desc, nulls };
  });
}

export function parseCount(raw: string, what: string): number {
  if (!/^\d{1,9}$/.test(raw)) bad(`"failed to parse ${what}"`, raw.slice(0, 40));
  return Number(raw);
}

export interface ReadQuery {
  select: SelectItem[];
  where: Condition[];
  order: OrderItem[];
  limit: number | null;
  offset: number;
  onConflict: string[] | null;
  columns: string[] | null;
}

const RESERVED = new Set(["select", "order", "limit", "offset", "on_conflict", "columns"]);

/** Reads a table request's query string. `extraReserved` names keys that are not filters. */
export function parseQuery(params: URLSearchParams, extraReserved: Set<string> = new Set()): ReadQuery {
  const q: ReadQuery = { select: parseSelect(params.get("select")), where: [], order: [], limit: null, offset: 0, onConflict: null, columns: null };
  for (const [key, value] of params) {
    checkText(key);
    checkText(value);
    if (key === "select" || extraReserved.has(key)) continue;
    if (key === "order") q.order.push(...parseOrder(value));
    else if (key === "limit") q.limit = parseCount(value, "limit");
    else if (key === "offset") q.offset = parseCount(value, "offset");
    else if (key === "on_conflict") q.onConflict = splitTop(value).map((c) => unquote(c.trim()));
    else if (key === "columns") q.columns = splitTop(value).map((c) => unquote(c.trim()));
    else if (key === "or" || key === "and") q.where.push(parseLogic(key, false, value));
    else if (key === "not.or" || key === "not.and") q.where.push(parseLogic(key.slice(4) as "and" | "or", true, value));
    else if (!RESERVED.has(key)) q.where.push(parseOperation(parseField(key), value, false));
  }
  return q;
}
