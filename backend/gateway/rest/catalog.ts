// The schema cache: tables, columns, keys and functions of the exposed schema, read from the
// system catalog. Requests name tables, columns and functions; only names found here ever
// reach SQL, and then quoted.
import type pg from "pg";

export interface Column {
  name: string;
  /** The column's type as the catalog prints it, used for casts. */
  type: string;
}

export interface Table {
  name: string;
  columns: Map<string, Column>;
  /** Column names in table order. */
  order: string[];
  primaryKey: string[];
  /** Column lists of the unique indexes (the primary key among them). */
  uniqueKeys: string[][];
}

export interface FunctionArg {
  name: string;
  type: string;
  hasDefault: boolean;
}

export interface DbFunction {
  name: string;
  args: FunctionArg[];
  returnType: string;
  returnsSet: boolean;
  /** Returns rows (a composite type or a table), not a scalar. */
  returnsRows: boolean;
  volatile: boolean;
}

export interface Catalog {
  schema: string;
  tables: Map<string, Table>;
  functions: Map<string, DbFunction[]>;
}

export function quoteIdent(name: string): string {
  return '"' + name.replace(/"/g, '""') + '"';
}

export async function loadCatalog(client: pg.ClientBase, schema = "public"): Promise<Catalog> {
  const tables = new Map<string, Table>();
  const cols = await client.query(
    `SELECT c.relname AS table, a.attname AS name, format_type(a.atttypid, a.atttypmod) AS type
     FROM pg_class c
     JOIN pg_namespace n ON n.oid = c.relnamespace
     JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
     WHERE n.nspname = $1 AND c.relkind IN ('r', 'v', 'm', 'p', 'f')
     ORDER BY c.relname, a.attnum`,
    [schema],
  );
  for (const r of cols.rows) {
    let t = tables.get(r.table);
    if (!t) {
      t = { name: r.table, columns: new Map(), order: [], primaryKey: [], uniqueKeys: [] };
      tables.set(r.table, t);
    }
    t.columns.set(r.name, { name: r.name, type: r.type });
    t.order.push(r.name);
  }
  const keys = await client.query(
    `SELECT c.relname AS table, i.indisprimary AS primary, array_agg(a.attname::text ORDER BY k.ord) AS cols
     FROM pg_index i
     JOIN pg_class c ON c.oid = i.indrelid
     JOIN pg_namespace n ON n.oid = c.relnamespace
     CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord)
     JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.attnum
     WHERE n.nspname = $1 AND i.indisunique AND i.indpred IS NULL
     GROUP BY c.relname, i.indexrelid, i.indisprimary`,
    [schema],
  );
  for (const r of keys.rows) {
    const t = tables.get(r.table);
    if (!t) continue;
    t.uniqueKeys.push(r.cols);
    if (r.primary) t.primaryKey = r.cols;
  }

  const functions = new Map<string, DbFunction[]>();
  const fns = await client.query(
    `SELECT p.proname AS name, p.pronargs AS nargs, p.pronargdefaults AS ndefaults,
            coalesce(p.proargnames, '{}') AS argnames, coalesce(p.proargmodes::text[], '{}') AS argmodes,
            array(SELECT format_type(x, NULL) FROM unnest(p.proargtypes) AS x) AS argtypes,
            format_type(p.prorettype, NULL) AS rettype, p.proretset AS retset,
            (t.typtype = 'c' OR t.typname = 'record') AS retrows, p.provolatile = 'v' AS volatile
     FROM pg_proc p
     JOIN pg_namespace n ON n.oid = p.pronamespace
     JOIN pg_type t ON t.oid = p.prorettype
     WHERE n.nspname = $1 AND p.prokind = 'f'`,
    [schema],
  );
  for (const r of fns.rows) {
    const names: string[] = r.argnames;
    const modes: string[] = r.argmodes;
    const inNames = modes.length ? names.filter((_, i) => ["i", "b", "v"].includes(modes[i])) : names.slice(0, r.nargs);
    // Functions with unnamed arguments cannot be called with named arguments: skip them.
    if (inNames.length !== r.nargs || inNames.some((n) => !n)) continue;
    const args = inNames.map((name, i) => ({ name, type: r.argtypes[i], hasDefault: i >= r.nargs - r.ndefaults }));
    const f: DbFunction = {
      name: r.name,
      args,
      returnType: r.rettype,
      returnsSet: r.retset,
      returnsRows: r.retrows,
      volatile: r.volatile,
    };
    const list = functions.get(r.name) ?? [];
    list.push(f);
    functions.set(r.name, list);
  }
  return { schema, tables, functions };
}
