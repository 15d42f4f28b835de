// The bar above every desk page: the search, the backup state and the person's shortcuts.
import { CircleHelp, Keyboard, Moon, Search, Settings, Sun } from "lucide-react";
import { useRole, useUserName } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { AppLink } from "../app-link";
import { BackupState } from "../frame/PhoneFrame";
import { shopInitials } from "../frame/menu";
import { isDark, setTheme, useTheme } from "../theme";

export function DeskTopBar({ onSearch, onShortcuts }: { onSearch: () => void; onShortcuts: () => void }) {
  const t = useT();
  const theme = useTheme();
  const dark = isDark(theme);
  const name = (useUserName() ?? "").trim();
  const role = useRole();
  return (
    <header className="desk-top no-print">
      <button type="button" className="desk-search-button" onClick={onSearch} data-command-search>
        <Search aria-hidden="true" />
        <span className="desk-search-text">{t("dkSearchEverything")}</span>
        <kbd>Ctrl K</kbd>
      </button>
      <div className="desk-top-end">
        <BackupState />
        <button type="button" className="icon-button" onClick={onShortcuts} title={t("deskShortcuts")} aria-label={t("deskShortcuts")}>
          <Keyboard aria-hidden="true" />
        </button>
        <AppLink to="/more/help" className="icon-button" title={t("menuHelp")} aria-label={t("menuHelp")}>
          <CircleHelp aria-hidden="true" />
        </AppLink>
        <button
          type="button"
          className="icon-button"
          onClick={() => setTheme(dark ? "light" : "dark")}
          title={dark ? t("themeLight") : t("themeDark")}
          aria-label={dark ? t("themeLight") : t("themeDark")}
        >
          {dark ? <Sun aria-hidden="true" /> : <Moon aria-hidden="true" />}
        </button>
        <AppLink to="/more/settings" className="icon-button" title={t("menuSettings")} aria-label={t("menuSettings")}>
          <Settings aria-hidden="true" />
        </AppLink>
        {name && (
          <AppLink to="/more/account" className="person-chip">
            <span className="person-initials" aria-hidden="true">
              {shopInitials(name)}
            </span>
            <span className="person-text">
              <span className="person-name">{name}</span>
              <span className="person-role">{role === "helper" ? t("roleHelper") : t("roleOwner")}</span>
            </span>
          </AppLink>
        )}
      </div>
    </header>
  );
}
