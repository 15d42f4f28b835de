// The More page's own settings: the backup row, this device's language and colours, the policy
// and feedback links and, in the desktop program and the mobile app, the version block.
import { ExternalLink, ShieldCheck } from "lucide-react";
import { useAccount, useSessionUser } from "../../data/account";
import { useOutboxCount, useRole } from "../../data/live";
import { useSyncStatus } from "../../data/scheduler/status";
import { LanguagePicker } from "../../lib/i18n/LanguagePicker";
import { useT } from "../../lib/i18n/useT";
import { bundleInfo } from "../../native/update";
import { isNativeShell, SITE_URL } from "../../native/host";
import { ChoiceGroup, RowLink, RowList } from "../kit";
import { setTheme, useTheme, type ThemeChoice } from "../theme";
import { backupLine } from "./backup-line";
import { feedbackPath, sitePage } from "./links";
import { VersionBlock } from "./VersionBlock";
import "./more.css";

function ThemeChoices() {
  const t = useT();
  const theme = useTheme();
  return (
    <>
      <ChoiceGroup<ThemeChoice>
        label={t("appearance")}
        value={theme}
        onChange={setTheme}
        options={[
          { value: "dark", label: t("themeDark") },
          { value: "light", label: t("themeLight") },
          { value: "system", label: t("themeSystem") },
        ]}
      />
      <p className="hint">{t("themeHint")}</p>
    </>
  );
}

function PolicyLinks() {
  const t = useT();
  const native = isNativeShell();
  const links = [
    { key: "privacyPolicy", path: "/privacy" },
    { key: "deleteAccountLink", path: "/delete-account" },
    { key: "sendFeedbackLink", path: feedbackPath(bundleInfo) },
  ];
  return (
    <ul className="policy-links">
      {links.map((l) => (
        <li key={l.key}>
          <a href={sitePage(l.path, native, SITE_URL)} target="_blank" rel="noopener noreferrer">
            {t(l.key)}
            <ExternalLink aria-hidden="true" />
          </a>
        </li>
      ))}
    </ul>
  );
}

function useBackupLine(): string | undefined {
  const t = useT();
  const account = useAccount();
  const session = useSessionUser();
  const role = useRole();
  const { status } = useSyncStatus();
  const waiting = useOutboxCount();
  const line = backupLine({ email: account?.email || null, helperSession: role === "helper" && !!session, sync: status, waiting });
  if (!line) return undefined;
  return "text" in line ? line.text : t(line.key, line.count === undefined ? undefined : { count: line.count });
}

export function MoreSettings() {
  const t = useT();
  const backup = useBackupLine();
  return (
    <section className="menu-group more-settings" aria-label={t("menuGroupSettings")}>
      <h2 className="menu-group-title">{t("menuGroupSettings")}</h2>
      <RowList>
        <RowLink to="/more/account" icon={ShieldCheck} title={t("backupAndSync")} subtitle={backup} />
      </RowList>
      <h3 className="more-heading">{t("language")}</h3>
      <LanguagePicker />
      <div className="more-theme">
        <ThemeChoices />
      </div>
      <PolicyLinks />
      {isNativeShell() && <VersionBlock />}
    </section>
  );
}
