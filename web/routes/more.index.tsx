// The More tab: every tool this person may open, grouped as the menu defines them, with a search.
// Below them the account row, this device's settings, the policy links and the version block.
import { useMemo, useState } from "react";
import { useT } from "../lib/i18n/useT";
import { AppLink } from "../ui/app-link";
import { menuEntryHref, menuGroups, searchMenu, visibleMenuEntries, type MenuEntry, type MenuGroup } from "../ui/frame/menu";
import { useMenuContext } from "../ui/frame/menu-context";
import { useMenuLabels } from "../ui/frame/menu-labels";
import { RowLink, RowList, SearchBox, useWideScreen } from "../ui/kit";
import { MoreSettings } from "../ui/more/MoreSettings";
import { PageHeader } from "../ui/page-header";

// Each group's icon colour (web/ui/frame/frame.css).
const TONES: Record<MenuGroup, string> = {
  reports: "menu-tone-reports",
  selling: "menu-tone-selling",
  stock: "menu-tone-stock",
  people: "menu-tone-people",
  money: "menu-tone-money",
  shop: "menu-tone-shop",
};

function Tile({ entry, label }: { entry: MenuEntry; label: string }) {
  const Icon = entry.icon;
  return (
    <AppLink to={menuEntryHref(entry)} className={`menu-tile ${TONES[entry.group]}`} data-menu-entry={entry.id}>
      <span className="menu-tile-icon" aria-hidden="true">
        <Icon />
      </span>
      <span>{label}</span>
    </AppLink>
  );
}

function LoadingTiles() {
  return (
    <>
      {[6, 9].map((count, g) => (
        <section key={g} className="menu-group" aria-hidden="true">
          <div className="menu-group-title shimmer skeleton-bar" />
          <div className="menu-tiles">
            {Array.from({ length: count }, (_, i) => (
              <div key={i} className="menu-tile placeholder shimmer" />
            ))}
          </div>
        </section>
      ))}
    </>
  );
}

export default function MorePage() {
  const t = useT();
  const labels = useMenuLabels();
  const wide = useWideScreen();
  const ctx = useMenuContext();
  const [query, setQuery] = useState("");
  const entries = useMemo(() => (ctx ? visibleMenuEntries(ctx) : null), [ctx]);
  const groupLabel = (e: MenuEntry) => t(menuGroups.find((g) => g.id === e.group)?.labelKey ?? "");
  const found = useMemo(() => {
    if (!entries || !query.trim()) return null;
    return searchMenu(entries, query, labels);
  }, [entries, query, labels]);

  return (
    <section className="page more-page">
      <PageHeader title={wide ? t("dkAllTools") : t("menuTitle")} />
      <div className="menu-search">
        <SearchBox placeholder={t("menuFind")} value={query} onChange={setQuery} aria-label={t("menuFind")} />
      </div>
      {found ? (
        found.length === 0 ? (
          <p className="hint">{t("menuNoMatch")}</p>
        ) : (
          <div className="menu-results">
            <RowList label={t("menuFind")}>
              {found.map((e) => (
                <RowLink key={e.id} to={menuEntryHref(e)} icon={e.icon} title={t(e.labelKey)} subtitle={groupLabel(e)} />
              ))}
            </RowList>
          </div>
        )
      ) : !entries ? (
        <LoadingTiles />
      ) : (
        menuGroups.map((group) => {
          const items = entries.filter((e) => e.group === group.id && e.id !== "account");
          if (items.length === 0) return null;
          return (
            <section key={group.id} className="menu-group" aria-label={t(group.labelKey)}>
              <h2 className="menu-group-title">{t(group.labelKey)}</h2>
              <div className="menu-tiles">
                {items.map((e) => (
                  <Tile key={e.id} entry={e} label={t(e.labelKey)} />
                ))}
              </div>
            </section>
          );
        })
      )}
      {!found && <MoreSettings />}
    </section>
  );
}
