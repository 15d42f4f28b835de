// The More page's own settings: the backup row, this device's language and colours, the policy
// and feedback links and, in the desktop program and the mobile app, the version block.
import { ExternalLink, ShieldCheck } from "lucide-react";
import { useAccount } from "../../data/account";
import { LanguagePicker } from "../../lib/i18n/LanguagePicker";
import { useT } from "../../lib/i18n/useT";
import { bundleInfo } from "../../native/update";
import { isNativeShell, SITE_URL } from "../../native/host";
import { ChoiceGroup, RowLink, RowList } from "../kit";
import { setTheme, useTheme, type ThemeChoice } from "../theme";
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

export function MoreSettings() {
  const t = useT();
  const account = useAccount();
  return (
    <section className="menu-group more-settings" aria-label={t("menuGroupSettings")}>
      <h2 className="menu-group-title">{t("menuGroupSettings")}</h2>
      <RowList>
        <RowLink to="/more/account" icon={ShieldCheck} title={t("backupAndSync")} subtitle={account?.email || t("notBackedUp")} />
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
