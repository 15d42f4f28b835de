// The starter list: common items of the business kind, ticked, priced and added in one go.
import { useMemo, useState, type KeyboardEvent, type MouseEvent } from "react";
import { useNavigate } from "react-router";
import { pageGate } from "../data/rights";
import { useBusiness, useProducts, useRole } from "../data/live";
import { useFeature } from "../data/remote-config";
import { industryPreset, moduleOn } from "../lib/industries";
import { useT } from "../lib/i18n/useT";
import { useLanguage } from "../lib/i18n/store";
import { parseAmount } from "../lib/money";
import {
  addProducts,
  alreadyOwned,
  ownedNames,
  starterBulkUnit,
  starterGroupName,
  starterKey,
  starterName,
  starterProduct,
  starterUnit,
  type Product,
} from "../lib/products";
import { starterCatalogue } from "../lib/products/starter-lists";
import { Button, Field, PageSkeleton, toast } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import "../ui/stock/stock.css";

export default function StarterPage() {
  const t = useT();
  const navigate = useNavigate();
  const role = useRole();
  const business = useBusiness();
  const products = useProducts() as Product[] | undefined;
  const feature = useFeature("starter_products");
  const expiryFeature = useFeature("expiry_tracking");
  const sw = useLanguage() === "sw";
  const groups = useMemo(() => starterCatalogue(business?.preset), [business?.preset]);
  const [ticked, setTicked] = useState<Record<string, string>>({});
  const [marked, setMarked] = useState<Set<string>>(new Set());
  const [saving, setSaving] = useState(false);

  const partOn = business === undefined ? null : feature && !!business && groups.some((g) => g.items.length > 0);
  const gate = pageGate({ role, ownerOnly: true, partOn });
  if (gate !== "open") return <PageGateView gate={gate} title={t("starterTitle")} back="/stock" />;
  if (!products || business === undefined) return <PageSkeleton />;

  const owned = ownedNames(products);
  const count = Object.keys(ticked).length;

  const toggle = (key: string) =>
    setTicked((cur) => {
      const next = { ...cur };
      if (key in next) delete next[key];
      else next[key] = "";
      return next;
    });
  // A click on the item's name ticks it here rather than through the label: the desktop window's
  // label gives the focus to the box after ticking it, away from the price field that has just
  // taken it, and the price typed next went nowhere.
  const tickFromName = (key: string, e: MouseEvent<HTMLLabelElement>) => {
    if (e.target instanceof HTMLInputElement) return;
    e.preventDefault();
    toggle(key);
  };
  // A price typed while the box still has the focus goes into its field: the key moves the focus
  // before its character is put in, so that nothing typed right after a tick is lost.
  const typeIntoPrice = (key: string, e: KeyboardEvent<HTMLInputElement>) => {
    if (!(key in ticked) || e.key.length !== 1 || e.key === " " || e.ctrlKey || e.metaKey || e.altKey) return;
    priceField(key)?.focus();
  };

  const add = async () => {
    const missing = new Set(Object.entries(ticked).filter(([, text]) => !(parseAmount(text) > 0)).map(([key]) => key));
    setMarked(missing);
    if (missing.size) {
      toast.error(t("starterNeedPrices", { count: missing.size }));
      return;
    }
    const stockModule = !!business && moduleOn(business, "stock");
    const expiryOnNewItems = expiryFeature && !!business && moduleOn(business, "expiry") && industryPreset(business.preset).expiry_new_items;
    const list = groups.flatMap((group) =>
      group.items.flatMap((item, i) => {
        const key = starterKey(group.id, i);
        return key in ticked ? [starterProduct(item, group, parseAmount(ticked[key]), { sw, stockModule, expiryOnNewItems })] : [];
      }),
    );
    setSaving(true);
    try {
      const written = await addProducts(list);
      toast(t("starterAdded", { count: written }));
      navigate("/stock", { replace: true });
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setSaving(false);
    }
  };

  return (
    <section className="page starter-page">
      <PageHeader title={t("starterTitle")} back="/stock" />
      <p className="hint">{t("starterHint")}</p>
      {groups.map((group) => (
        <section key={group.id} className="starter-group" aria-label={starterGroupName(group, sw)}>
          <h2>{starterGroupName(group, sw)}</h2>
          {group.items.map((item, i) => {
            const key = starterKey(group.id, i);
            const have = alreadyOwned(owned, item, sw);
            const unit = starterUnit(item, sw);
            const on = key in ticked;
            const sub = have ? t("starterHave") : item.bulk ? t("starterUnits", { unit, bulk: starterBulkUnit(item.bulk, sw), factor: item.bulk.factor }) : unit;
            return (
              <div key={key} className={`starter-item${have ? " faded" : ""}`}>
                <label onClick={have ? undefined : (e) => tickFromName(key, e)}>
                  <input type="checkbox" checked={on} disabled={have} onChange={() => toggle(key)} onKeyDown={(e) => typeIntoPrice(key, e)} />
                  <span className="starter-text">
                    <span className="starter-name">{starterName(item, sw)}</span>
                    <span className="hint">{sub}</span>
                  </span>
                </label>
                {on && (
                  <Field
                    id={priceFieldId(key)}
                    label={t("starterPrice", { unit })}
                    value={ticked[key]}
                    onChange={(v) => setTicked((cur) => ({ ...cur, [key]: v }))}
                    inputMode="decimal"
                    autoFocus
                    error={marked.has(key) ? t("priceRequired") : undefined}
                  />
                )}
              </div>
            );
          })}
        </section>
      ))}
      <div className="sticky-action">
        <Button disabled={count === 0 || saving} onClick={() => void add()}>
          {t("starterAdd", { count })}
        </Button>
      </div>
    </section>
  );
}

const priceFieldId = (key: string) => `starter-price-${key}`;
const priceField = (key: string) => document.getElementById(priceFieldId(key));
