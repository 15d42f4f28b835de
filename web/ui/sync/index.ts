export { SyncBadge } from "./SyncBadge";
export { PullToSync } from "./PullToSync";
