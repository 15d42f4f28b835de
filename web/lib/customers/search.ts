// Finding customers as a person types. The list's lower-cased names and phone digits are made
// once per list (the live list is a new array only when customers change), so a keystroke is one
// pass of plain string tests.
interface Searchable {
  name: string;
  phone?: string | null;
}

interface Prepared {
  names: string[];
  phones: string[];
  digits: string[];
}

const prepared = new WeakMap<readonly Searchable[], Prepared>();

const digitsOf = (text: string) => text.replace(/\D/g, "");

function prepare(list: readonly Searchable[]): Prepared {
  let p = prepared.get(list);
  if (!p) {
    p = { names: [], phones: [], digits: [] };
    for (const c of list) {
      p.names.push(String(c.name ?? "").toLowerCase());
      p.phones.push(String(c.phone ?? ""));
      p.digits.push(digitsOf(String(c.phone ?? "")));
    }
    prepared.set(list, p);
  }
  return p;
}

/**
 * The customer list's search: the query in the name, or the query's digits in the phone's
 * digits, whatever blanks or signs either holds.
 */
export function searchCustomers<C extends Searchable>(list: readonly C[], query: string): readonly C[] {
  const q = query.trim().toLowerCase();
  if (!q) return list;
  const digits = digitsOf(q);
  const p = prepare(list);
  const out: C[] = [];
  for (let i = 0; i < list.length; i++) {
    if (p.names[i].includes(q) || (digits !== "" && p.digits[i].includes(digits))) out.push(list[i]);
  }
  return out;
}

/** The picker's search: the query in the name, or in the phone as it is stored. */
export function pickCustomers<C extends Searchable>(list: readonly C[], query: string): readonly C[] {
  const q = query.trim().toLowerCase();
  if (!q) return list;
  const p = prepare(list);
  const out: C[] = [];
  for (let i = 0; i < list.length; i++) {
    if (p.names[i].includes(q) || p.phones[i].includes(q)) out.push(list[i]);
  }
  return out;
}
