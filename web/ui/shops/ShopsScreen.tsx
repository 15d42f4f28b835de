// The device's shops: each with today's figures, the open one marked, any other opened with a
// full reload; a new shop; and the account's shops that are not on this device yet.
import { useEffect, useState } from "react";
import { MapPin } from "lucide-react";
import { Button, ButtonLink, ListSkeleton, StatusPill, toast } from "../kit";
import { switchShop } from "../../data/db";
import { useBusiness, useCachedQuery, useOnline, useProducts, useRole } from "../../data/live";
import { viewSession } from "../../data/view-session";
import { downloadShop, findAccountShops, listShops, syncOtherShops, type AccountShop, type ShopSummary } from "../../data/scheduler/shops";
import { formatDateTime } from "../../lib/i18n/format";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { AddShopSheet } from "./AddShopSheet";
import "./shops.css";

export function ShopsScreen() {
  const t = useT();
  const language = useLanguage();
  const role = useRole();
  const business = useBusiness();
  const products = useProducts();
  const online = useOnline();
  const shops = useCachedQuery("listShops", listShops);
  const [adding, setAdding] = useState(false);
  const [account, setAccount] = useState<AccountShop[]>([]);
  const [fetching, setFetching] = useState<string | null>(null);
  const owner = role === "owner";
  // A viewing copy is the viewed shop alone: no shop is added beside it on this device.
  const viewing = viewSession() !== null;
  const count = shops?.length ?? 0;

  useEffect(() => {
    if (online) void syncOtherShops(true);
  }, [online]);
  useEffect(() => {
    if (!online || shops === undefined) return;
    let live = true;
    findAccountShops().then(
      (found) => live && setAccount(found),
      () => live && setAccount([]),
    );
    return () => {
      live = false;
    };
  }, [online, count]); // eslint-disable-line react-hooks/exhaustive-deps

  const download = async (shop: AccountShop) => {
    setFetching(shop.business_id);
    try {
      switchShop(await downloadShop(shop));
    } catch {
      toast.error(t("shopsDownloadFailed"));
      setFetching(null);
    }
  };

  // Each shop's takings in its own money: two shops in two countries never add up as one.
  const todayLine = (s: ShopSummary) =>
    s.today.count === 0
      ? t("shopsTodayNone")
      : s.today.count === 1
        ? t("shopsTodayOne", { amount: formatMoney(s.today.total, s.currency || undefined) })
        : t("shopsToday", { amount: formatMoney(s.today.total, s.currency || undefined), count: s.today.count });
  const owned = (shops ?? []).filter((s) => s.role === "owner").length;

  return (
    <>
      <p className="shops-intro">{t("shopsIntro")}</p>
      {shops === undefined ? (
        <ListSkeleton rows={2} />
      ) : (
        <ul className="shop-list">
          {shops.map((s) => {
            const body = (
              <>
                <span className="shop-text">
                  <strong>{s.name}</strong>
                  {s.address && (
                    <span className="hint shop-address">
                      <MapPin aria-hidden="true" /> {s.address}
                    </span>
                  )}
                  <span className="hint">{s.role === "owner" ? todayLine(s) : t("shopsHelperRole")}</span>
                  {s.waiting > 0 && <span className="hint">{t("shopsWaiting", { count: s.waiting })}</span>}
                  {!s.open && s.synced_at > 0 && <span className="hint">{t("shopsUpdated", { time: formatDateTime(s.synced_at, language) })}</span>}
                </span>
                {s.open ? <StatusPill tone="good">{t("shopsOpenNow")}</StatusPill> : <StatusPill tone="neutral">{t("shopsSwitch")}</StatusPill>}
              </>
            );
            return (
              <li key={s.db}>
                {s.open ? (
                  <div className="shop-row shop-row-open" aria-current="true">
                    {body}
                  </div>
                ) : (
                  <button type="button" className="shop-row" onClick={() => switchShop(s.db)}>
                    {body}
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      )}

      {owner && (
        <div className="shops-actions">
          {!viewing && <Button onClick={() => setAdding(true)}>{t("shopsAdd")}</Button>}
          {owned > 1 && (
            <ButtonLink kind="secondary" to="/stock/transfer">
              {t("shopsMoveStock")}
            </ButtonLink>
          )}
          <p className="hint">{t("shopsHelpersNote", { helpers: t("team") })}</p>
        </div>
      )}

      {!online ? (
        <p className="hint shops-offline">{t("shopsOffline")}</p>
      ) : account.length > 0 ? (
        <section aria-labelledby="shops-account-title">
          <h2 id="shops-account-title">{t("shopsOnAccount")}</h2>
          <ul className="shop-list">
            {account.map((a) => (
              <li key={a.business_id} className="shop-row shop-row-account">
                <span className="shop-text">
                  <strong>{a.name}</strong>
                  {a.address && (
                    <span className="hint shop-address">
                      <MapPin aria-hidden="true" /> {a.address}
                    </span>
                  )}
                </span>
                <Button kind="secondary" disabled={fetching !== null} onClick={() => void download(a)}>
                  {fetching === a.business_id ? t("shopsDownloading") : t("shopsDownload")}
                </Button>
              </li>
            ))}
          </ul>
        </section>
      ) : null}

      {owner && business && (
        <AddShopSheet
          open={adding}
          onOpenChange={setAdding}
          shopName={String(business.name ?? "")}
          shopPhone={String(business.phone ?? "")}
          productCount={products?.length ?? 0}
          takenNames={(shops ?? []).map((s) => s.name)}
        />
      )}
    </>
  );
}
