// Text from records, the network or the keyboard can be any word at all, "constructor" and
// "__proto__" among them, and a plain object answers those from Object.prototype. Lookups of
// such text go through here, so that a word the table does not hold finds nothing.

/** What `table` itself holds under `key`; nothing for a key it does not hold or one that is not text. */
export function ownValue<V>(table: Readonly<Record<string, V>> | null | undefined, key: unknown): V | undefined {
  if (table == null || typeof key !== "string") return undefined;
  return Object.hasOwn(table, key) ? table[key] : undefined;
}
