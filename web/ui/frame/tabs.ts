// The five tabs of the phone frame and when each counts as the current page.
export interface Tab {
  id: "today" | "customers" | "sales" | "stock" | "more";
  path: string;
  labelKey: string;
}

export const phoneTabs: readonly Tab[] = [
  { id: "today", path: "/app", labelKey: "navToday" },
  { id: "customers", path: "/customers", labelKey: "navCustomers" },
  { id: "sales", path: "/sales", labelKey: "navSales" },
  { id: "stock", path: "/stock", labelKey: "navStock" },
  { id: "more", path: "/more", labelKey: "navMore" },
];

function under(path: string, root: string): boolean {
  return path === root || path.startsWith(`${root}/`);
}

/** The index of the tab the path belongs to, or -1. Today is only exactly `/app`. */
export function activeTab(pathname: string): number {
  const p = pathname.length > 1 ? pathname.replace(/\/+$/, "") : pathname;
  return phoneTabs.findIndex((tab) => (tab.id === "today" ? p === "/app" : under(p, tab.path)));
}

/** Whether the tab bar is hidden on this page: the till takes the whole screen. */
export function tabBarHidden(pathname: string): boolean {
  return pathname.replace(/\/+$/, "") === "/sales/new";
}
