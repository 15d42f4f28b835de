// What the notices read of the remote configuration.
import type { RemoteConfig } from "../data/remote-config";

export { dismissNotice, useDismissedNotices, useRemoteConfig, type Announcement } from "../data/remote-config";
export type NoticeConfig = Pick<RemoteConfig, "suspended" | "suspended_reason" | "support" | "announcements">;
