import type { DBCore, DBCoreTransaction, Middleware } from "dexie";

// The commit of a read-write transaction, heard before anything else on the page hears it.
//
// When IndexedDB reports a commit, Dexie first does its own bookkeeping of it (its live queries
// merge and compare what changed and read again, the change is posted to other tabs) and only
// then settles the transaction's promise. A layer at the very bottom of the stack sees each
// transaction as it is made, so its listener for the commit comes first: a save can be answered
// (and shown as saved) as soon as it is on disk, and the bookkeeping follows just after.

const commits = new WeakMap<DBCoreTransaction, Promise<void>>();

/** The layer each shop database adds under the rest of its Dexie stack. */
export function commitNotice(): Middleware<DBCore> {
  return {
    stack: "dbcore",
    name: "commitNotice",
    // Below Dexie's own layers (the lowest of which is at -1), next to IndexedDB itself.
    level: -2,
    create(down) {
      return {
        ...down,
        transaction(stores, mode, options) {
          const trans = down.transaction(stores, mode, options);
          if (mode === "readwrite") {
            const idb = trans as unknown as IDBTransaction;
            if (typeof idb.addEventListener === "function") {
              commits.set(trans, new Promise<void>((resolve) => idb.addEventListener("complete", () => resolve(), { once: true })));
            }
          }
          return trans;
        },
      };
    },
  };
}

/**
 * Settles once that transaction (Dexie's `idbtrans` of a read-write transaction) has committed,
 * ahead of Dexie's own handling of the commit; never for one that was rolled back. Undefined
 * for a transaction that the layer did not see.
 */
export function committed(idbtrans: unknown): Promise<void> | undefined {
  return idbtrans ? commits.get(idbtrans as DBCoreTransaction) : undefined;
}
