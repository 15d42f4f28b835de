// The shop's badge and name at the top of both frames; a way to the shop list when the device
// holds more than one shop.
import { ChevronsUpDown } from "lucide-react";
import { useBusiness } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { AppLink } from "../app-link";
import { LogoMark } from "../splash";
import { shopInitials } from "./menu";
import { useShopCount } from "./menu-context";

export function ShopBadge({ showName = true }: { showName?: boolean }) {
  const t = useT();
  const business = useBusiness();
  const shops = useShopCount();
  const raw = typeof business?.name === "string" ? business.name : "";
  const initials = shopInitials(raw);
  const name = raw.trim() || t("appName");
  const badge = (
    <span className="shop-badge" aria-hidden="true">
      {initials ? initials : <LogoMark size={22} />}
    </span>
  );
  // The name is read from the text itself, the shop list's title after it unseen: a label of
  // its own would leave out what the badge shows, which speech input goes by.
  const body = (
    <>
      {badge}
      {showName ? <span className="shop-name">{name}</span> : <span className="sr-only">{name}</span>}
    </>
  );
  if (shops > 1)
    return (
      <AppLink to="/more/shops" className="shop-title" title={showName ? undefined : name}>
        {body}
        <span className="sr-only">. {t("shopsTitle")}</span>
        {showName && <ChevronsUpDown className="shop-switch" aria-hidden="true" />}
      </AppLink>
    );
  return (
    <span className="shop-title" title={showName ? undefined : name}>
      {body}
    </span>
  );
}
