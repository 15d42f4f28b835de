// The desk's side menu: the shop, a new-sale button, the four main lists and every tool by group.
import { useMemo, useState } from "react";
import { ChevronDown, ChevronsLeft, ChevronsRight, Home, LayoutGrid, Plus, ReceiptText, Users } from "lucide-react";
import type { LucideIcon } from "lucide-react";
import { useLocation } from "react-router";
import { useT } from "../../lib/i18n/useT";
import { AppLink } from "../app-link";
import { menuEntryHref, menuGroups, visibleMenuEntries, type MenuEntry, type MenuGroup } from "../frame/menu";
import { useMenuContext } from "../frame/menu-context";
import { ShopBadge } from "../frame/ShopBadge";
import { useStockIcon } from "../frame/TabBar";
import { deskFixedLinks, FIXED_ENTRY_IDS, onPath } from "./sections";
import { readOpenGroups, writeOpenGroups } from "./storage";

const FIXED_PATHS: readonly string[] = deskFixedLinks.map((l) => l.path);

/** The entry that stands for the current page: the first without search parameters whose path is the page or holds it. */
export function currentEntry(entries: readonly MenuEntry[], pathname: string): MenuEntry | undefined {
  return entries.find((e) => !e.search && !FIXED_PATHS.includes(e.path) && onPath(pathname, e.path));
}

export function DeskSideMenu({ narrow, canWiden, onToggle }: { narrow: boolean; canWiden: boolean; onToggle: () => void }) {
  const t = useT();
  const { pathname } = useLocation();
  const ctx = useMenuContext();
  const stockIcon = useStockIcon();
  const [opened, setOpened] = useState<string[]>(readOpenGroups);
  const entries = useMemo(() => (ctx ? visibleMenuEntries(ctx).filter((e) => !FIXED_ENTRY_IDS.includes(e.id)) : []), [ctx]);
  const here = currentEntry(entries, pathname);
  // Within the groups only one entry is marked: the first with the page's own path.
  const highlighted = entries.find((e) => !e.search && onPath(pathname, e.path, true));
  const icons: Record<string, LucideIcon> = { today: Home, sales: ReceiptText, customers: Users, stock: stockIcon };

  const toggle = (group: MenuGroup) => {
    const next = opened.includes(group) ? opened.filter((g) => g !== group) : [...opened, group];
    setOpened(next);
    writeOpenGroups(next);
  };

  return (
    <nav className={`desk-menu no-print${narrow ? " narrow" : ""}`} aria-label={t("dkAllTools")}>
      <div className="desk-menu-top">
        <ShopBadge showName={!narrow} />
      </div>
      <AppLink to="/sales/new" className="btn btn-primary desk-new-sale" title={narrow ? `${t("newSale")} (F2)` : undefined} aria-label={narrow ? t("newSale") : undefined}>
        <Plus aria-hidden="true" />
        {!narrow && (
          <>
            <span>{t("newSale")}</span>
            <kbd>F2</kbd>
          </>
        )}
      </AppLink>
      <div className="desk-menu-scroll">
        <ul className="desk-links">
          {deskFixedLinks.map((link) => {
            const Icon = icons[link.id];
            const active = onPath(pathname, link.path, link.id === "today");
            return (
              <li key={link.id}>
                <AppLink to={link.path} className={`desk-link${active ? " active" : ""}`} aria-current={active ? "page" : undefined} title={narrow ? t(link.labelKey) : undefined} data-desk-link={link.id}>
                  <Icon aria-hidden="true" />
                  <span className="desk-link-label">{t(link.labelKey)}</span>
                </AppLink>
              </li>
            );
          })}
          {narrow && (
            <li>
              <AppLink to="/more" className={`desk-link${onPath(pathname, "/more") ? " active" : ""}`} title={t("dkAllTools")} data-desk-link="more">
                <LayoutGrid aria-hidden="true" />
                <span className="desk-link-label">{t("dkAllTools")}</span>
              </AppLink>
            </li>
          )}
        </ul>
        {!narrow &&
          menuGroups.map((group) => {
            const items = entries.filter((e) => e.group === group.id);
            if (items.length === 0) return null;
            const open = opened.includes(group.id) || here?.group === group.id;
            return (
              <section key={group.id} className="desk-group">
                <button type="button" className="desk-group-head" aria-expanded={open} onClick={() => toggle(group.id)} data-desk-group={group.id}>
                  <span>{t(group.labelKey)}</span>
                  <ChevronDown className={open ? "open" : undefined} aria-hidden="true" />
                </button>
                {open && (
                  <ul className="desk-links">
                    {items.map((e) => {
                      const Icon = e.icon;
                      const active = e === highlighted;
                      return (
                        <li key={e.id}>
                          <AppLink to={menuEntryHref(e)} className={`desk-link${active ? " active" : ""}`} aria-current={active ? "page" : undefined} data-menu-entry={e.id}>
                            <Icon aria-hidden="true" />
                            <span className="desk-link-label">{t(e.labelKey)}</span>
                          </AppLink>
                        </li>
                      );
                    })}
                  </ul>
                )}
              </section>
            );
          })}
      </div>
      {canWiden && (
        <button type="button" className="desk-menu-width" onClick={onToggle} title={narrow ? t("dkWidenMenu") : t("dkNarrowMenu")}>
          {narrow ? <ChevronsRight aria-hidden="true" /> : <ChevronsLeft aria-hidden="true" />}
          {narrow ? <span className="sr-only">{t("dkWidenMenu")}</span> : <span>{t("dkNarrowMenu")}</span>}
        </button>
      )}
    </nav>
  );
}
