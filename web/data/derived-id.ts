import { v5 } from "uuid";

// The ids of records that an act writes once per record it acts on (a stocktake's corrections,
// a layaway's sale, the undoing of a record) follow from that record: the same act on two
// devices that have not yet synced writes the same ids, and so is one act once they have.
//
// A name-based UUID (RFC 9562, SHA-1) in a namespace of this system's own: computed without
// waiting, so it can be made inside a write transaction, which must not wait on anything but
// the database.
const NAMESPACE = "5b0c3f47-1e9a-4c67-9d2f-7f0c6a4d8e21";

/**
 * The id that the record of `kind` made for `parts` has on every device. The parts are joined
 * with a character no id or number holds, so that no two lists of parts give one name.
 */
export function derivedId(kind: string, ...parts: (string | number)[]): string {
  return v5([kind, ...parts.map(String)].join("\u001f"), NAMESPACE);
}
