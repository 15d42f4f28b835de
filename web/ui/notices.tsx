// Notices above the page: a suspended business first, then the operator's announcements.
// Remote texts are drawn as text only.
import { useState } from "react";
import { AlertCircle, Info, TriangleAlert, X } from "lucide-react";
import { useLanguage } from "../lib/i18n/store";
import { translate } from "../lib/i18n/translate";
import type { Language } from "../lib/i18n/languages";
import { normalizePhone } from "../lib/region/phone";
import { dismissNotice, useDismissedNotices, useRemoteConfig, type Announcement, type NoticeConfig } from "./remote-config-source";

const TONES = {
  info: { Icon: Info, role: "status" as const, className: "notice" },
  warning: { Icon: TriangleAlert, role: "alert" as const, className: "notice tone-warning" },
  critical: { Icon: AlertCircle, role: "alert" as const, className: "notice tone-critical" },
};

/** A WhatsApp chat with a number and no text; nothing for a number that is not one. */
export function supportChatLink(number: string): string | null {
  const digits = normalizePhone(number);
  return digits ? `https://wa.me/${digits}` : null;
}

export function announcementText(a: Announcement, language: string): { title: string; body: string } {
  const sw = language === "sw";
  return { title: sw && a.title_sw ? a.title_sw : a.title_en, body: sw && a.body_sw ? a.body_sw : a.body_en };
}

export function safeLink(url: string): string | null {
  return /^https:\/\//i.test(url) ? url : null;
}

export interface NoticeListProps {
  config: NoticeConfig | null | undefined;
  dismissed: string[] | undefined;
  language: Language;
  onDismiss: (id: string) => void;
  className?: string;
}

export function NoticeList({ config, dismissed, language, onDismiss, className }: NoticeListProps) {
  if (config === undefined || dismissed === undefined) return null;
  const shown = (config?.announcements ?? []).filter((a) => !dismissed.includes(a.id));
  const suspended = config?.suspended === true;
  if (!suspended && shown.length === 0) return null;
  const t = (key: string) => translate(language, key);
  const chat = suspended && config?.support?.whatsapp ? supportChatLink(config.support.whatsapp) : null;
  return (
    <div className={`notices no-print ${className ?? ""}`.trim()}>
      {suspended && (
        <div className="notice tone-critical" role="alert">
          <AlertCircle className="notice-icon" aria-hidden="true" />
          <div className="notice-text">
            <strong>{t("suspendedTitle")}</strong>
            <p>{t("suspendedBody")}</p>
            {config?.suspended_reason ? <p className="notice-reason">{config.suspended_reason}</p> : null}
            {chat && (
              <a className="btn btn-whatsapp" href={chat} target="_blank" rel="noopener noreferrer">
                {t("contactSupport")}
              </a>
            )}
          </div>
        </div>
      )}
      {shown.map((a) => {
        const tone = Object.hasOwn(TONES, a.tone) ? a.tone : "info";
        const { Icon, role, className } = TONES[tone];
        const { title, body } = announcementText(a, language);
        const link = safeLink(a.link_url);
        return (
          <div key={a.id} className={className} role={role}>
            <Icon className="notice-icon" aria-hidden="true" />
            <div className="notice-text">
              <strong>{title}</strong>
              {body ? <p className="notice-body">{body}</p> : null}
              {link && (
                <a href={link} target="_blank" rel="noopener noreferrer">
                  {t("readMore")}
                </a>
              )}
            </div>
            <button type="button" className="notice-close" aria-label={t("dismiss")} title={t("dismiss")} onClick={() => onDismiss(a.id)}>
              <X aria-hidden="true" />
            </button>
          </div>
        );
      })}
    </div>
  );
}

/** The notices of the remote configuration, in the given language or the user's. */
export function NoticeBar({ language, className }: { language?: Language; className?: string }) {
  const userLanguage = useLanguage();
  const config = useRemoteConfig();
  const stored = useDismissedNotices();
  // Gone at once, before the stored list catches up.
  const [here, setHere] = useState<string[]>([]);
  const dismissed = stored === undefined ? undefined : [...stored, ...here];
  return (
    <NoticeList
      config={config}
      dismissed={dismissed}
      language={language ?? userLanguage}
      className={className}
      onDismiss={(id) => {
        setHere((ids) => [...ids, id]);
        void dismissNotice(id);
      }}
    />
  );
}

export { NoticeBar as noticeBar };
