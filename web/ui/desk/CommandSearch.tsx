// The desk's search dialog: pages of the menu, customers, products and sales; arrows move the
// choice, Enter opens it.
import { useEffect, useMemo, useRef, useState } from "react";
import { FileText, Package, Plus, ReceiptText, UserPlus, UserRound, type LucideIcon } from "lucide-react";
import { useNavigate } from "react-router";
import { useBusiness, useCustomers, useMayDo, useProducts, useSales } from "../../data/live";
import { formatDate } from "../../lib/i18n/format";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { Dialog } from "../kit";
import { menuEntryHref, menuGroups, searchMenu, visibleMenuEntries, type MenuEntry } from "../frame/menu";
import { useMenuContext } from "../frame/menu-context";
import { useMenuLabels } from "../frame/menu-labels";
import { RESULTS_PER_GROUP, searchRecords } from "./command-search";

interface Result {
  id: string;
  title: string;
  detail?: string;
  to: string;
  icon: LucideIcon;
}

interface Group {
  id: string;
  label: string;
  results: Result[];
}

const EMPTY: never[] = [];

function useGroups(query: string): Group[] {
  const t = useT();
  const language = useLanguage();
  const ctx = useMenuContext();
  const business = useBusiness();
  const mayAddProducts = useMayDo("products");
  const customers = useCustomers() ?? EMPTY;
  const products = useProducts() ?? EMPTY;
  const sales = useSales() ?? EMPTY;
  const entries = useMemo(() => (ctx ? visibleMenuEntries(ctx) : []), [ctx]);
  const q = query.trim();
  const labels = useMenuLabels();
  const pages = useMemo(() => searchMenu(entries, q, labels).slice(0, RESULTS_PER_GROUP), [entries, q, labels]);
  const records = useMemo(() => searchRecords(q, { customers, products, sales }), [q, customers, products, sales]);

  return useMemo(() => {
    if (!q) {
      const quick: Result[] = [
        { id: "new-sale", title: t("newSale"), detail: "F2", to: "/sales/new", icon: Plus },
        { id: "add-customer", title: t("addCustomer"), to: "/customers?add=true", icon: UserPlus },
      ];
      if (mayAddProducts) quick.push({ id: "add-product", title: t("addProduct"), to: "/stock/new", icon: Package });
      return [{ id: "quick", label: t("dkQuick"), results: quick }];
    }
    const currency = typeof business?.currency === "string" ? business.currency : undefined;
    const groupLabel = (e: MenuEntry) => t(menuGroups.find((g) => g.id === e.group)?.labelKey ?? "");
    const out: Group[] = [
      { id: "pages", label: t("dkPages"), results: pages.map((e) => ({ id: `page:${e.id}`, title: t(e.labelKey), detail: groupLabel(e), to: menuEntryHref(e), icon: e.icon })) },
      {
        id: "customers",
        label: t("navCustomers"),
        results: records.customers.map((c) => ({ id: `customer:${c.id}`, title: String(c.name ?? ""), detail: typeof c.phone === "string" ? c.phone : undefined, to: `/customers/${c.id}`, icon: UserRound })),
      },
      {
        id: "products",
        label: t("navStock"),
        results: records.products.map((p) => ({
          id: `product:${p.id}`,
          title: String(p.name ?? ""),
          detail: formatMoney(typeof p.sell_price === "number" ? p.sell_price : 0, currency),
          to: `/stock/${p.id}`,
          icon: Package,
        })),
      },
      {
        id: "sales",
        label: t("navSales"),
        results: records.sales.map((s) => ({
          id: `sale:${s.id}`,
          title: `${String(s.number ?? "")} · ${typeof s.customer_name === "string" && s.customer_name ? s.customer_name : t("walkIn")}`,
          detail: `${typeof s.sold_at === "number" ? formatDate(s.sold_at, language) : ""} · ${formatMoney(typeof s.total === "number" ? s.total : 0, currency)}`,
          to: `/sales/${s.id}`,
          icon: s.kind === "quote" ? FileText : ReceiptText,
        })),
      },
    ];
    return out.filter((g) => g.results.length > 0);
  }, [q, t, pages, records, business, language, mayAddProducts]);
}

function SearchBody({ onClose }: { onClose: () => void }) {
  const t = useT();
  const navigate = useNavigate();
  const [query, setQuery] = useState("");
  const [selected, setSelected] = useState(0);
  const groups = useGroups(query);
  const flat = useMemo(() => groups.flatMap((g) => g.results), [groups]);
  const list = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    list.current?.querySelector('[aria-selected="true"]')?.scrollIntoView?.({ block: "nearest" });
  }, [selected]);

  const open = (r: Result | undefined) => {
    if (!r) return;
    onClose();
    navigate(r.to);
  };

  const onKey = (e: React.KeyboardEvent) => {
    if (e.key === "ArrowDown") {
      e.preventDefault();
      setSelected((i) => Math.min(i + 1, flat.length - 1));
    } else if (e.key === "ArrowUp") {
      e.preventDefault();
      setSelected((i) => Math.max(i - 1, 0));
    } else if (e.key === "Enter") {
      e.preventDefault();
      open(flat[selected]);
    }
  };

  let index = -1;
  return (
    <div className="command-search" onKeyDown={onKey}>
      <input
        className="command-input"
        type="search"
        autoFocus
        value={query}
        onChange={(e) => {
          setQuery(e.target.value);
          setSelected(0);
        }}
        placeholder={t("dkSearchEverything")}
        aria-label={t("dkSearchEverything")}
        aria-controls="command-results"
        enterKeyHint="go"
      />
      <div className="command-results" id="command-results" role="listbox" ref={list} aria-label={t("dkSearchEverything")}>
        {flat.length === 0 && <p className="command-empty">{t("dkNothingFound")}</p>}
        {groups.map((g) => (
          <div key={g.id} role="group" aria-label={g.label} className="command-group">
            <div className="command-group-label" aria-hidden="true">
              {g.label}
            </div>
            {g.results.map((r) => {
              index += 1;
              const i = index;
              const Icon = r.icon;
              return (
                <div
                  key={r.id}
                  role="option"
                  aria-selected={i === selected}
                  className={`command-result${i === selected ? " selected" : ""}`}
                  onPointerMove={() => setSelected(i)}
                  onClick={() => open(r)}
                  data-result={r.id}
                >
                  <Icon aria-hidden="true" />
                  <span className="command-title">{r.title}</span>
                  {r.detail && <span className="command-detail">{r.detail}</span>}
                </div>
              );
            })}
          </div>
        ))}
      </div>
    </div>
  );
}

export function CommandSearch({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const t = useT();
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={t("dkSearchEverything")} className="command-dialog">
      {open && <SearchBody onClose={() => onOpenChange(false)} />}
    </Dialog>
  );
}
