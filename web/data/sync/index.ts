export { pushOutbox, unsettledFailures, PUSH_BATCH, ACT_MAX_ROWS, type PushResult, type PushFailure } from "./push";
export { pullTable, pullAll, stripServerColumns, PULL_PAGE, PULL_WORKERS } from "./pull";
export { syncDatabase, type SyncResult } from "./sync";
export { layawayNotes, voidNotes, pulledActNotes, notedKeys, clearNotedKeys, type PullNotes } from "./notes";
