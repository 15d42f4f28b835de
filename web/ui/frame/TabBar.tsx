// The phone's bottom bar: five tabs, a highlight sliding behind the current one.
import { Home, Menu, ReceiptText, Users } from "lucide-react";
import type { LucideIcon } from "lucide-react";
import { useLocation } from "react-router";
import { useBusiness } from "../../data/live";
import { industryPreset } from "../../lib/industries";
import { useT } from "../../lib/i18n/useT";
import { AppLink } from "../app-link";
import { stockIcons } from "./menu";
import { activeTab, phoneTabs, tabBarHidden } from "./tabs";

export function useStockIcon(): LucideIcon {
  const business = useBusiness();
  return stockIcons[industryPreset(business?.preset).wording];
}

export function TabBar() {
  const t = useT();
  const { pathname } = useLocation();
  const stockIcon = useStockIcon();
  if (tabBarHidden(pathname)) return null;
  const active = activeTab(pathname);
  const icons: Record<string, LucideIcon> = { today: Home, customers: Users, sales: ReceiptText, stock: stockIcon, more: Menu };
  return (
    <nav className="tab-bar no-print" data-tab-bar>
      {active >= 0 && <span className="tab-highlight" aria-hidden="true" style={{ transform: `translateX(${active * 100}%)` }} />}
      {phoneTabs.map((tab, i) => {
        const Icon = icons[tab.id];
        const current = i === active;
        return (
          <AppLink key={tab.id} to={tab.path} className={`tab${current ? " active" : ""}`} aria-current={current ? "page" : undefined} data-tab={tab.id}>
            <Icon aria-hidden="true" />
            <span className="tab-label">{t(tab.labelKey)}</span>
          </AppLink>
        );
      })}
    </nav>
  );
}
