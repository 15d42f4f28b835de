// The notices' view of the remote configuration. The configuration module is not part of the
// interface yet: until it is, this reads nothing (no configuration, nothing dismissed), and
// these four lines become re-exports of it.

export interface Announcement {
  id: string;
  title_en: string;
  title_sw: string;
  body_en: string;
  body_sw: string;
  link_url: string;
  tone: "info" | "warning" | "critical";
}

export interface NoticeConfig {
  suspended: boolean;
  suspended_reason: string;
  support: { whatsapp: string; phone: string } | null;
  announcements: Announcement[];
}

/** The cached configuration; undefined while loading, null when there is none. */
export function useRemoteConfig(): NoticeConfig | null | undefined {
  return null;
}

/** Ids of dismissed announcements; undefined while loading. */
export function useDismissedNotices(): string[] | undefined {
  return [];
}

export async function dismissNotice(id: string): Promise<void> {
  void id;
}
